// Registers the shop's entries (maps, props, skins, vehicles) with the component registry.
#pragma once

/// Safe to call twice.
void RegisterShopComponents();
