// The drawing surface behind the renderer. Three backends share this interface: the SDL renderer
// (windows, SDL_RenderGeometry), our own span rasteriser over an ARGB8888 surface (off-screen
// pictures and windows without a GPU) and the null backend (headless runs: no pixels at all).
// Textures (rasterised sprites, rendered text, the particle disc) are cached per backend.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/Assets.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteCache.h"

struct SDL_Surface;  // only the backends' .cpp files see SDL

namespace eng {

enum class TextAlign : uint8_t { Left = 0, Center = 1, Right = 2 };

/// What a label asks the backend to render. Pixel values are screen pixels.
struct TextRequest {
    const Font* font = nullptr;
    int pixelSize = 16;
    std::string_view text;
    int wrapPixels = 0;  ///< 0: break only at "\n"
    TextAlign align = TextAlign::Left;
    int outlinePixels = 0;
};

/// A rendered text: the fill texture and, with an outline, the outline texture that goes under
/// it (larger by the outline on every side).
struct TextTexture {
    TextureId fill, outline;
    int width = 0, height = 0;  ///< fill texture, pixels
    int outlinePixels = 0;
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int textRenders = 0;    ///< text textures made this frame (cache misses)
    int spriteRasters = 0;  ///< sprite textures made this frame
    int spriteMisses = 0;   ///< sprites drawn at a near size while workers make theirs
    int textures = 0;       ///< live textures
    int rowsHidden = 0;     ///< rows of a draw left out because a later one paints them over
};

class RenderBackend {
  public:
    virtual ~RenderBackend();

    virtual int Width() const = 0;   ///< output, pixels
    virtual int Height() const = 0;  ///< output, pixels
    virtual bool DrawsPixels() const { return true; }

    virtual void BeginFrame();
    virtual void Clear(Color c) = 0;
    /// Limits drawing to this rectangle; nullptr lifts the limit.
    virtual void SetClip(const RectI* clip) = 0;
    /// Triangles with one texture (none = flat colour). Vertex colours tint the texture.
    virtual void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    /// Presents or flushes the frame and drops textures unused for a while.
    virtual void EndFrame();

    /// The sprite rasterised at about `longSide` pixels on its longer side. Sizes are bucketed
    /// (steps of about 9 %) so that a scale animation reuses a few textures; none when the
    /// sprite cannot be rasterised. The pixels come from the sprite cache; with its worker pool
    /// running, a size not ready yet gives the nearest size this backend has (or none).
    TextureId SpriteTexture(const Sprite& sprite, int longSide);
    /// A soft white disc for particles without a sprite, made for about `pixels` across (a few
    /// sizes, so small particles stay round).
    TextureId DiscTexture(int pixels = 64);
    /// The text rendered white (tinted by vertex colours when drawn); cached by its request.
    TextTexture Text(const TextRequest& request);
    bool IsValid(TextureId id) const;
    /// Pixel size of a live texture (0, 0 when none).
    void TextureSize(TextureId id, int& w, int& h) const;

    /// While recording (the renderer's preload pass) sprite requests only queue their pixels,
    /// texts of shown labels are rendered into the cache, and nothing is drawn.
    void SetRecording(bool on) { recording_ = on; }
    /// While recording a hidden graphic: sprites asked for larger than this (pixels, longer
    /// side) are skipped, and so are texts. 0: a shown graphic.
    void SetRecordingLimit(int pixels) { recordLimit_ = pixels; }
    bool Recording() const { return recording_; }

    const RenderStats& Stats() const { return stats_; }
    int64_t Frame() const { return frame_; }
    /// Distinguishes backends: texture handles are only meaningful to the backend that made them.
    uint32_t Serial() const { return serial_; }

    /// The bucket `longSide` falls in (the size a sprite texture is rasterised at).
    static int SpriteBucket(int longSide);

  protected:
    /// Makes a backend texture from a surface (ARGB8888, straight alpha); the caller frees the
    /// surface. Returns false on failure.
    virtual bool Upload(SDL_Surface* surface, uint32_t slot) = 0;
    /// The same for a finished sprite image; by default through a surface over its pixels.
    virtual bool UploadImage(const SpriteImageRef& image, uint32_t slot);
    virtual void Release(uint32_t slot) = 0;
    /// Called by DrawTriangles implementations to keep a texture alive.
    void MarkUsed(TextureId id) {
        if (id.index < slots_.size()) slots_[id.index].lastUsed = frame_;
    }
    /// Frees every texture (backend teardown calls this before its own resources go).
    void ReleaseAll();

    RenderStats stats_;

  private:
    struct Slot {
        uint32_t gen = 0;
        bool live = false;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
        bool keep = false;  ///< never evicted (the disc)
    };
    TextureId Adopt(SDL_Surface* surface, bool keep);
    TextureId AdoptImage(const SpriteImageRef& image);
    uint32_t FreeSlot();
    TextureId Occupy(uint32_t index, int w, int h, bool keep);
    TextureId NearestSprite(const Sprite& sprite, int bucket);
    void Evict();

    std::vector<Slot> slots_{1};
    std::vector<uint32_t> freeSlots_;
    std::map<std::pair<const Sprite*, int>, TextureId> sprites_;
    std::map<std::tuple<std::string, const Font*, int, int, int, int>, TextTexture> texts_;
    TextureId discs_[5];
    int64_t frame_ = 0;
    bool recording_ = false;
    int recordLimit_ = 0;
    uint32_t serial_ = NextSerial();
    static uint32_t NextSerial();
};

/// Headless backend: accepts everything and draws nothing; textures are sized but empty.
class NullBackend final : public RenderBackend {
  public:
    NullBackend(int w, int h) : w_(w), h_(h) {}
    ~NullBackend() override;
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    bool DrawsPixels() const override { return false; }
    void Clear(Color) override {}
    void SetClip(const RectI*) override {}
    void DrawTriangles(TextureId, const Vertex*, int, const int*, int indexCount) override;

  protected:
    bool Upload(SDL_Surface*, uint32_t) override { return true; }
    void Release(uint32_t) override {}

  private:
    int w_, h_;
};

}  // namespace eng
