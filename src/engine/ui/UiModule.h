// Registration of the interface toolkit's components (pictures, labels, panels, buttons, message
// buttons, grids, scroll views, centre-on-child, tweens, anchors) with the component registry,
// and the start of input routing.
#pragma once

namespace eng {

/// Registers every interface component type (and the render ones it builds on) and starts
/// routing pointer events. Safe to call twice.
void RegisterUiComponents();

}  // namespace eng
