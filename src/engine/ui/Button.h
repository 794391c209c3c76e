// Buttons: a node that takes presses from the input router (through a raycast-target graphic on
// it or under it). Press, release and click are events; a click is a release over the button
// that did not turn into a scroll drag. While pressed the button's subtree is tinted and scaled
// down a little (drawing only: tweens on the node keep working).
#pragma once

#include "engine/core/Event.h"
#include "engine/render/Graphic.h"

namespace eng {

class Button : public DrawGroup {
  public:
    bool interactable = true;
    /// Tint of the subtree while pressed.
    Color pressedTint{0.86f, 0.86f, 0.86f, 1};
    /// Tint while not interactable.
    Color disabledTint{0.62f, 0.62f, 0.62f, 0.85f};
    /// Drawing scale while pressed.
    float pressedScale = 0.94f;
    /// Seconds (real time) to ease into and out of the pressed look.
    float transitionTime = 0.06f;

    Event<> onPress;
    Event<> onRelease;
    Event<> onClick;

    /// The router (or a key binding) presses and releases; `click` tells whether the release
    /// counts as a click.
    void Press();
    void Release(bool click);
    /// Press and release at once.
    void Click();
    bool IsPressed() const { return pressed_; }

    Color GroupTint() const override;
    float GroupScale() const override;
    void Update() override;
    void OnDisable() override;

  protected:
    virtual void OnPressed() {}
    virtual void OnReleased() {}
    virtual void OnClicked() {}

  private:
    bool pressed_ = false;
    float look_ = 0;  ///< 0 released look .. 1 pressed look
};

}  // namespace eng
