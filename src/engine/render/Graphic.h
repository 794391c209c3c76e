// What the renderer walks: graphics (things that draw: sprites, quads, particles, pictures,
// labels) and draw groups (things that change how a subtree draws: panel alpha, button press
// tint and scale, scroll-view clipping). The scene walk turns them into draw items; each camera
// then sorts the items of its layers and asks each graphic to draw itself through a DrawContext.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class DrawContext;
struct DrawItem;

/// Common base so the scene walk finds render components with one cast.
class RenderPart : public Component {
  public:
    enum class Kind : uint8_t { Graphic, Group };
    explicit RenderPart(Kind kind) : kind_(kind) {}
    Kind PartKind() const { return kind_; }

  private:
    Kind kind_;
};

class Graphic : public RenderPart {
  public:
    Graphic() : RenderPart(Kind::Graphic) {}

    /// Tint and alpha, multiplied into the picture (white keeps its own colours).
    Color color = Color::White();
    /// Draw order within a camera: higher draws later, on top. Ties: interface cameras keep
    /// hierarchy order; world cameras draw farther (larger z) first, then hierarchy order.
    int sortingOrder = 0;
    /// Interface graphics only: a tap on it is taken by the interface and never reaches the
    /// world (pictures default to true, labels to false).
    bool raycastTarget = false;

    virtual void Draw(DrawContext& ctx, const DrawItem& item) = 0;
    /// The graphic's rectangle in its node's local units, for taps and scroll bounds.
    virtual bool LocalRect(Rect2& out) const {
        (void)out;
        return false;
    }
};

class DrawGroup : public RenderPart {
  public:
    DrawGroup() : RenderPart(Kind::Group) {}
    /// Multiplies the colour of every graphic on this node and below (alpha included).
    virtual Color GroupTint() const { return Color::White(); }
    /// Uniform scale about this node's origin, applied when drawing and hit testing.
    virtual float GroupScale() const { return 1.0f; }
    /// A rectangle in this node's local units outside which the subtree is not drawn.
    virtual bool GroupClip(Rect2& out) const {
        (void)out;
        return false;
    }
};

/// One graphic found by the scene walk, with everything its ancestors contribute.
struct DrawItem {
    Graphic* graphic = nullptr;
    Affine3 world;       ///< node local -> world, group scales included
    Color tint;          ///< product of the group tints above (and on) the node
    int clip = -1;       ///< index into SceneDraws::clips, -1 when unclipped
    int layer = 0;       ///< effective render layer
    uint32_t order = 0;  ///< hierarchy (depth-first) order
};

/// A camera's projection for one frame. Screen pixels have their origin top-left, y down.
struct CameraView {
    Vec3 position;
    Quat inverseRotation;
    bool orthographic = true;
    bool interface = false;
    float pixelsPerUnit = 1;  ///< orthographic: screen pixels per world unit
    float focal = 1;          ///< perspective: pixels per unit at depth 1
    float nearClip = 0.3f, farClip = 1000;
    float width = 0, height = 0;  ///< screen pixels
    Rect2 worldRect;              ///< orthographic: visible rectangle in world units

    /// Depth in front of the camera (along its forward axis).
    float Depth(const Vec3& world) const { return (inverseRotation * (world - position)).z; }
    /// False when the point is behind the near plane of a perspective camera.
    bool Project(const Vec3& world, Vec2& screen) const {
        Vec3 v = inverseRotation * (world - position);
        if (orthographic) {
            screen = {width * 0.5f + v.x * pixelsPerUnit, height * 0.5f - v.y * pixelsPerUnit};
            return true;
        }
        if (v.z < nearClip) return false;
        float k = focal / v.z;
        screen = {width * 0.5f + v.x * k, height * 0.5f - v.y * k};
        return true;
    }
    /// The world point under a screen point, on the plane z = worldZ.
    Vec3 Unproject(Vec2 screen, float worldZ) const;
    /// Screen pixels per world unit at a point.
    float ScaleAt(const Vec3& world) const {
        if (orthographic) return pixelsPerUnit;
        float d = Depth(world);
        return d > nearClip ? focal / d : 0.0f;
    }
};

/// What a graphic draws through: projection, colour and the backend, with scratch buffers so a
/// steady frame allocates nothing.
class DrawContext {
  public:
    /// The scratch buffers belong to the caller so that they keep their capacity across frames.
    DrawContext(RenderBackend& backend, const CameraView& view, std::vector<Vertex>& verts,
                std::vector<int>& indices)
        : backend(backend), view(view), verts_(verts), idx_(indices) {}

    RenderBackend& backend;
    const CameraView& view;

    /// Screen pixels per local unit of the item, along its x and y axes.
    Vec2 PixelScale(const DrawItem& item) const;
    /// Draws a local-space rectangle with a texture region (flat colour without texture).
    void Quad(const DrawItem& item, TextureId tex, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
              const Color& color);
    /// Draws local-space triangles (a polygon fan, a fill shape) in one call.
    void Triangles(const DrawItem& item, TextureId tex, const Vec2* local, const Vec2* uv,
                   int count, const int* indices, int indexCount, const Color& color);
    /// Scratch buffers for graphics that build screen vertices themselves (particles).
    std::vector<Vertex>& ScratchVertices() { return verts_; }
    std::vector<int>& ScratchIndices() { return idx_; }
    static Vertex MakeVertex(Vec2 screen, Vec2 uv, const Color& c) {
        return {screen.x,       screen.y,       ColorByte(c.r), ColorByte(c.g),
                ColorByte(c.b), ColorByte(c.a), uv.x,           uv.y};
    }

  private:
    std::vector<Vertex>& verts_;
    std::vector<int>& idx_;
};

}  // namespace eng
