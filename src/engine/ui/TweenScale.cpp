/*
 * Blends local scale per axis; an overshooting curve passes `to`.
 */
#include "engine/ui/TweenScale.h"

#include "engine/core/Node.h"

namespace eng {

void TweenScale::OnSample(float v, bool) {
    node()->SetLocalScale(from + (to - from) * v);
}

}  // namespace eng
