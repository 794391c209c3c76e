#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

void Button::Press() {
    if (!interactable || pressed_) return;
    pressed_ = true;
    look_ = 1;  // the pressed look appears at once (a tap must feel instant) and eases out
    onPress.Invoke();
    OnPressed();
}

void Button::Release(bool click) {
    if (!pressed_) return;
    pressed_ = false;
    onRelease.Invoke();
    OnReleased();
    if (click && interactable) {
        onClick.Invoke();
        OnClicked();
    }
}

void Button::Click() {
    Press();
    Release(true);
}

void Button::OnDisable() {
    // A button hidden while held (a panel closing under the finger) lets go without a click.
    if (pressed_) Release(false);
    look_ = 0;
}

void Button::Update() {
    float target = pressed_ ? 1.0f : 0.0f;
    if (look_ == target) return;
    float dt = Engine::Get().time.unscaledDeltaTime;
    float step = transitionTime > 0 ? dt / transitionTime : 1.0f;
    look_ = mathf::MoveTowards(look_, target, step);
}

Color Button::GroupTint() const {
    if (!interactable) return disabledTint;
    return Color::Lerp(Color::White(), pressedTint, look_);
}

float Button::GroupScale() const {
    return 1.0f + (pressedScale - 1.0f) * look_;
}

}  // namespace eng
