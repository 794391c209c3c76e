// Registration of the render module's components (cameras, sprites, quads, particles, animator)
// with the component registry, so templates can name them.
#pragma once

namespace eng {

/// Registers every render component type and its fields and operations. Safe to call twice.
void RegisterRenderComponents();

}  // namespace eng
