// KeyShortcut: a keyboard key that works a button on the same node, as if the pointer pressed
// and released it there (Space holds the launch button, Escape takes a back button). Only while
// the node is active, so a hidden button ignores its key.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {

class KeyShortcut : public Component {
  public:
    /// Key name as the window reports it ("Space", "Escape", "Return", "A" ...).
    std::string key;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnKey(const std::string& name, bool down);
    Event<const std::string&, bool>::Id subscription_ = 0;
    bool held_ = false;
};

void RegisterKeyShortcut();

}  // namespace eng
