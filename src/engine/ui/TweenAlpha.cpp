/*
 * Writes the blended alpha to targets found on the first sample and kept for later ones; the rest
 * of their colour is left alone.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/core/Node.h"

namespace eng {

void TweenAlpha::OnSample(float v, bool) {
    bool stale = !found_;
    for (auto& g : graphics_) stale = stale || !g;
    // Finding nothing counts as stale, so a graphic or panel added later is picked up.
    if (found_ && graphics_.empty() && !panel_) stale = true;
    if (stale) {
        found_ = true;
        graphics_.clear();
        panel_ = nullptr;
        if (Graphic* g = node()->GetComponent<Graphic>())
            graphics_.push_back(g);
        else if (Panel* p = node()->GetComponent<Panel>())
            panel_ = p;
        else
            for (Graphic* c : node()->GetComponentsInChildren<Graphic>(true))
                graphics_.push_back(c);
    }
    float a = from + (to - from) * v;
    if (panel_) panel_->alpha = a;
    for (auto& g : graphics_)
        if (g) g->color.a = a;
}

}  // namespace eng
