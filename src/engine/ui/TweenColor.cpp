/*
 * Blends whole colours, alpha included, onto targets kept between samples. One lost target
 * triggers a fresh search, and so does an empty list.
 */
#include "engine/ui/TweenColor.h"

#include "engine/core/Node.h"

namespace eng {

void TweenColor::OnSample(float v, bool) {
    bool stale = targets_.empty();
    for (auto& t : targets_) stale = stale || !t;
    if (stale) {
        targets_.clear();
        if (Graphic* g = node()->GetComponent<Graphic>())
            targets_.push_back(g);
        else
            for (Graphic* c : node()->GetComponentsInChildren<Graphic>(true)) targets_.push_back(c);
    }
    Color c = Color::Lerp(from, to, v);
    for (auto& t : targets_)
        if (t) t->color = c;
}

}  // namespace eng
