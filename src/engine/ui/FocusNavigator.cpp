/*
 * Keeps a keyboard focus on one of the buttons a pointer could press right now, and presses it.
 * Key events enter through OnKey and lead to Move, Step, Press or Back, which work on the shared
 * focus_, visible_ and pressed_. Reachability is worked out afresh on every call, so a dialog that
 * opens changes the targets at once. LateUpdate drops a focus that can no longer be reached and
 * fits the ring around one that can.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphic.h"
#include "engine/render/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/KeyShortcut.h"

namespace eng {

namespace {

Camera* InterfaceCamera() {
    for (Camera* c : Camera::AllInDrawOrder())
        if (c->IsInterface()) return c;
    return nullptr;
}

bool Clickable(const Node* n) {
    for (Button* b : n->GetComponents<Button>())
        if (b->IsActiveAndEnabled() && b->interactable) return true;
    return false;
}

}  // namespace

// [SECTION] lifecycle

void FocusNavigator::OnEnable() {
    keySub_ = input::Key().Subscribe([this](const std::string& k, bool down) { OnKey(k, down); });
    // Touching the screen hides the ring but keeps focus_, so the next arrow key shows it again at
    // the same place if that is still reachable.
    pointerSub_ = input::Pointer().Subscribe([this](const input::PointerEvent& e) {
        if (e.phase == input::PointerPhase::Down) visible_ = false;
    });
}

void FocusNavigator::OnDisable() {
    input::Key().Unsubscribe(keySub_);
    input::Pointer().Unsubscribe(pointerSub_);
    keySub_ = pointerSub_ = 0;
    Press(false);
    visible_ = false;
    if (ring) ring->SetActive(false);
}

void FocusNavigator::LateUpdate() {
    // Checked before the ring test, so a stale focus is dropped even when no ring is set.
    Target t{};
    bool ok = focus_ && Reachable(focus_.get(), &t);
    if (!ok) focus_ = nullptr;
    if (!ring) return;
    bool show = visible_ && ok;
    if (ring->ActiveSelf() != show) ring->SetActive(show);
    if (!show) return;
    ring->SetPosition({t.world.x, t.world.y, ring->Position().z});
    if (Image* img = ring->GetComponent<Image>()) {
        // The target's size is in world units, so the parent's scale is divided out: width 100
        // with padding 4 under a scale of 2 gives 108 / 2 = 54. A zero scale counts as 1 to avoid
        // dividing by zero.
        Vec3 s = ring->Parent() ? ring->Parent()->LossyScale() : Vec3{1, 1, 1};
        img->size = {(t.size.x + 2 * ringPadding) / (s.x != 0 ? s.x : 1),
                     (t.size.y + 2 * ringPadding) / (s.y != 0 ? s.y : 1)};
    }
}

// [SECTION] reachability

bool FocusNavigator::Reachable(Node* node, Target* out) const {
    if (!node || !node->ActiveInHierarchy() || !Clickable(node)) return false;
    Camera* cam = InterfaceCamera();
    if (!cam) return false;
    Rect2 rect;
    bool haveRect = false;
    for (Graphic* g : node->GetComponents<Graphic>())
        if (g->IsActiveAndEnabled() && g->raycastTarget && g->LocalRect(rect)) {
            haveRect = true;
            break;
        }
    if (!haveRect) return false;
    // The centre is the one point tested: a button covered there is unreachable even if its edges
    // show.
    Vec2 c = rect.Center();
    Vec3 world = node->TransformPoint({c.x, c.y, 0});
    Vec2 screen = cam->WorldToScreenPoint(world);
    // Covered by a dialog or off screen: the pointer could not press it either.
    Node* hit = input::InterfaceHit(screen);
    if (!hit || !(hit == node || hit->IsChildOf(node))) return false;
    if (out) {
        // A mirrored node has a negative scale; width 100 at scale -2 must still give 200.
        Vec3 scale = node->LossyScale();
        Vec2 size = rect.Size();
        *out = {node, screen, {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)}, world};
    }
    return true;
}

std::vector<FocusNavigator::Target> FocusNavigator::Targets() const {
    std::vector<Target> out;
    Engine* e = Engine::TryGet();
    if (!e || !e->Root()) return out;
    for (Button* b : e->Root()->GetComponentsInChildren<Button>()) {
        Node* n = b->node();
        // A node carrying several buttons makes a single target.
        bool seen = false;
        for (const Target& t : out) seen = seen || t.node == n;
        Target t{};
        if (!seen && Reachable(n, &t)) out.push_back(t);
    }
    // Reading order: rows from the top (within a few pixels), then left to right.
    std::sort(out.begin(), out.end(), [](const Target& a, const Target& b) {
        if (std::fabs(a.centre.y - b.centre.y) > 8) return a.centre.y < b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return out;
}

std::vector<Node*> FocusNavigator::Reachable() const {
    std::vector<Node*> out;
    for (const Target& t : Targets()) out.push_back(t.node);
    return out;
}

// Keeps a focus that is still reachable, else takes the first reachable entry of `preferred`, else
// the first target in reading order. With no target focus_ stays null, so callers test it
// afterwards.
void FocusNavigator::EnsureFocus() {
    if (focus_ && Reachable(focus_.get(), nullptr)) return;
    focus_ = nullptr;
    for (const auto& p : preferred)
        if (p && Reachable(p.get(), nullptr)) {
            focus_ = p.get();
            return;
        }
    std::vector<Target> all = Targets();
    if (!all.empty()) focus_ = all.front().node;
}

// [SECTION] moving and pressing

bool FocusNavigator::Focus(Node* node) {
    if (!Reachable(node, nullptr)) return false;
    if (focus_.get() != node) {
        // Moving away while held lets go without a click, as a finger sliding off does.
        for (auto& b : pressed_)
            if (b) b->Release(false);
        pressed_.clear();
    }
    focus_ = node;
    visible_ = true;
    return true;
}

void FocusNavigator::Move(Vec2 dir) {
    // Read before EnsureFocus, which may pick a new focus and would hide that there was none.
    bool had = focus_ && Reachable(focus_.get(), nullptr) && visible_;
    EnsureFocus();
    visible_ = focus_ != nullptr;
    if (!had || !focus_) return;  // the first key only shows where the focus is
    Target from{};
    Reachable(focus_.get(), &from);
    // Screen y grows downwards; `dir` is y up.
    Vec2 d{dir.x, -dir.y};
    std::vector<Target> all = Targets();
    // First within a cone of the direction (a neighbour a few pixels higher on the same row is
    // not "up"), then anything at all that way.
    for (float cone : {0.3f, 0.0f}) {
        const Target* best = nullptr;
        float bestScore = 0;
        for (const Target& t : all) {
            if (t.node == focus_.get()) continue;
            Vec2 v = t.centre - from.centre;
            // `along` is the distance in the wanted direction, `across` the distance sideways. For
            // Up, a neighbour 200 to the right and 5 higher has along 5 and across 200: the first
            // pass rejects it (5 < 60), the second accepts it.
            float along = v.x * d.x + v.y * d.y;
            float across = std::fabs(v.x * d.y - v.y * d.x);
            if (along <= 1 || along < cone * across) continue;
            // Straight ahead wins over nearer but far off to the side.
            float score = along + 2.5f * across;
            if (!best || score < bestScore) {
                best = &t;
                bestScore = score;
            }
        }
        if (best) {
            Focus(best->node);
            return;
        }
    }
}

void FocusNavigator::Step(int delta) {
    bool had = focus_ && Reachable(focus_.get(), nullptr) && visible_;
    EnsureFocus();
    visible_ = focus_ != nullptr;
    if (!had || !focus_) return;
    std::vector<Target> all = Targets();
    if (all.empty()) return;
    int n = int(all.size());
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (all[size_t(i)].node == focus_.get()) at = i;
    // % keeps the sign in C++, hence the second wrap: with five targets, stepping back from 0
    // gives (-1 + 5) % 5 = 4, the last one.
    Focus(all[size_t(((at + delta) % n + n) % n)].node);
}

void FocusNavigator::Press(bool down) {
    if (!down) {
        // Emptied before any release, because a click handler may disable this component and so
        // call Press(false) again.
        auto buttons = std::move(pressed_);
        pressed_.clear();
        // It clicks only while its node still has the focus; if LateUpdate dropped the focus
        // during the hold, the button just lets go.
        for (auto& b : buttons)
            if (b) b->Release(b->node() == focus_.get());
        return;
    }
    EnsureFocus();
    if (!focus_) return;
    visible_ = true;
    for (Button* b : focus_->GetComponents<Button>())
        if (b->IsActiveAndEnabled() && b->interactable) pressed_.push_back(b);
    // Walks a copy: a press handler may move the focus or disable this component, which clears
    // pressed_ mid-loop.
    for (auto& b : std::vector<Ref<Button>>(pressed_))
        if (b) b->Press();
}

bool FocusNavigator::Back() {
    // List order is priority: the first reachable entry is clicked and the rest are left alone.
    for (const auto& n : back) {
        if (!n || !Reachable(n.get(), nullptr)) continue;
        Press(false);
        for (Button* b : n->GetComponents<Button>())
            if (b->IsActiveAndEnabled() && b->interactable) b->Click();
        return true;
    }
    return false;
}

bool FocusNavigator::ShortcutBinds(const std::string& key) {
    Engine* e = Engine::TryGet();
    if (!e || !e->Root()) return false;
    for (KeyShortcut* k : e->Root()->GetComponentsInChildren<KeyShortcut>())
        if (k->key == key && k->IsActiveAndEnabled()) return true;
    return false;
}

void FocusNavigator::OnKey(const std::string& name, bool down) {
    // Handled before key releases are dropped below, since Tab needs to know when Shift goes up.
    if (name == "Left Shift" || name == "Right Shift") {
        shift_ = down;
        return;
    }
    if (name == "Return" || name == "Keypad Enter" || name == "Space") {
        // An enabled shortcut on the same key takes precedence, so the focused button is not
        // pressed as well.
        if (ShortcutBinds(name)) return;
        if (down)
            Press(true);
        else if (!pressed_.empty())
            Press(false);
        return;
    }
    if (!down) return;
    if (name == "Up") Move({0, 1});
    if (name == "Down") Move({0, -1});
    if (name == "Left") Move({-1, 0});
    if (name == "Right") Move({1, 0});
    if (name == "Tab") Step(shift_ ? -1 : 1);
    if (name == "Escape" && !ShortcutBinds(name)) Back();
}

void RegisterFocusNavigator() {
    Register<FocusNavigator>("FocusNavigator")
        .Field("ring", &FocusNavigator::ring)
        .Field("preferred", &FocusNavigator::preferred)
        .Field("back", &FocusNavigator::back)
        .Field("ringPadding", &FocusNavigator::ringPadding);
}

}  // namespace eng
