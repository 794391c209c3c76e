// The frame renderer: walks the scene once (transforms, effective layers, group tints and clips),
// then for every enabled camera in depth order sorts the items of its layers and draws them on a
// backend; the debug overlay goes on top. Install it as the engine's render hook.
//
// Effective layer: a node on layer 0 draws on its parent's layer, so an interface tree needs
// "layer": 5 on its root only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Graphic.h"
#include "engine/render/RenderBackend.h"

namespace eng {

class Camera;

namespace screen {
/// Output size in pixels of the current window or off-screen target (1280 x 720 headless).
int Width();
int Height();
void SetSize(int w, int h);
}  // namespace screen

/// The drawable items of one frame, in hierarchy order.
struct SceneDraws {
    std::vector<DrawItem> items;
    std::vector<Rect2> clips;  ///< world-space clip rectangles, already intersected
    /// Rebuilds the lists from the active subtree under `root` (`all`: inactive nodes and
    /// disabled graphics too).
    void Collect(Node* root, bool all = false);
};

class Renderer {
  public:
    explicit Renderer(RenderBackend& backend) : backend_(backend) {}

    /// Draws one frame of the scene under `root` and presents it.
    void Render(Node* root);
    /// Queues the sprites of every graphic under `root`, shown or hidden, at the sizes they
    /// would draw now (sprites::WaitAll waits for them). With the sprite workers running,
    /// Render does it, and waits, in the first frame after a screen opened.
    void Preload(Node* root);
    /// Makes this renderer the engine's render hook (it must outlive the engine's frames).
    void Install(Engine& engine);

    RenderBackend& Backend() const { return backend_; }
    const SceneDraws& LastDraws() const { return draws_; }
    /// Items drawn by each camera last frame, in drawing order (tests, debug).
    int ItemsDrawn() const { return itemsDrawn_; }

  private:
    void DrawCamera(const Camera& camera, const CameraView& view);

    RenderBackend& backend_;
    SceneDraws draws_, preload_;
    uint64_t preloaded_ = 0;
    std::vector<int> order_;
    std::vector<Camera*> cameras_;
    std::vector<float> keys_;
    std::vector<Vertex> verts_;
    std::vector<int> indices_;
    int itemsDrawn_ = 0;
};

/// Headless rendering: a renderer on a null backend, owned by the returned object. Keeping it
/// alive keeps the engine's render hook valid.
struct NullRenderer {
    NullBackend backend;
    Renderer renderer;
    NullRenderer(int w, int h) : backend(w, h), renderer(backend) {}
};
std::unique_ptr<NullRenderer> InstallNullRenderer(Engine& engine, int w = 1280, int h = 720);

}  // namespace eng
