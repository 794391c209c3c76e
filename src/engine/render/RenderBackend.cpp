/*
 * Hands out texture handles made of a slot index and a generation, and caches sprites, texts and
 * discs on top of them. On a cache miss, pixels are made, FreeSlot finds a slot, the backend
 * uploads into it and Occupy turns it into a live handle. Cache hits stamp the slot with the
 * current frame, which Evict later uses to find idle textures. An override of BeginFrame or
 * EndFrame still needs these versions to run, as they advance the frame count and start the
 * eviction.
 */
#include "engine/render/RenderBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/Text.h"

namespace eng {

namespace {
// Textures nobody drew for this many frames are freed (a scale animation leaves a few behind).
constexpr int64_t kEvictAfterFrames = 300;
}  // namespace

// Frees no textures: the derived backend is already gone here and Release is pure virtual, so a
// backend calls ReleaseAll from its own destructor.
RenderBackend::~RenderBackend() = default;

uint32_t RenderBackend::NextSerial() {
    static uint32_t next = 0;
    return ++next;
}

void RenderBackend::BeginFrame() {
    ++frame_;
    // The texture count is a running total, so it has to survive the reset of the per-frame
    // counters.
    int live = stats_.textures;
    stats_ = {};
    stats_.textures = live;
}

void RenderBackend::EndFrame() {
    if (frame_ % 60 == 0) Evict();
}

// For example, 100 has a log2 of about 6.644; times 8 that is 53.15, rounded up to 54, and 2 to
// the power 54/8 is 107.6, so the bucket is 108. The small subtraction keeps float error from
// pushing an exact power of two up a step: 64 stays 64.
int RenderBackend::SpriteBucket(int longSide) {
    longSide = std::clamp(longSide, 1, 4096);
    if (longSide <= 16) return longSide;
    // Eight steps per doubling; rounded up so a sprite is never magnified by more than 9 %.
    float steps = std::ceil(std::log2(float(longSide)) * 8.0f - 1e-4f);
    return std::min(4096, int(std::ceil(std::exp2(steps / 8.0f))));
}

// The slot is not live yet, so a caller whose upload fails must push the index back. Index 0 is
// never given out, because slots_ starts with one entry.
uint32_t RenderBackend::FreeSlot() {
    if (!freeSlots_.empty()) {
        uint32_t index = freeSlots_.back();
        freeSlots_.pop_back();
        return index;
    }
    slots_.push_back({});
    return uint32_t(slots_.size() - 1);
}

TextureId RenderBackend::Occupy(uint32_t index, int w, int h, bool keep) {
    Slot& s = slots_[index];
    // The count survives eviction, so old handles to a reused slot stop matching: once {5, 1} is
    // evicted, the next texture in slot 5 is {5, 2}.
    s.gen++;
    s.live = true;
    s.keep = keep;
    s.w = w;
    s.h = h;
    s.lastUsed = frame_;
    ++stats_.textures;
    return {index, s.gen};
}

// A null surface skips Upload and gives a live handle of size 0 by 0; SpriteTexture then fills in
// the size for backends that draw no pixels.
TextureId RenderBackend::Adopt(SDL_Surface* surface, bool keep) {
    uint32_t index = FreeSlot();
    if (surface && !Upload(surface, index)) {
        freeSlots_.push_back(index);
        return {};
    }
    return Occupy(index, surface ? surface->w : 0, surface ? surface->h : 0, keep);
}

bool RenderBackend::UploadImage(const SpriteImageRef& image, uint32_t slot) {
    // The surface borrows the image's pixels, and SDL_FreeSurface leaves them alone. The
    // const_cast only satisfies SDL's signature, so Upload must not write to the surface.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image->argb.data()), image->w,
                                           image->h, 32, image->w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = Upload(s, slot);
    SDL_FreeSurface(s);
    return ok;
}

TextureId RenderBackend::AdoptImage(const SpriteImageRef& image) {
    if (!image) return {};
    uint32_t index = FreeSlot();
    if (!UploadImage(image, index)) {
        freeSlots_.push_back(index);
        return {};
    }
    return Occupy(index, image->w, image->h, false);
}

bool RenderBackend::IsValid(TextureId id) const {
    return id.index > 0 && id.index < slots_.size() && slots_[id.index].live &&
           slots_[id.index].gen == id.gen;
}

void RenderBackend::TextureSize(TextureId id, int& w, int& h) const {
    if (!IsValid(id)) {
        w = h = 0;
        return;
    }
    w = slots_[id.index].w;
    h = slots_[id.index].h;
}

TextureId RenderBackend::SpriteTexture(const Sprite& sprite, int longSide) {
    int bucket = SpriteBucket(longSide);
    auto key = std::make_pair(&sprite, bucket);
    if (auto it = sprites_.find(key); it != sprites_.end() && IsValid(it->second)) {
        MarkUsed(it->second);
        return it->second;
    }
    Vec2 n = sprite.NativeSize();
    // The bucket becomes the longer side: a 200 by 50 sprite at bucket 108 gives 108 by 27. The
    // max calls prevent division by zero and keep a thin sprite at least 1 pixel across.
    bool wide = n.x >= n.y;
    int w = wide ? bucket : std::max(1, int(std::lround(bucket * n.x / std::max(1.0f, n.y))));
    int h = wide ? std::max(1, int(std::lround(bucket * n.y / std::max(1.0f, n.x)))) : bucket;
    if (recording_) {
        if (DrawsPixels() && (!recordLimit_ || bucket <= recordLimit_))
            sprites::Request(sprite, w, h);
        return {};
    }
    TextureId id;
    if (!DrawsPixels()) {
        id = Adopt(nullptr, false);
        slots_[id.index].w = w;
        slots_[id.index].h = h;
    } else {
        // With a worker pool a frame never waits for pixels: it draws the nearest size already
        // made (or nothing, for a sprite seen for the first time) until the workers have them.
        bool wait = sprites::Workers() == 0;
        sprites::Request(sprite, w, h);
        SpriteImageRef img = sprites::Take(sprite, w, h, wait);
        if (!img) {
            if (wait) return {};
            // The near size is not stored under the wanted key, so the next call asks for the
            // right size again.
            ++stats_.spriteMisses;
            return NearestSprite(sprite, bucket);
        }
        id = AdoptImage(img);
        if (!id) return {};
        ++stats_.spriteRasters;
    }
    sprites_[key] = id;
    return id;
}

// Keys sort by sprite, then bucket, so only the first entry at or above the bucket and the one
// before it are candidates. With 54 and 128 held and 108 wanted, the gaps are 54 and 20, so 128
// wins.
TextureId RenderBackend::NearestSprite(const Sprite& sprite, int bucket) {
    auto it = sprites_.lower_bound({&sprite, bucket});
    TextureId best;
    int bestGap = 1 << 30;
    auto consider = [&](std::map<std::pair<const Sprite*, int>, TextureId>::iterator at) {
        if (at == sprites_.end() || at->first.first != &sprite || !IsValid(at->second)) return;
        int gap = std::abs(at->first.second - bucket);
        if (gap < bestGap) {
            bestGap = gap;
            best = at->second;
        }
    };
    consider(it);
    if (it != sprites_.begin()) consider(std::prev(it));
    if (best) MarkUsed(best);
    return best;
}

TextureId RenderBackend::DiscTexture(int pixels) {
    static const int kSizes[5] = {8, 16, 32, 64, 128};
    // Picks the smallest size not below the request: 20 gives 32, and anything above 128 gives
    // 128.
    int k = 0;
    while (k < 4 && kSizes[k] < pixels) ++k;
    if (IsValid(discs_[k])) {
        MarkUsed(discs_[k]);
        return discs_[k];
    }
    SDL_Surface* s = text::MakeDisc(kSizes[k]);
    if (!s) return {};
    discs_[k] = Adopt(s, true);
    SDL_FreeSurface(s);
    return discs_[k];
}

TextTexture RenderBackend::Text(const TextRequest& r) {
    if (recording_ && recordLimit_) return {};  // hidden: its text may change before it shows
    auto key = std::make_tuple(std::string(r.text), r.font, r.pixelSize, r.wrapPixels, int(r.align),
                               r.outlinePixels);
    if (auto it = texts_.find(key); it != texts_.end() && IsValid(it->second.fill) &&
                                    (!r.outlinePixels || IsValid(it->second.outline))) {
        MarkUsed(it->second.fill);
        MarkUsed(it->second.outline);
        return it->second;
    }
    TextTexture t;
    SDL_Surface* fill = text::RenderSurface(r, false);
    if (!fill) return t;
    t.width = fill->w;
    t.height = fill->h;
    t.fill = Adopt(fill, false);
    SDL_FreeSurface(fill);
    if (r.outlinePixels > 0) {
        if (SDL_Surface* o = text::RenderSurface(r, true)) {
            t.outline = Adopt(o, false);
            t.outlinePixels = r.outlinePixels;
            SDL_FreeSurface(o);
        }
    }
    ++stats_.textRenders;
    texts_[key] = t;
    return t;
}

void RenderBackend::Evict() {
    auto stale = [&](TextureId id) {
        return IsValid(id) && !slots_[id.index].keep &&
               frame_ - slots_[id.index].lastUsed > kEvictAfterFrames;
    };
    auto drop = [&](TextureId id) {
        if (!IsValid(id)) return;
        Release(id.index);
        slots_[id.index].live = false;
        freeSlots_.push_back(id.index);
        --stats_.textures;
    };
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (stale(it->second) || !IsValid(it->second)) {
            drop(it->second);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        // The fill's age decides for both textures, since Text marks them together.
        if (stale(it->second.fill) || !IsValid(it->second.fill)) {
            drop(it->second.fill);
            drop(it->second.outline);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderBackend::ReleaseAll() {
    for (uint32_t i = 1; i < slots_.size(); ++i) {
        if (!slots_[i].live) continue;
        Release(i);
        slots_[i].live = false;
    }
    sprites_.clear();
    texts_.clear();
    freeSlots_.clear();
    // Slot 0 stays, so new textures start at index 1 again.
    slots_.resize(1);
    stats_.textures = 0;
}

NullBackend::~NullBackend() {
    ReleaseAll();
}

void NullBackend::DrawTriangles(TextureId texture, const Vertex*, int, const int*, int indexCount) {
    MarkUsed(texture);
    ++stats_.drawCalls;
    stats_.triangles += indexCount / 3;
}

}  // namespace eng
