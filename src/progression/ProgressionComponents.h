// Registers the progression components (missions, the daily gift entries) with the component
// registry.
#pragma once

/// Safe to call twice.
void RegisterProgressionComponents();
