// Registers the vehicle components with the component registry. Vehicle parts inherit the
// ground-check fields, so the rag doll's components are registered first.
#pragma once

/// Safe to call twice.
void RegisterVehicleComponents();
