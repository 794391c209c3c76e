// Registers the progression components (missions) with the component registry.
#pragma once

/// Safe to call twice.
void RegisterProgressionComponents();
