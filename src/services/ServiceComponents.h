// Registers the services' components (the facade and the cross-promotion overlay) with the
// component registry.
#pragma once

/// Safe to call twice.
void RegisterServiceComponents();
