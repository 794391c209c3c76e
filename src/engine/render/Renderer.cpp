/*
 * Turns the node tree into draw calls. SceneDraws::Collect walks the tree once and flattens it
 * into items that carry their final transform, tint, clip index, layer and hierarchy number;
 * Renderer::Render then lets every camera filter, sort and draw that same list through DrawCamera.
 * Graphics draw through a DrawContext, which projects local points to pixels and hands triangles
 * to the backend. Preload runs the same path with the backend recording, so sprites are requested
 * but no triangles are submitted. The lists and scratch vectors live in the Renderer and are
 * reused from frame to frame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/render/Camera.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/SpriteCache.h"

namespace eng {

// [SECTION] screen size

namespace screen {
namespace {
// The size reported until SetSize is first called, which Render does in each frame.
int g_w = 1280, g_h = 720;
}
int Width() {
    return g_w;
}
int Height() {
    return g_h;
}
// Both sides are kept at 1 or more, so a caller dividing one by the other never divides by zero.
void SetSize(int w, int h) {
    g_w = std::max(1, w);
    g_h = std::max(1, h);
}
}  // namespace screen

// [SECTION] scene walk

namespace {

// The render part of a component, or nullptr. A dynamic_cast on every component of every node
// each frame cost as much as the rest of the walk (a failed cast compares type names), so the
// answer is kept per concrete type: the base's offset in an object of a given type is fixed.
RenderPart* AsRenderPart(Component* c) {
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool part = false;
    };
    // A direct-mapped table: the type_info address, less its low four bits, picks one of 64 slots.
    // Two types that share a slot just evict each other, because the stored pointer is compared
    // before use; the cost is another dynamic_cast, not a wrong answer. Being thread_local, it
    // needs no lock.
    thread_local Entry cache[64];
    const std::type_info& t = typeid(*c);
    Entry& e = cache[(reinterpret_cast<uintptr_t>(&t) >> 4) & 63];
    if (e.type != &t) {
        auto* part = dynamic_cast<RenderPart*>(c);
        // A type that is no RenderPart is stored too, with part false, so its failed cast is not
        // repeated while the entry stays.
        e = {&t, part ? reinterpret_cast<char*>(part) - reinterpret_cast<char*>(c) : 0, !!part};
    }
    return e.part ? reinterpret_cast<RenderPart*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
}

// Visits a node, then its children, passing down the transform, layer, tint and clip it has built
// up. Components are scanned twice: groups first, then graphics, so a group affects the graphics
// on its own node even when it comes after them in the component list. With `all` set, inactive
// nodes and disabled components count too, but dead ones are still skipped.
void Walk(Node* n, const Affine3& parent, int parentLayer, const Color& parentTint, int parentClip,
          SceneDraws& out, uint32_t& order, bool all) {
    if (!n->IsAlive() || (!all && !n->ActiveInHierarchy())) return;
    Affine3 m = parent * Affine3::TRS(n->LocalPosition(), n->LocalRotation(), n->LocalScale());
    int layer = n->Layer() ? n->Layer() : parentLayer;
    Color tint = parentTint;
    int clip = parentClip;
    bool hasGraphic = false;
    const size_t count = n->ComponentCount();
    for (size_t i = 0; i < count; ++i) {
        Component* c = n->ComponentAt(i);
        if (!c->IsAlive() || (!all && !c->Enabled())) continue;
        RenderPart* part = AsRenderPart(c);
        if (!part) continue;
        if (part->PartKind() == RenderPart::Kind::Graphic) {
            hasGraphic = true;
            continue;
        }
        auto* g = static_cast<DrawGroup*>(part);
        // Tints multiply down the tree: an alpha of 0.5 here under a parent of 0.5 leaves 0.25 for
        // the graphics below.
        tint = tint * g->GroupTint();
        Rect2 r;
        if (g->GroupClip(r)) {
            // The clip is kept as the axis-aligned box around the four transformed corners, so a
            // rotated group clips to a larger area: a 2 x 2 square turned by 45 degrees gives a
            // box about 2.83 wide. The corners use the transform before this group's own scale,
            // which is applied further down.
            Vec3 corners[4] = {m * Vec3{r.min.x, r.min.y, 0}, m * Vec3{r.max.x, r.min.y, 0},
                               m * Vec3{r.max.x, r.max.y, 0}, m * Vec3{r.min.x, r.max.y, 0}};
            Rect2 w{{corners[0].x, corners[0].y}, {corners[0].x, corners[0].y}};
            for (auto& p : corners) {
                w.min = {std::min(w.min.x, p.x), std::min(w.min.y, p.y)};
                w.max = {std::max(w.max.x, p.x), std::max(w.max.y, p.y)};
            }
            if (clip >= 0) {
                const Rect2& o = out.clips[size_t(clip)];
                w.min = {std::max(w.min.x, o.min.x), std::max(w.min.y, o.min.y)};
                w.max = {std::min(w.max.x, o.max.x), std::min(w.max.y, o.max.y)};
            }
            // The new rectangle is appended rather than written over the parent's, since items
            // already collected and sibling branches still refer to that one by index.
            clip = int(out.clips.size());
            out.clips.push_back(w);
        }
        float s = g->GroupScale();
        if (s != 1.0f) {
            // Only the axes are scaled, not the translation, so the node stays in place while its
            // graphics and children grow or shrink around its origin.
            m.c0 *= s;
            m.c1 *= s;
            m.c2 *= s;
        }
    }
    if (hasGraphic) {
        for (size_t i = 0; i < count; ++i) {
            Component* c = n->ComponentAt(i);
            if (!c->IsAlive() || (!all && !c->Enabled())) continue;
            RenderPart* part = AsRenderPart(c);
            if (!part || part->PartKind() != RenderPart::Kind::Graphic) continue;
            out.items.push_back({static_cast<Graphic*>(part), m, tint, clip, layer, order++});
        }
    }
    for (size_t i = 0; i < n->ChildCount(); ++i)
        Walk(n->Child(i), m, layer, tint, clip, out, order, all);
}

}  // namespace

// Starts at the root's children: the root's own transform and components are not used, only its
// layer, as the fallback for children on layer 0. The items hold raw pointers to graphics, so the
// list is good only while those live. A null root leaves both lists empty.
void SceneDraws::Collect(Node* root, bool all) {
    items.clear();
    clips.clear();
    if (!root) return;
    uint32_t order = 0;
    Affine3 identity;
    for (size_t i = 0; i < root->ChildCount(); ++i)
        Walk(root->Child(i), identity, root->Layer(), Color::White(), -1, *this, order, all);
}

// [SECTION] draw context

Vec2 DrawContext::PixelScale(const DrawItem& item) const {
    float k = view.ScaleAt(item.world.t);
    return {item.world.c0.Length() * k, item.world.c1.Length() * k};
}

void DrawContext::Quad(const DrawItem& item, TextureId tex, Vec2 min, Vec2 max, Vec2 uvMin,
                       Vec2 uvMax, const Color& color) {
    const Vec2 local[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    // Texture v grows downwards while local y grows upwards.
    const Vec2 uv[4] = {
        {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(item, tex, local, uv, 4, kIdx, 6, color);
}

// Draws nothing while the backend records, which is what lets Preload run the ordinary Draw code.
// If one vertex cannot be projected the whole batch is dropped, as there is no clipping against
// the camera here. A null `uv` gives every vertex the default coordinates.
void DrawContext::Triangles(const DrawItem& item, TextureId tex, const Vec2* local, const Vec2* uv,
                            int count, const int* indices, int indexCount, const Color& color) {
    if (color.a <= 0.0f || count <= 0 || backend.Recording()) return;
    verts_.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        Vec2 s;
        if (!view.Project(item.world * Vec3{local[i].x, local[i].y, 0}, s)) return;
        verts_[size_t(i)] = MakeVertex(s, uv ? uv[i] : Vec2{}, color);
    }
    backend.DrawTriangles(tex, verts_.data(), count, indices, indexCount);
}

// [SECTION] renderer

void Renderer::Install(Engine& engine) {
    // The hook keeps a bare pointer to this renderer and asks the engine for its root each frame,
    // so neither object may move or go away while the hook is set.
    Engine* e = &engine;
    engine.SetRender([this, e] { Render(e->Root()); });
}

void Renderer::Preload(Node* root) {
    // Noted before the early return, so a backend that draws no pixels does not come back here
    // every frame.
    preloaded_ = sprites::PreloadSerial();
    if (!backend_.DrawsPixels()) return;
    // Every graphic, shown or not, asks for its sprites at the size it would draw now; the
    // workers make them while the screen opens.
    std::swap(draws_, preload_);
    draws_.Collect(root, true);
    Camera::CollectInDrawOrder(cameras_);
    backend_.SetRecording(true);
    // Hidden graphics are asked at the size they would have now, which for a template kept out
    // of sight (a coin copied into the interface later) can be far off: a hidden picture
    // larger than the screen is left to be made when it shows.
    for (Camera* cam : cameras_) DrawCamera(*cam, cam->View(backend_.Width(), backend_.Height()));
    backend_.SetRecording(false);
    std::swap(draws_, preload_);
    // Drops the graphic pointers but keeps the memory for the next screen.
    preload_.items.clear();
    preload_.clips.clear();
}

void Renderer::Render(Node* root) {
    if (preloaded_ != sprites::PreloadSerial() && sprites::Workers() > 0) {
        // A screen opened since the last frame: this frame is its loading step, so it waits for
        // the screen's pictures rather than showing it with some missing.
        Preload(root);
        sprites::WaitAll();
    }
    backend_.BeginFrame();
    // Read after BeginFrame, because a backend may refresh its size there, as SdlBackend does.
    screen::SetSize(backend_.Width(), backend_.Height());
    draws_.Collect(root);
    itemsDrawn_ = 0;
    Camera::CollectInDrawOrder(cameras_);
    const std::vector<Camera*>& cameras = cameras_;
    // The target needs a fill when no camera exists or the first one does not clear it, or the
    // last frame would show through.
    if (cameras.empty() || cameras.front()->clearFlags != Camera::ClearFlags::SolidColor)
        backend_.Clear(Color::Black());
    const CameraView* mainView = nullptr;
    CameraView mainStore;
    Camera* mainCamera = Camera::Main();
    for (Camera* cam : cameras) {
        CameraView view = cam->View(backend_.Width(), backend_.Height());
        if (cam->clearFlags == Camera::ClearFlags::SolidColor) backend_.Clear(cam->backgroundColor);
        DrawCamera(*cam, view);
        if (cam == mainCamera) {
            // Copied because `view` ends with this loop pass, while the overlay is drawn after all
            // cameras. With no main camera among them the overlay gets null.
            mainStore = view;
            mainView = &mainStore;
        }
    }
    debug::DrawOverlay(backend_, mainView);
    backend_.EndFrame();
}

// Sorts indices rather than items, so the shared list stays in hierarchy order for the next
// camera. keys_ is indexed by item; entries for culled items may be stale but are never read.
void Renderer::DrawCamera(const Camera& camera, const CameraView& view) {
    order_.clear();
    keys_.resize(draws_.items.size());
    for (size_t i = 0; i < draws_.items.size(); ++i) {
        const DrawItem& it = draws_.items[i];
        if (!camera.cullingMask.Has(it.layer)) continue;
        order_.push_back(int(i));
        keys_[i] = view.interface ? 0.0f : view.Depth(it.world.t);
    }
    const auto& items = draws_.items;
    // Lower sortingOrder draws first, then the greater depth, then hierarchy order. Depths 9 and 4
    // at equal sortingOrder draw 9 first, so the nearer one lands on top. The hierarchy number is
    // unique, so the result is fixed although std::sort is not stable.
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
        const DrawItem& x = items[size_t(a)];
        const DrawItem& y = items[size_t(b)];
        if (x.graphic->sortingOrder != y.graphic->sortingOrder)
            return x.graphic->sortingOrder < y.graphic->sortingOrder;
        if (keys_[size_t(a)] != keys_[size_t(b)]) return keys_[size_t(a)] > keys_[size_t(b)];
        return x.order < y.order;
    });
    DrawContext ctx(backend_, view, verts_, indices_);
    int currentClip = -1;
    for (int i : order_) {
        const DrawItem& it = items[size_t(i)];
        // The backend is told only when the clip index changes between neighbours in drawing
        // order; -1 stands for no clip.
        if (it.clip != currentClip) {
            currentClip = it.clip;
            if (currentClip < 0) {
                backend_.SetClip(nullptr);
            } else {
                const Rect2& r = draws_.clips[size_t(currentClip)];
                Vec2 a, b;
                view.Project({r.min.x, r.max.y, 0}, a);
                view.Project({r.max.x, r.min.y, 0}, b);
                // Each edge is rounded on its own and the size is taken from the rounded edges:
                // 10.4 to 20.6 becomes x 10, width 11. Two clips that share an edge therefore meet
                // without a gap or overlap.
                RectI px{int(std::floor(std::min(a.x, b.x) + 0.5f)),
                         int(std::floor(std::min(a.y, b.y) + 0.5f)), 0, 0};
                px.w = int(std::floor(std::max(a.x, b.x) + 0.5f)) - px.x;
                px.h = int(std::floor(std::max(a.y, b.y) + 0.5f)) - px.y;
                if (px.w < 0) px.w = 0;
                if (px.h < 0) px.h = 0;
                backend_.SetClip(&px);
            }
        }
        if (backend_.Recording()) {
            bool shown = it.graphic->Enabled() && it.graphic->node()->ActiveInHierarchy();
            backend_.SetRecordingLimit(shown ? 0 : std::max(backend_.Width(), backend_.Height()));
        }
        it.graphic->Draw(ctx, it);
        ++itemsDrawn_;
    }
    // Leaves the backend unclipped, which the next camera's starting value of -1 relies on.
    if (currentClip >= 0) backend_.SetClip(nullptr);
}

// Built on the heap before Install, because the hook stores the renderer's address; handing the
// unique_ptr around does not move it.
std::unique_ptr<NullRenderer> InstallNullRenderer(Engine& engine, int w, int h) {
    auto r = std::make_unique<NullRenderer>(w, h);
    screen::SetSize(w, h);
    r->renderer.Install(engine);
    return r;
}

}  // namespace eng
