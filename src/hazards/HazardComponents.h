// Registers the map and hazard components (map, spawner, ground, particle effects and their
// registry) with the component registry.
#pragma once

/// Safe to call twice.
void RegisterHazardComponents();
