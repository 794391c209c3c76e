/*
 * Writes the blended local position, passing `to` when the curve overshoots.
 */
#include "engine/ui/TweenPosition.h"

#include "engine/core/Node.h"

namespace eng {

void TweenPosition::OnSample(float v, bool) {
    node()->SetLocalPosition(from + (to - from) * v);
}

}  // namespace eng
