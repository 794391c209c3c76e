/*
 * Turns pointer events into calls on buttons, scroll views and world nodes. Route chooses the
 * target on Down and keeps it in one shared RouterState until Up or Cancel. In between, a Move can
 * turn a button press into a scroll drag. Targets are held as Ref handles and tested again before
 * use, because callbacks may destroy them.
 */
#include "engine/ui/InputRouter.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace eng::input {

namespace {

// Holds a single press at a time. A press fills either the interface fields or world, since Route
// returns as soon as the interface is hit. The picker and installed outlive presses and resets.
struct RouterState {
    WorldPicker picker;
    bool installed = false;
    bool down = false;
    std::vector<Ref<Button>> buttons;
    Ref<ScrollView> scroll;
    Ref<Camera> uiCamera;  ///< camera of the pressed widget, for drag points
    Vec2 pressScreen;
    bool dragging = false;
    Ref<Node> world;
    SceneDraws draws;
};

RouterState& R() {
    static RouterState s;
    return s;
}

struct Hit {
    Node* node = nullptr;
    Camera* camera = nullptr;
};

// Returns an empty Hit when there is no engine, no interface camera or no target under the point.
// The scene's draw items are collected once and then tested against each interface camera in turn.
Hit HitTest(Vec2 screenPt) {
    RouterState& r = R();
    Engine* e = Engine::TryGet();
    if (!e) return {};
    std::vector<Camera*> cams = Camera::AllInDrawOrder();
    bool anyInterface = false;
    for (Camera* c : cams) anyInterface = anyInterface || c->IsInterface();
    if (!anyInterface) return {};
    r.draws.Collect(e->Root());
    // Topmost first: the last camera drawn, then the last item it draws.
    for (auto ci = cams.rbegin(); ci != cams.rend(); ++ci) {
        Camera* cam = *ci;
        if (!cam->IsInterface()) continue;
        CameraView view = cam->View();
        Vec3 w = view.Unproject(screenPt, 0);
        const DrawItem* best = nullptr;
        for (const DrawItem& it : r.draws.items) {
            Graphic* g = it.graphic;
            if (!g->raycastTarget || !cam->cullingMask.Has(it.layer)) continue;
            // Clip rectangles are compared in world coordinates; a negative index means the item
            // has none.
            if (it.clip >= 0 && !r.draws.clips[size_t(it.clip)].Contains({w.x, w.y})) continue;
            Rect2 rect;
            if (!g->LocalRect(rect)) continue;
            // Taking the point into the graphic's own space lets a rotated or scaled graphic be
            // tested against its upright local rectangle.
            Vec3 local = it.world.Inverse() * Vec3{w.x, w.y, it.world.t.z};
            if (!rect.Contains({local.x, local.y})) continue;
            // sortingOrder decides first and draw order only breaks ties: sortingOrder 1 with
            // order 2 beats sortingOrder 0 with order 9.
            if (!best || g->sortingOrder > best->graphic->sortingOrder ||
                (g->sortingOrder == best->graphic->sortingOrder && it.order > best->order))
                best = &it;
        }
        // A hit on a later camera ends the search, whatever sortingOrder the graphics of earlier
        // cameras have.
        if (best) return {best->graphic->node(), cam};
    }
    return {};
}

Vec2 UiWorld(Camera* cam, Vec2 screenPt) {
    Vec3 w = cam->View().Unproject(screenPt, 0);
    return {w.x, w.y};
}

// Calls the given hook on each component that is enabled when its turn comes, so one hook can
// switch off a later one. A null node is accepted.
void SendWorld(Node* n, void (Component::*hook)()) {
    if (!n) return;
    // Hooks may destroy components or the node: walk a snapshot, skipping the dead.
    std::vector<Ref<Component>> comps;
    for (size_t i = 0; i < n->ComponentCount(); ++i) comps.push_back(n->ComponentAt(i));
    for (auto& c : comps)
        if (c && c->IsActiveAndEnabled()) (c.get()->*hook)();
}

Node* PickWorld(Vec2 screenPt) {
    RouterState& r = R();
    if (!r.picker) return nullptr;
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    Vec3 w = cam->ScreenToWorldPoint(screenPt, 0);
    return r.picker({w.x, w.y});
}

// Ends the press on the held buttons. A button is told the release was inside when the hit node is
// its own node or a descendant, so a label on the button counts.
void ReleaseButtons(bool overButtons, Node* hitNode) {
    RouterState& r = R();
    // Emptied before the calls, so a callback that re-enters the router finds no button to release
    // twice.
    auto buttons = std::move(r.buttons);
    r.buttons.clear();
    for (auto& b : buttons) {
        if (!b) continue;
        bool inside =
            overButtons && hitNode && (hitNode == b->node() || hitNode->IsChildOf(b->node()));
        b->Release(inside);
    }
}

}  // namespace

void SetWorldPicker(WorldPicker picker) {
    R().picker = std::move(picker);
}

void InstallRouter() {
    RouterState& r = R();
    // A second subscription would route each event twice.
    if (r.installed) return;
    r.installed = true;
    Pointer().Subscribe([](const PointerEvent& e) { Route(e); });
}

void ResetRouter() {
    RouterState& r = R();
    for (auto& b : r.buttons)
        if (b) b->Release(false);
    r.buttons.clear();
    if (r.scroll && r.dragging) r.scroll->EndDrag();
    r.scroll = nullptr;
    r.dragging = false;
    r.world = nullptr;
    r.down = false;
}

Node* InterfaceHit(Vec2 screenPt) {
    return HitTest(screenPt).node;
}

bool IsPointerOverUi() {
    return InterfaceHit(PointerPosition()) != nullptr;
}

void Route(const PointerEvent& e) {
    RouterState& r = R();
    switch (e.phase) {
        case PointerPhase::Down: {
            // A Down with no Up before it first drops the old press without a click.
            if (r.down) ResetRouter();
            r.down = true;
            r.pressScreen = e.screen;
            Hit hit = HitTest(e.screen);
            if (hit.node) {
                r.uiCamera = hit.camera;
                // The nearest node with buttons takes the press; every button on it is pressed.
                for (Node* n = hit.node; n; n = n->Parent()) {
                    std::vector<Button*> bs = n->GetComponents<Button>();
                    bool any = false;
                    for (Button* b : bs) {
                        // A node whose buttons are all disabled does not stop the climb to its
                        // parents.
                        if (!b->IsActiveAndEnabled()) continue;
                        any = true;
                        r.buttons.push_back(b);
                    }
                    if (any) break;
                }
                // Kept along with the buttons: until the pointer moves far enough, the press may
                // still become a click or a drag.
                r.scroll = hit.node->GetComponentInParent<ScrollView>();
                if (r.scroll && !r.scroll->IsActiveAndEnabled()) r.scroll = nullptr;
                // Iterates over a copy, since a Press callback may lead to ResetRouter, which
                // clears the list.
                for (auto& b : std::vector<Ref<Button>>(r.buttons))
                    if (b) b->Press();
                // The interface keeps the press even when no button or scroll view was found.
                return;
            }
            r.world = PickWorld(e.screen);
            SendWorld(r.world.get(), &Component::OnPointerDown);
            return;
        }
        case PointerPhase::Move: {
            if (!r.down || !r.scroll || !r.uiCamera) return;
            Vec2 now = UiWorld(r.uiCamera.get(), e.screen);
            if (!r.dragging) {
                // Both points are converted with the same camera, so the threshold is measured in
                // interface world units, not pixels.
                Vec2 start = UiWorld(r.uiCamera.get(), r.pressScreen);
                if ((now - start).Length() < r.scroll->dragThreshold) return;
                // The press became a drag: buttons under it let go without a click.
                r.dragging = true;
                ReleaseButtons(false, nullptr);
                // Begins at the press point, so the distance covered before the threshold is not
                // lost: pressed at 100 and now at 112, the view gets 100 and then 112.
                r.scroll->BeginDrag(start);
            }
            r.scroll->Drag(now);
            return;
        }
        case PointerPhase::Up:
        case PointerPhase::Cancel: {
            if (!r.down) return;
            r.down = false;
            bool cancel = e.phase == PointerPhase::Cancel;
            if (r.dragging && r.scroll) r.scroll->EndDrag();
            r.dragging = false;
            r.scroll = nullptr;
            // Already empty after a drag, so a drag cannot end in a click.
            if (!r.buttons.empty()) {
                Node* over = cancel ? nullptr : InterfaceHit(e.screen);
                ReleaseButtons(!cancel, over);
            }
            // The shared field is cleared before the hooks run. The local Ref is tested again
            // after OnPointerUp, which may have destroyed the node.
            if (Ref<Node> w = r.world) {
                r.world = nullptr;
                SendWorld(w.get(), &Component::OnPointerUp);
                if (!cancel && w && PickWorld(e.screen) == w.get())
                    SendWorld(w.get(), &Component::OnPointerClick);
            }
            r.uiCamera = nullptr;
            return;
        }
    }
}

}  // namespace eng::input
