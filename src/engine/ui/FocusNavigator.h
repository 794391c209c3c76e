// FocusNavigator: plays the interface without a pointer. The arrows (or a controller's d-pad and
// stick, which arrive as arrows) move a visible focus ring to the nearest button in that
// direction, Tab and Shift+Tab step through the buttons in reading order, Return or Space press
// and release the focused button like a finger, and Escape clicks the first reachable "back"
// button. Only reachable buttons take the focus: shown, interactable and not covered by another
// interface picture at their centre (a dialog's dim covers the screen under it). A key that a
// KeyShortcut of a shown node binds is left to that shortcut. Using the pointer hides the ring.
//
// Template fields: "ring" (a node with an Image, drawn around the focus), "preferred" (nodes that
// take the focus first, in order), "back" (nodes Escape clicks, in order), "ringPadding".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Button;

class FocusNavigator : public Component {
  public:
    Ref<Node> ring;
    std::vector<Ref<Node>> preferred;
    std::vector<Ref<Node>> back;
    /// Interface units the ring stands out around the focused button.
    float ringPadding = 14;

    /// The focused button's node, or nullptr.
    Node* Focused() const { return focus_.get(); }
    /// Whether the ring is shown (after a key; the pointer hides it).
    bool RingShown() const { return visible_; }
    /// Moves the focus to the nearest reachable button in direction `dir` (x right, y up).
    void Move(Vec2 dir);
    /// Steps through the reachable buttons in reading order (+1 or -1).
    void Step(int delta);
    /// Focuses `node` if it is reachable; false otherwise.
    bool Focus(Node* node);
    /// Presses (down) or releases with a click (up) every button of the focused node.
    void Press(bool down);
    /// Clicks the first reachable node of `back`; false when none is.
    bool Back();
    /// The reachable buttons, as the keys see them now.
    std::vector<Node*> Reachable() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct Target {
        Node* node;
        Vec2 centre;  ///< screen pixels, y down
        Vec2 size;    ///< interface units, scale included
        Vec3 world;   ///< centre in the interface's world units
    };
    std::vector<Target> Targets() const;
    bool Reachable(Node* node, Target* out) const;
    /// A focus that is still reachable, or the first reachable preferred or any button.
    void EnsureFocus();
    void OnKey(const std::string& name, bool down);
    static bool ShortcutBinds(const std::string& key);

    Ref<Node> focus_;
    std::vector<Ref<Button>> pressed_;
    Event<const std::string&, bool>::Id keySub_ = 0;
    uint64_t pointerSub_ = 0;
    bool visible_ = false;
    bool shift_ = false;
};

void RegisterFocusNavigator();

}  // namespace eng
