#include "engine/ui/KeyShortcut.h"

#include "engine/core/Registry.h"
#include "engine/render/Input.h"
#include "engine/ui/Button.h"

namespace eng {

void KeyShortcut::OnEnable() {
    subscription_ =
        input::Key().Subscribe([this](const std::string& name, bool down) { OnKey(name, down); });
}

void KeyShortcut::OnDisable() {
    input::Key().Unsubscribe(subscription_);
    subscription_ = 0;
    held_ = false;  // the buttons let go by themselves when hidden
}

void KeyShortcut::OnKey(const std::string& name, bool down) {
    if (name != key || !IsActiveAndEnabled()) return;
    // Every button of the node, like a tap on it: message buttons there may press and release.
    for (Button* b : node()->GetComponents<Button>()) {
        if (!b->interactable) continue;
        if (down && !held_) b->Press();
        if (!down && held_) b->Release(true);
    }
    if (down && !held_)
        held_ = true;
    else if (!down)
        held_ = false;
}

void RegisterKeyShortcut() {
    Register<KeyShortcut>("KeyShortcut").Field("key", &KeyShortcut::key);
}

}  // namespace eng
