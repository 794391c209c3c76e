#include "engine/render/RasterBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

// [SECTION] pixel helpers

namespace {

inline uint32_t Blend(uint32_t s, uint32_t d, uint32_t a) {
    // Straight alpha; a in 0..255 is widened to 0..256 so that 255 copies exactly.
    uint32_t w = a + (a >> 7);
    uint32_t rb = (((s & 0xFF00FFu) * w + (d & 0xFF00FFu) * (256u - w)) >> 8) & 0xFF00FFu;
    uint32_t g = (((s & 0x00FF00u) * w + (d & 0x00FF00u) * (256u - w)) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

struct Tint {
    uint32_t r, g, b, a;  // 1..256 multipliers (value + 1)
    bool white;
    bool opaque;
};

inline uint32_t ApplyTint(uint32_t s, const Tint& t) {
    uint32_t r = (((s >> 16) & 0xFFu) * t.r) >> 8;
    uint32_t g = (((s >> 8) & 0xFFu) * t.g) >> 8;
    uint32_t b = ((s & 0xFFu) * t.b) >> 8;
    return (r << 16) | (g << 8) | b;
}

template <bool kWhite, bool kOpaqueTint>
void SpanTextured(uint32_t* dst, int n, const uint32_t* tex, int tw, int th, int32_t u, int32_t v,
                  int32_t du, int32_t dv, const Tint& t) {
    const int maxX = tw - 1, maxY = th - 1;
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        int tx = u >> 16, ty = v >> 16;
        tx = tx < 0 ? 0 : (tx > maxX ? maxX : tx);
        ty = ty < 0 ? 0 : (ty > maxY ? maxY : ty);
        uint32_t s = tex[ty * tw + tx];
        uint32_t a = s >> 24;
        if constexpr (!kOpaqueTint) a = (a * t.a) >> 8;
        if (a == 0) continue;
        if constexpr (!kWhite) s = ApplyTint(s, t);
        dst[i] = a == 255 ? (s | 0xFF000000u) : Blend(s, dst[i], a);
    }
}

void SpanFlat(uint32_t* dst, int n, uint32_t color, uint32_t a) {
    if (a == 255) {
        std::fill(dst, dst + n, color | 0xFF000000u);
        return;
    }
    if (a == 0) return;
    uint32_t w = a + (a >> 7);
    uint32_t srb = (color & 0xFF00FFu) * w, sg = (color & 0x00FF00u) * w, inv = 256u - w;
    for (int i = 0; i < n; ++i) {
        uint32_t d = dst[i];
        uint32_t rb = ((srb + (d & 0xFF00FFu) * inv) >> 8) & 0xFF00FFu;
        uint32_t g = ((sg + (d & 0x00FF00u) * inv) >> 8) & 0x00FF00u;
        dst[i] = 0xFF000000u | rb | g;
    }
}

// x of the edge p->q (p above q) at scanline centre yc. Shared edges of two triangles are
// always evaluated with the same endpoint order, so neighbours meet without gap or overlap.
inline float EdgeX(const Vertex& p, const Vertex& q, float yc) {
    float dy = q.y - p.y;
    return dy == 0 ? p.x : p.x + (yc - p.y) * (q.x - p.x) / dy;
}

inline bool Above(const Vertex* a, const Vertex* b) {
    return a->y < b->y || (a->y == b->y && a->x < b->x);
}

}  // namespace

// [SECTION] backend

RasterBackend::RasterBackend(SDL_Surface* target) : target_(target) {
    if (!target_ || target_->format->BytesPerPixel != 4) {
        log::Error("raster backend: the target must be a 32-bit surface");
        target_ = nullptr;
        return;
    }
    w_ = target_->w;
    h_ = target_->h;
    pitch_ = target_->pitch / 4;
    clip_ = {0, 0, w_, h_};
    textures_.resize(1);
}

RasterBackend::~RasterBackend() {
    ReleaseAll();
}

void RasterBackend::BeginFrame() {
    RenderBackend::BeginFrame();
    if (!target_) return;
    if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) == 0) locked_ = true;
    pixels_ = static_cast<uint32_t*>(target_->pixels);
    clip_ = {0, 0, w_, h_};
}

void RasterBackend::EndFrame() {
    if (locked_) SDL_UnlockSurface(target_);
    locked_ = false;
    RenderBackend::EndFrame();
}

void RasterBackend::Clear(Color c) {
    if (!target_) return;
    if (!pixels_) pixels_ = static_cast<uint32_t*>(target_->pixels);
    uint32_t v = 0xFF000000u | (uint32_t(ColorByte(c.r)) << 16) | (uint32_t(ColorByte(c.g)) << 8) |
                 uint32_t(ColorByte(c.b));
    for (int y = clip_.y; y < clip_.y + clip_.h; ++y)
        std::fill(pixels_ + y * pitch_ + clip_.x, pixels_ + y * pitch_ + clip_.x + clip_.w, v);
}

void RasterBackend::SetClip(const RectI* clip) {
    if (!clip) {
        clip_ = {0, 0, w_, h_};
        return;
    }
    int x0 = std::max(0, clip->x), y0 = std::max(0, clip->y);
    int x1 = std::min(w_, clip->x + clip->w), y1 = std::min(h_, clip->y + clip->h);
    clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool RasterBackend::Upload(SDL_Surface* s, uint32_t slot) {
    if (slot >= textures_.size()) textures_.resize(slot + 1);
    SDL_Surface* src = s;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        src = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!src) return false;
    }
    Tex& t = textures_[slot];
    t.w = src->w;
    t.h = src->h;
    t.pixels.resize(size_t(t.w) * size_t(t.h));
    bool opaque = true;
    for (int y = 0; y < t.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        std::memcpy(&t.pixels[size_t(y) * size_t(t.w)], row, size_t(t.w) * 4);
        for (int x = 0; x < t.w && opaque; ++x) opaque = (row[x] >> 24) == 255;
    }
    t.opaque = opaque;
    if (src != s) SDL_FreeSurface(src);
    return true;
}

void RasterBackend::Release(uint32_t slot) {
    if (slot < textures_.size()) textures_[slot] = Tex{};
}

void RasterBackend::DrawTriangles(TextureId texture, const Vertex* v, int vertexCount,
                                  const int* idx, int indexCount) {
    if (!target_ || clip_.Empty()) return;
    if (!pixels_) pixels_ = static_cast<uint32_t*>(target_->pixels);
    const Tex* tex = nullptr;
    if (texture) {
        if (!IsValid(texture) || texture.index >= textures_.size()) return;
        tex = &textures_[texture.index];
        if (tex->pixels.empty()) return;
        MarkUsed(texture);
    }
    ++stats_.drawCalls;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        Triangle(v[a], v[b], v[c], tex);
        ++stats_.triangles;
    }
}

void RasterBackend::Triangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, const Tex* tex) {
    const Vertex* p[3] = {&v0, &v1, &v2};
    if (Above(p[1], p[0])) std::swap(p[0], p[1]);
    if (Above(p[2], p[1])) std::swap(p[1], p[2]);
    if (Above(p[1], p[0])) std::swap(p[0], p[1]);
    const Vertex &A = *p[0], &B = *p[1], &C = *p[2];

    int y0 = std::max(clip_.y, int(std::ceil(A.y - 0.5f)));
    int y1 = std::min(clip_.y + clip_.h, int(std::ceil(C.y - 0.5f)));
    if (y0 >= y1) return;

    float d1x = v1.x - v0.x, d1y = v1.y - v0.y, d2x = v2.x - v0.x, d2y = v2.y - v0.y;
    float det = d1x * d2y - d2x * d1y;
    if (std::fabs(det) < 1e-6f) return;

    // One colour per triangle: the quads we submit carry the same colour on every corner.
    uint32_t cr = (uint32_t(v0.r) + v1.r + v2.r) / 3, cg = (uint32_t(v0.g) + v1.g + v2.g) / 3,
             cb = (uint32_t(v0.b) + v1.b + v2.b) / 3, ca = (uint32_t(v0.a) + v1.a + v2.a) / 3;
    if (v0.r == v1.r && v1.r == v2.r) cr = v0.r;
    if (v0.g == v1.g && v1.g == v2.g) cg = v0.g;
    if (v0.b == v1.b && v1.b == v2.b) cb = v0.b;
    if (v0.a == v1.a && v1.a == v2.a) ca = v0.a;
    if (ca == 0) return;

    float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0, u0 = 0, vv0 = 0;
    Tint tint{cr + 1, cg + 1, cb + 1, ca + 1, cr == 255 && cg == 255 && cb == 255, ca == 255};
    if (tex) {
        float inv = 1.0f / det;
        float su = float(tex->w), sv = float(tex->h);
        u0 = v0.u * su;
        vv0 = v0.v * sv;
        float du1 = v1.u * su - u0, du2 = v2.u * su - u0;
        float dv1 = v1.v * sv - vv0, dv2 = v2.v * sv - vv0;
        dudx = (du1 * d2y - du2 * d1y) * inv;
        dudy = (du2 * d1x - du1 * d2x) * inv;
        dvdx = (dv1 * d2y - dv2 * d1y) * inv;
        dvdy = (dv2 * d1x - dv1 * d2x) * inv;
    }
    uint32_t flat = (cr << 16) | (cg << 8) | cb;
    const int clipX0 = clip_.x, clipX1 = clip_.x + clip_.w;
    const int32_t du = int32_t(dudx * 65536.0f), dv = int32_t(dvdx * 65536.0f);

    for (int y = y0; y < y1; ++y) {
        float yc = float(y) + 0.5f;
        float xa = EdgeX(A, C, yc);
        float xb = yc < B.y ? EdgeX(A, B, yc) : EdgeX(B, C, yc);
        float xl = std::min(xa, xb), xr = std::max(xa, xb);
        int x0 = std::max(clipX0, int(std::ceil(xl - 0.5f)));
        int x1 = std::min(clipX1, int(std::ceil(xr - 0.5f)));
        if (x0 >= x1) continue;
        uint32_t* row = pixels_ + y * pitch_ + x0;
        int n = x1 - x0;
        if (!tex) {
            SpanFlat(row, n, flat, ca);
            continue;
        }
        float xc = float(x0) + 0.5f - v0.x, ycc = yc - v0.y;
        int32_t u = int32_t((u0 + dudx * xc + dudy * ycc) * 65536.0f);
        int32_t v = int32_t((vv0 + dvdx * xc + dvdy * ycc) * 65536.0f);
        const uint32_t* tp = tex->pixels.data();
        if (tint.white && tint.opaque)
            SpanTextured<true, true>(row, n, tp, tex->w, tex->h, u, v, du, dv, tint);
        else if (tint.white)
            SpanTextured<true, false>(row, n, tp, tex->w, tex->h, u, v, du, dv, tint);
        else if (tint.opaque)
            SpanTextured<false, true>(row, n, tp, tex->w, tex->h, u, v, du, dv, tint);
        else
            SpanTextured<false, false>(row, n, tp, tex->w, tex->h, u, v, du, dv, tint);
    }
}

}  // namespace eng
