// Registers the interface shell's components (main menu, shop catalogue, flying coins) with the
// component registry.
#pragma once

/// Safe to call twice.
void RegisterMenuComponents();
