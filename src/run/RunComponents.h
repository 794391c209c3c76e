// Registers the run's components (the run controller) with the component registry.
#pragma once

/// Safe to call twice.
void RegisterRunComponents();
