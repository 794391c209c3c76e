// Registers the run's components (run controller, launch gauge, camera follow, props and prop
// places) with the component registry.
#pragma once

/// Safe to call twice.
void RegisterRunComponents();
