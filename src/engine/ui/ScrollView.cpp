/*
 * Moves a content node behind a fixed window, by drag, spring or glide. BeginDrag, Drag and
 * EndDrag follow the pointer and move the content at once, while Update turns the dragged distance
 * into a speed and, after release, runs either the spring or the glide. A drag takes precedence
 * over a spring, and a spring over a glide. Restricted supplies the limits for drags, glides and
 * spring targets, working from bounds gathered afresh from the content's active graphics, so they
 * follow entries that appear or vanish.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

namespace {

// Bounds of every graphic under `n`, in the units of the transform `m` maps into.
void Accumulate(Node* n, const Affine3& m, Rect2& out, bool& any) {
    if (!n->IsAlive() || !n->ActiveSelf()) return;
    for (size_t i = 0; i < n->ComponentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(n->ComponentAt(i));
        Rect2 r;
        if (!g || !g->IsAlive() || !g->Enabled() || !g->LocalRect(r)) continue;
        // All four corners are mapped because under rotation any of them can become the outermost.
        for (Vec2 c : {r.min, r.max, Vec2{r.min.x, r.max.y}, Vec2{r.max.x, r.min.y}}) {
            Vec3 p = m * Vec3{c.x, c.y, 0};
            if (!any) {
                out.min = out.max = {p.x, p.y};
                any = true;
            }
            out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
            out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
        }
    }
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        Node* c = n->Child(i);
        Accumulate(c, m * Affine3::TRS(c->LocalPosition(), c->LocalRotation(), c->LocalScale()),
                   out, any);
    }
}

}  // namespace

Node* ScrollView::Content() const {
    if (content) return content.get();
    Node* n = node();
    return n && n->ChildCount() > 0 ? n->Child(0) : nullptr;
}

bool ScrollView::ContentBounds(Rect2& out) const {
    Node* c = Content();
    if (!c) return false;
    bool any = false;
    // Starting from the identity leaves out the content's own position and scale; callers apply
    // the scale themselves.
    Accumulate(c, Affine3{}, out, any);
    return any;
}

bool ScrollView::GroupClip(Rect2& out) const {
    if (!clip) return false;
    out.min = viewSize * -0.5f;
    out.max = viewSize * 0.5f;
    return true;
}

Vec3 ScrollView::Restricted(const Vec3& p) const {
    Node* c = Content();
    Rect2 b;
    if (!c || !ContentBounds(b)) return p;
    Vec3 s = c->LocalScale();
    b.min = {b.min.x * s.x, b.min.y * s.y};
    b.max = {b.max.x * s.x, b.max.y * s.y};
    Vec3 out = p;
    float hw = viewSize.x * 0.5f, hh = viewSize.y * 0.5f;
    if (movement != Movement::Vertical) {
        // With a window 400 wide and content from 0 to 1000, x may run from -800 to -200. Content
        // only 300 wide gives lo = -100 above hi = -200, and is pinned to hi, its left edge on the
        // window's left. The test also matters because std::clamp needs lo <= hi.
        float lo = hw - b.max.x,
              hi = -hw - b.min.x;  // right edge at the window's right .. left at left
        out.x = lo > hi ? hi : std::clamp(p.x, lo, hi);
    }
    if (movement != Movement::Horizontal) {
        float lo = hh - b.max.y, hi = -hh - b.min.y;  // top at the window's top .. bottom at bottom
        // Short content is pinned to lo here, which puts its top at the window's top.
        out.y = lo > hi ? lo : std::clamp(p.y, lo, hi);
    }
    return out;
}

void ScrollView::ResetPosition() {
    velocity_ = {};
    springing_ = false;
    dragging_ = false;
    Node* c = Content();
    Rect2 b;
    if (!c || !ContentBounds(b)) return;
    Vec3 s = c->LocalScale();
    Vec3 p = c->LocalPosition();
    if (movement != Movement::Vertical) p.x = -viewSize.x * 0.5f - b.min.x * s.x;
    if (movement != Movement::Horizontal) p.y = viewSize.y * 0.5f - b.max.y * s.y;
    c->SetLocalPosition(p);
}

void ScrollView::SpringTo(const Vec3& target, float strength) {
    // The target is restricted once, here; Update's spring step does not check the limits again.
    springTarget_ = restrictWithin ? Restricted(target) : target;
    springStrength_ = std::max(0.1f, strength);
    springing_ = true;
    velocity_ = {};
}

Vec2 ScrollView::ToLocal(Vec2 world) const {
    // The node's own depth is used so that the point lies in the node's plane.
    Vec3 p = node()->InverseTransformPoint({world.x, world.y, node()->Position().z});
    return {p.x, p.y};
}

Vec3 ScrollView::Constrain(const Vec3& d) const {
    return {movement == Movement::Vertical ? 0.0f : d.x,
            movement == Movement::Horizontal ? 0.0f : d.y, 0};
}

void ScrollView::BeginDrag(Vec2 worldPoint) {
    dragging_ = true;
    springing_ = false;
    velocity_ = {};
    frameDelta_ = {};
    sinceMove_ = 0;
    lastLocal_ = ToLocal(worldPoint);
}

void ScrollView::Drag(Vec2 worldPoint) {
    if (!dragging_) return;
    Node* c = Content();
    Vec2 local = ToLocal(worldPoint);
    Vec3 d = Constrain({local.x - lastLocal_.x, local.y - lastLocal_.y, 0});
    // Stored even when the content does not move, so that the next step is measured from the
    // latest pointer position.
    lastLocal_ = local;
    if (!c || (d.x == 0 && d.y == 0)) return;
    Vec3 p = c->LocalPosition() + d;
    if (restrictWithin) p = Restricted(p);
    Vec3 moved = p - c->LocalPosition();
    c->SetLocalPosition(p);
    // Counts the distance really moved, not the pointer's, so pulling against a limit builds up no
    // speed.
    frameDelta_ += {moved.x, moved.y};
    sinceMove_ = 0;
}

void ScrollView::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // A finger that rested before lifting throws nothing.
    if (!inertia || sinceMove_ > 0.1f) velocity_ = {};
    // Sent after `dragging_` is cleared, so a listener can start a spring that Update will run.
    onDragFinished.Invoke();
}

// Stops everything without sending `onDragFinished`.
void ScrollView::OnDisable() {
    dragging_ = false;
    springing_ = false;
    velocity_ = {};
}

void ScrollView::Update() {
    float dt = Engine::Get().time.unscaledDeltaTime;
    if (dt <= 0) return;
    Node* c = Content();
    if (!c) return;
    if (dragging_) {
        // Speed from this frame's drag, smoothed so one jittery frame does not fling the list.
        Vec2 v = frameDelta_ / dt;
        // A steady drag at 1000 units per second reads 600 after one frame and 840 after two.
        velocity_ = velocity_ * 0.4f + v * 0.6f;
        frameDelta_ = {};
        sinceMove_ += dt;
        return;
    }
    if (springing_) {
        Vec3 p = c->LocalPosition();
        // The exponential makes the glide independent of frame rate: strength 10 covers about 63 %
        // of the remaining distance in 0.1 s, however many frames that takes.
        float k = 1.0f - std::exp(-springStrength_ * dt);
        Vec3 q = p + (springTarget_ - p) * k;
        if ((springTarget_ - q).Length() < 0.5f) {
            q = springTarget_;
            springing_ = false;
        }
        c->SetLocalPosition(q);
        return;
    }
    if (velocity_.x == 0 && velocity_.y == 0) return;
    Vec3 p = c->LocalPosition();
    Vec3 q = p + Vec3{velocity_.x * dt, velocity_.y * dt, 0};
    if (restrictWithin) {
        Vec3 r = Restricted(q);
        // Only the axis that hit its limit stops; the other keeps gliding.
        if (r.x != q.x) velocity_.x = 0;
        if (r.y != q.y) velocity_.y = 0;
        q = r;
    }
    c->SetLocalPosition(q);
    // At a rate of 0.135, half a second leaves about 37 % of the speed. The decay alone would not
    // reach zero, hence the cutoff below.
    velocity_ *= std::pow(mathf::Clamp01(decelerationRate), dt);
    if (velocity_.Length() < 5.0f) velocity_ = {};
}

}  // namespace eng
