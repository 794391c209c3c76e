// Our own software rasteriser over a 32-bit surface (ARGB8888 or XRGB8888): textured and flat
// triangles with tint, straight-alpha blending, nearest sampling and a clip rectangle. It draws
// the off-screen pictures (screenshot mode, tests) and windows that have no GPU renderer; it is
// several times faster than SDL's software renderer for rotated and tinted quads.
#pragma once

#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteCache.h"

namespace eng {

class RasterBackend final : public RenderBackend {
  public:
    /// Draws into `target` (not owned; must stay alive and keep its size).
    explicit RasterBackend(SDL_Surface* target);
    ~RasterBackend() override;

    int Width() const override { return w_; }
    int Height() const override { return h_; }
    void BeginFrame() override;
    void Clear(Color c) override;
    void SetClip(const RectI* clip) override;
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void EndFrame() override;

    SDL_Surface* Target() const { return target_; }

    /// The span loops run eight pixels at a time on CPUs with AVX2 (the default there); off,
    /// the plain loops draw the same pixels. Returns whether the vector loops are on now.
    static bool UseVectorSpans(bool on);
    static bool VectorSpans();

    /// Deferred, the frame's draws are kept until EndFrame, which leaves out the rows of a draw
    /// that a later one paints over whole (a sky under the ground, a clear under the sky): the
    /// same pixels for less work. The target must not be read before EndFrame.
    void SetDeferred(bool on);

  protected:
    bool Upload(SDL_Surface* surface, uint32_t slot) override;
    bool UploadImage(const SpriteImageRef& image, uint32_t slot) override;
    void Release(uint32_t slot) override;

  private:
    using Tex = SpriteImage;
    struct Poly;     ///< a polygon set up for drawing
    struct RowSpan;  ///< what a polygon paints on one row
    struct Op;       ///< a clear or a polygon kept for EndFrame
    /// A convex polygon of 3 or 4 corners with one affine texture mapping.
    void Polygon(const Vertex* const* corners, int n, const Tex* tex, const SpriteImageRef* ref);
    bool Setup(const Vertex* const* corners, int n, const Tex* tex, Poly& out) const;
    bool Row(const Poly& poly, int y, RowSpan& out) const;
    /// Draws the polygon; `op` >= 0 is its place among the deferred draws (rows painted over
    /// later are left out).
    void Draw(const Poly& poly, int op);
    /// Draws the deferred clears and polygons.
    void RunOps();
    /// Carries out a clear put off by Clear.
    void FlushClear();
    /// Fills rows [from, to) of the target with the pending clear colour.
    void ClearRows(int from, int to);

    SDL_Surface* target_;
    uint32_t* pixels_ = nullptr;
    int pitch_ = 0;  ///< in pixels
    int w_ = 0, h_ = 0;
    RectI clip_;
    bool locked_ = false;
    // A clear of the whole target waits for the first polygon: when that polygon paints every
    // pixel it covers opaque (a sky), only the pixels around it are cleared.
    bool clearPending_ = false;
    bool clearAround_ = false;
    uint32_t clearValue_ = 0;
    std::vector<SpriteImageRef> textures_;  ///< shared with the sprite cache, never copied
    bool deferred_ = false;
    std::vector<Op> ops_;
    std::vector<int> coveredBy_;  ///< per row, the last deferred draw that paints it over whole
};

}  // namespace eng
