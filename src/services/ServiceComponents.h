// Registers the services' components with the component registry, and builds the service root
// the whole process shares.
#pragma once

#include <memory>

#include "services/AdNetwork.h"

namespace eng {
class Engine;
class Node;
}  // namespace eng

/// Safe to call twice.
void RegisterServiceComponents();

/// The persistent service root: BridgeController and ServiceController on it, the advertising,
/// community and cross-promotion components on its children. Without a network the advertising
/// controller uses the house network. Set ServiceController's cache folder first.
eng::Node* CreateServiceRoot(eng::Engine& engine, std::unique_ptr<AdNetwork> network = nullptr);
