/*
 * Turns the end of a drag into a spring that brings one child to the origin of the scroll view's
 * node. Enabling finds the view and subscribes to its finished drags; Recenter then picks the
 * closest child and hands it to CenterOn, which can also be called directly. Both look the view up
 * again when none is held.
 */
#include "engine/ui/CenterOnChild.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace eng {

ScrollView* CenterOnChild::View() const {
    Node* p = node() ? node()->Parent() : nullptr;
    return p ? p->GetComponentInParent<ScrollView>() : nullptr;
}

void CenterOnChild::OnEnable() {
    view_ = View();
    if (!view_) {
        log::Error(Str("centre-on-child on ", node()->Name(), ": no scroll view above it"));
        return;
    }
    sub_ = view_->onDragFinished.Subscribe([this] { Recenter(); });
}

void CenterOnChild::OnDisable() {
    if (view_ && sub_) view_->onDragFinished.Unsubscribe(sub_);
    sub_ = 0;
}

void CenterOnChild::Recenter() {
    ScrollView* sv = view_ ? view_.get() : View();
    if (!sv) return;
    Node* best = nullptr;
    float bestD = 0;
    for (size_t i = 0; i < node()->ChildCount(); ++i) {
        Node* c = node()->Child(i);
        if (!c->IsAlive() || !c->ActiveSelf()) continue;
        // Measured in the view node's own space, with its origin as the window's centre.
        Vec3 p = sv->node()->InverseTransformPoint(c->Position());
        float d = sv->movement == ScrollView::Movement::Horizontal ? std::fabs(p.x)
                  : sv->movement == ScrollView::Movement::Vertical ? std::fabs(p.y)
                                                                   : Vec2{p.x, p.y}.Length();
        if (!best || d < bestD) {
            best = c;
            bestD = d;
        }
    }
    if (best) CenterOn(best);
}

void CenterOnChild::CenterOn(Node* child) {
    ScrollView* sv = view_ ? view_.get() : View();
    Node* content = sv ? sv->Content() : nullptr;
    if (!sv || !content || !child) return;
    Vec3 p = sv->node()->InverseTransformPoint(child->Position());
    // The content moves against the child's offset: p.x = 120 in a horizontal view gives (-120,
    // 0), so the other axis stays put.
    Vec3 offset{sv->movement == ScrollView::Movement::Vertical ? 0.0f : -p.x,
                sv->movement == ScrollView::Movement::Horizontal ? 0.0f : -p.y, 0};
    sv->SpringTo(content->LocalPosition() + offset, springStrength);
    centered_ = child;
    onCenter.Invoke(child);
}

}  // namespace eng
