// A button that calls a component operation by name on a target node when it is clicked (or
// pressed, or released): the way interface templates bind buttons to the game's controllers
// ("BuyCoins", "ClickForce"). The target can be changed at run time (one buy button serving the
// entry a shop panel shows). Several message buttons may share a node, one per trigger.
#pragma once

#include <iterator>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"

namespace eng {

class MessageButton : public Button {
  public:
    enum class Trigger : uint8_t { Click = 0, Press = 1, Release = 2 };

    /// Node whose components receive the call; none sends to this button's own node.
    Ref<Node> target;
    /// Registered operation to call (the first component of the target that has it runs).
    std::string functionName;
    Trigger trigger = Trigger::Click;

    /// Sends the message now; false (logged) when the target or the operation is missing.
    bool Send();

  protected:
    void OnPressed() override;
    void OnReleased() override;
    void OnClicked() override;
};

inline constexpr const char* kTriggerNames[] = {"click", "press", "release"};
template <>
struct FieldCodec<MessageButton::Trigger>
    : NamedEnumCodec<MessageButton::Trigger, kTriggerNames, std::size(kTriggerNames)> {};

}  // namespace eng
