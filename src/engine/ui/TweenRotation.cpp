/*
 * Blends angles per axis, so 0 to 360 turns fully.
 */
#include "engine/ui/TweenRotation.h"

#include "engine/core/Node.h"

namespace eng {

void TweenRotation::OnSample(float v, bool) {
    node()->SetLocalRotation(Quat::Euler(from + (to - from) * v));
}

}  // namespace eng
