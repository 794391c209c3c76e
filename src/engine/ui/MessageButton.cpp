/*
 * Turns the button event chosen by `trigger` into a call of a named operation on a node's
 * components. Each handler checks its own trigger before calling Send, which can also be called
 * directly.
 */
#include "engine/ui/MessageButton.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace eng {

bool MessageButton::Send() {
    if (functionName.empty()) {
        log::Error(Str("message button ", node()->Name(), ": no operation name"));
        return false;
    }
    Node* to = target ? target.get() : node();
    if (!to) return false;
    return ComponentRegistry::Instance().Send(*to, functionName);
}

void MessageButton::OnPressed() {
    if (trigger == Trigger::Press) Send();
}
void MessageButton::OnReleased() {
    if (trigger == Trigger::Release) Send();
}
void MessageButton::OnClicked() {
    if (trigger == Trigger::Click) Send();
}

}  // namespace eng
