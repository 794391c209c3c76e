#include "engine/render/RasterBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WD_RASTER_AVX2 1
#endif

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

// Kept out of line: inlined into the polygon loop it loses its registers to the setup code.
// kRow: an upright row already cut to the texels it covers, so `tex` is that texel row and no
// coordinate needs clamping.
template <bool kWhite, bool kOpaqueTint, bool kRow>
[[gnu::noinline]] void SpanTextured(uint32_t* dst, int n, const uint32_t* tex, int tw, int th,
                                    int32_t u, int32_t v, int32_t du, int32_t dv, const Tint& t) {
    const int maxX = tw - 1, maxY = th - 1;
    auto fetch = [&](int32_t uu, int32_t vv) {
        if constexpr (kRow) {
            (void)vv;
            return tex[uu >> 16];
        } else {
            int tx = uu >> 16, ty = vv >> 16;
            tx = tx < 0 ? 0 : (tx > maxX ? maxX : tx);
            ty = ty < 0 ? 0 : (ty > maxY ? maxY : ty);
            return tex[ty * tw + tx];
        }
    };
    auto one = [&](uint32_t s, uint32_t& d) {
        uint32_t a = s >> 24;
        if constexpr (!kOpaqueTint) a = (a * t.a) >> 8;
        if (a == 0) return;
        if constexpr (!kWhite) s = ApplyTint(s, t);
        d = a == 255 ? (s | 0xFF000000u) : Blend(s, d, a);
    };
    int i = 0;
    // Four at a time: runs of solid or clear texels (most of a sprite) decide with one test.
    for (; i + 4 <= n; i += 4, u += 4 * du, v += 4 * dv) {
        uint32_t s0 = fetch(u, v), s1 = fetch(u + du, v + dv), s2 = fetch(u + 2 * du, v + 2 * dv),
                 s3 = fetch(u + 3 * du, v + 3 * dv);
        if constexpr (kOpaqueTint) {
            if (((s0 & s1 & s2 & s3) >> 24) == 255) {
                if constexpr (!kWhite) {
                    s0 = ApplyTint(s0, t) | 0xFF000000u;
                    s1 = ApplyTint(s1, t) | 0xFF000000u;
                    s2 = ApplyTint(s2, t) | 0xFF000000u;
                    s3 = ApplyTint(s3, t) | 0xFF000000u;
                }
                dst[i] = s0;
                dst[i + 1] = s1;
                dst[i + 2] = s2;
                dst[i + 3] = s3;
                continue;
            }
        }
        if (((s0 | s1 | s2 | s3) >> 24) == 0) continue;
        one(s0, dst[i]);
        one(s1, dst[i + 1]);
        one(s2, dst[i + 2]);
        one(s3, dst[i + 3]);
    }
    for (; i < n; ++i, u += du, v += dv) one(fetch(u, v), dst[i]);
}

// An upright row of a picture with no transparent texel, untinted: copies only.
[[gnu::noinline]] void SpanOpaqueRow(uint32_t* dst, int n, const uint32_t* tex, int32_t u,
                                     int32_t du) {
    for (int i = 0; i < n; ++i, u += du) dst[i] = tex[u >> 16] | 0xFF000000u;
}

// A white picture (text, particle discs) tinted by one colour: only the alpha is read.
template <bool kOpaqueTint, bool kRow>
[[gnu::noinline]] void SpanMask(uint32_t* dst, int n, const uint32_t* tex, int tw, int th,
                                int32_t u, int32_t v, int32_t du, int32_t dv, uint32_t color,
                                uint32_t tintA) {
    const int maxX = tw - 1, maxY = th - 1;
    const uint32_t srb = color & 0xFF00FFu, sg = color & 0x00FF00u;
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        uint32_t texel;
        if constexpr (kRow) {
            texel = tex[u >> 16];
        } else {
            int tx = u >> 16, ty = v >> 16;
            tx = tx < 0 ? 0 : (tx > maxX ? maxX : tx);
            ty = ty < 0 ? 0 : (ty > maxY ? maxY : ty);
            texel = tex[ty * tw + tx];
        }
        uint32_t a = texel >> 24;
        if constexpr (!kOpaqueTint) a = (a * tintA) >> 8;
        if (a == 0) continue;
        if (a == 255) {
            dst[i] = 0xFF000000u | color;
            continue;
        }
        uint32_t w = a + (a >> 7), d = dst[i];
        uint32_t rb = ((srb * w + (d & 0xFF00FFu) * (256u - w)) >> 8) & 0xFF00FFu;
        uint32_t g = ((sg * w + (d & 0x00FF00u) * (256u - w)) >> 8) & 0x00FF00u;
        dst[i] = 0xFF000000u | rb | g;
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

// [SECTION] vector spans
// The same loops eight pixels at a time on CPUs with AVX2, picked at run time; every result is
// computed by the same integer formula as the plain loop above, so the pixels are identical.

bool CpuHasAvx2() {
#ifdef WD_RASTER_AVX2
    __builtin_cpu_init();
    return bool(__builtin_cpu_supports("avx2"));
#else
    return false;
#endif
}

std::atomic<bool>& VectorSpansFlag() {
    static std::atomic<bool> on{CpuHasAvx2()};
    return on;
}

#ifdef WD_RASTER_AVX2
#define WD_AVX2 gnu::target("avx2")

[[WD_AVX2]] inline __m256i Set1(uint32_t x) {
    return _mm256_set1_epi32(int(x));
}

// The texels of eight pixels from (u, v) on, stepping (du, dv) per pixel: the plain loop's fetch.
template <bool kRow>
[[WD_AVX2]] inline __m256i Fetch8(const uint32_t* tex, int tw, int th, int32_t u, int32_t v,
                                  int32_t du, __m256i ustep, __m256i vstep) {
    __m256i tx = _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(u), ustep), 16);
    if constexpr (kRow) {
        (void)th, (void)v, (void)vstep;
        int base = u >> 16;
        // Eight pixels a texel or less apart read at most eight neighbouring texels: one load
        // and a permute. Up to two texels apart (pictures are made a little larger than they
        // are drawn), at most sixteen: two of each. Only farther apart does it take a gather.
        if (du <= 65536 && base + 8 <= tw) {
            __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tex + base));
            return _mm256_permutevar8x32_epi32(t, _mm256_sub_epi32(tx, _mm256_set1_epi32(base)));
        }
        if (du <= 2 * 65536 && base + 16 <= tw) {
            auto* p = reinterpret_cast<const __m256i*>(tex + base);
            __m256i k = _mm256_sub_epi32(tx, _mm256_set1_epi32(base));
            // vpermd reads the low three bits of each index.
            __m256i lo = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(p), k);
            __m256i hi = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(p + 1), k);
            return _mm256_blendv_epi8(lo, hi, _mm256_cmpgt_epi32(k, _mm256_set1_epi32(7)));
        }
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(tex), tx, 4);
    } else {
        __m256i ty = _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(v), vstep), 16);
        const __m256i zero = _mm256_setzero_si256();
        tx = _mm256_min_epi32(_mm256_max_epi32(tx, zero), _mm256_set1_epi32(tw - 1));
        ty = _mm256_min_epi32(_mm256_max_epi32(ty, zero), _mm256_set1_epi32(th - 1));
        __m256i idx = _mm256_add_epi32(_mm256_mullo_epi32(ty, _mm256_set1_epi32(tw)), tx);
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(tex), idx, 4);
    }
}

// Blend() on eight pixels, alpha a in 0..255 per lane.
[[WD_AVX2]] inline __m256i Blend8(__m256i s, __m256i d, __m256i a) {
    const __m256i mrb = Set1(0xFF00FFu), mg = Set1(0x00FF00u);
    __m256i w = _mm256_add_epi32(a, _mm256_srli_epi32(a, 7));
    __m256i inv = _mm256_sub_epi32(Set1(256), w);
    __m256i rb = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(s, mrb), w),
                                  _mm256_mullo_epi32(_mm256_and_si256(d, mrb), inv));
    __m256i g = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(s, mg), w),
                                 _mm256_mullo_epi32(_mm256_and_si256(d, mg), inv));
    rb = _mm256_and_si256(_mm256_srli_epi32(rb, 8), mrb);
    g = _mm256_and_si256(_mm256_srli_epi32(g, 8), mg);
    return _mm256_or_si256(_mm256_or_si256(rb, g), Set1(0xFF000000u));
}

// ApplyTint() on eight pixels.
[[WD_AVX2]] inline __m256i Tint8(__m256i s, __m256i tr, __m256i tg, __m256i tb) {
    const __m256i m = Set1(0xFFu);
    __m256i r = _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(s, 16), m), tr);
    __m256i g = _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(s, 8), m), tg);
    __m256i b = _mm256_mullo_epi32(_mm256_and_si256(s, m), tb);
    r = _mm256_slli_epi32(_mm256_srli_epi32(r, 8), 16);
    g = _mm256_slli_epi32(_mm256_srli_epi32(g, 8), 8);
    return _mm256_or_si256(_mm256_or_si256(r, g), _mm256_srli_epi32(b, 8));
}

// SpanTextured (kMask false) or SpanMask (kMask true, `color` in place of the texel's colour).
template <bool kMask, bool kWhite, bool kOpaqueTint, bool kRow>
[[WD_AVX2, gnu::noinline]] void SpanAvx2(uint32_t* dst, int n, const uint32_t* tex, int tw, int th,
                                         int32_t u, int32_t v, int32_t du, int32_t dv,
                                         const Tint& t, uint32_t color) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i ustep = _mm256_mullo_epi32(lane, _mm256_set1_epi32(du));
    const __m256i vstep = _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv));
    const __m256i tr = Set1(t.r), tg = Set1(t.g), tb = Set1(t.b), ta = Set1(t.a);
    const __m256i zero = _mm256_setzero_si256(), full = Set1(255), opaque = Set1(0xFF000000u);
    int i = 0;
    for (; i + 8 <= n; i += 8, u += 8 * du, v += 8 * dv) {
        __m256i s = Fetch8<kRow>(tex, tw, th, u, v, du, ustep, vstep);
        __m256i a = _mm256_srli_epi32(s, 24);
        if constexpr (!kOpaqueTint) a = _mm256_srli_epi32(_mm256_mullo_epi32(a, ta), 8);
        __m256i clear = _mm256_cmpeq_epi32(a, zero);
        if (_mm256_movemask_epi8(clear) == -1) continue;
        if constexpr (kMask)
            s = Set1(color);
        else if constexpr (!kWhite)
            s = Tint8(s, tr, tg, tb);
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, full)) == -1) {
            _mm256_storeu_si256(out, _mm256_or_si256(s, opaque));
            continue;
        }
        __m256i d = _mm256_loadu_si256(out);
        _mm256_storeu_si256(out, _mm256_blendv_epi8(Blend8(s, d, a), d, clear));
    }
    if (i == n) return;
    if constexpr (kMask)
        SpanMask<kOpaqueTint, kRow>(dst + i, n - i, tex, tw, th, u, v, du, dv, color, t.a);
    else
        SpanTextured<kWhite, kOpaqueTint, kRow>(dst + i, n - i, tex, tw, th, u, v, du, dv, t);
}

[[WD_AVX2, gnu::noinline]] void SpanOpaqueRowAvx2(uint32_t* dst, int n, const uint32_t* tex, int tw,
                                                  int32_t u, int32_t du) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i ustep = _mm256_mullo_epi32(lane, _mm256_set1_epi32(du));
    const __m256i opaque = Set1(0xFF000000u);
    int i = 0;
    for (; i + 8 <= n; i += 8, u += 8 * du) {
        __m256i s = Fetch8<true>(tex, tw, 1, u, 0, du, ustep, ustep);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(s, opaque));
    }
    if (i < n) SpanOpaqueRow(dst + i, n - i, tex, u, du);
}

// SpanFlat's blend for 0 < a < 255.
[[WD_AVX2, gnu::noinline]] void SpanFlatAvx2(uint32_t* dst, int n, uint32_t color, uint32_t a) {
    uint32_t w = a + (a >> 7);
    const __m256i srb = Set1((color & 0xFF00FFu) * w), sg = Set1((color & 0x00FF00u) * w);
    const __m256i inv = Set1(256u - w), mrb = Set1(0xFF00FFu), mg = Set1(0x00FF00u);
    const __m256i opaque = Set1(0xFF000000u);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(dst + i);
        __m256i d = _mm256_loadu_si256(p);
        __m256i rb = _mm256_add_epi32(srb, _mm256_mullo_epi32(_mm256_and_si256(d, mrb), inv));
        __m256i g = _mm256_add_epi32(sg, _mm256_mullo_epi32(_mm256_and_si256(d, mg), inv));
        rb = _mm256_and_si256(_mm256_srli_epi32(rb, 8), mrb);
        g = _mm256_and_si256(_mm256_srli_epi32(g, 8), mg);
        _mm256_storeu_si256(p, _mm256_or_si256(_mm256_or_si256(rb, g), opaque));
    }
    if (i < n) SpanFlat(dst + i, n - i, color, a);
}
#endif

// The span loops behind one switch: `vec` picks the vector loops where the CPU has them.
void FlatSpan(bool vec, uint32_t* dst, int n, uint32_t color, uint32_t a) {
#ifdef WD_RASTER_AVX2
    if (vec && a > 0 && a < 255) return SpanFlatAvx2(dst, n, color, a);
#endif
    (void)vec;
    SpanFlat(dst, n, color, a);
}

void OpaqueRowSpan(bool vec, uint32_t* dst, int n, const uint32_t* tex, int tw, int32_t u,
                   int32_t du) {
#ifdef WD_RASTER_AVX2
    if (vec) return SpanOpaqueRowAvx2(dst, n, tex, tw, u, du);
#endif
    (void)vec, (void)tw;
    SpanOpaqueRow(dst, n, tex, u, du);
}

template <bool kMask, bool kWhite, bool kOpaqueTint, bool kRow>
void PictureSpan(bool vec, uint32_t* dst, int n, const uint32_t* tex, int tw, int th, int32_t u,
                 int32_t v, int32_t du, int32_t dv, const Tint& t, uint32_t color) {
#ifdef WD_RASTER_AVX2
    if (vec)
        return SpanAvx2<kMask, kWhite, kOpaqueTint, kRow>(dst, n, tex, tw, th, u, v, du, dv, t,
                                                          color);
#endif
    (void)vec;
    if constexpr (kMask)
        SpanMask<kOpaqueTint, kRow>(dst, n, tex, tw, th, u, v, du, dv, color, t.a);
    else
        SpanTextured<kWhite, kOpaqueTint, kRow>(dst, n, tex, tw, th, u, v, du, dv, t);
}

inline bool Above(const Vertex* a, const Vertex* b) {
    return a->y < b->y || (a->y == b->y && a->x < b->x);
}

// True when the four corners form a parallelogram in position and texture: one affine mapping
// then covers the whole quad, which is drawn as one polygon instead of two triangles.
bool IsParallelogram(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    auto close = [](float x, float y, float eps) { return std::fabs(x - y) <= eps; };
    auto rgba = [](const Vertex& v) {
        uint32_t k;
        std::memcpy(&k, &v.r, 4);
        return k;
    };
    uint32_t ca = rgba(a);
    return close(a.x + c.x, b.x + d.x, 0.01f) && close(a.y + c.y, b.y + d.y, 0.01f) &&
           close(a.u + c.u, b.u + d.u, 1e-5f) && close(a.v + c.v, b.v + d.v, 1e-5f) &&
           rgba(b) == ca && rgba(c) == ca && rgba(d) == ca;
}

}  // namespace

// [SECTION] backend

/// A convex polygon set up for drawing: its rows, edges, colour and texture mapping.
struct RasterBackend::Poly {
    struct Edge {
        float y0, y1, x0, slope;
    } edges[4];
    int ne = 0;
    int y0 = 0, y1 = 0;  ///< rows [y0, y1), clipped
    const Tex* tex = nullptr;
    float x0 = 0, y0f = 0;  ///< the corner the texture mapping starts from
    float u0 = 0, vv0 = 0, dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
    int32_t du = 0, dv = 0;  ///< texel step per pixel, 16.16
    Tint tint{};
    uint32_t flat = 0, ca = 0;
    int clipX0 = 0, clipX1 = 0;
    bool uprightRect = false;
    int rx0 = 0, rx1 = 0;
    bool writesOver = false;  ///< every pixel it covers ends up opaque, whatever was under
};
/// What a polygon paints on one row: pixels [x, x + n) and the texel position of the first.
struct RasterBackend::RowSpan {
    int x = 0, n = 0;
    int32_t u = 0, v = 0;
    const uint32_t* tp = nullptr;  ///< the texture, or the texel row when upright
    bool upright = false;
};
/// A clear or a polygon kept for EndFrame.
struct RasterBackend::Op {
    Poly poly;
    SpriteImageRef keep;  ///< the polygon's picture stays alive until it is drawn
    bool clear = false;
    RectI rect;
    uint32_t value = 0;
};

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
    ops_.clear();
}

void RasterBackend::EndFrame() {
    FlushClear();
    RunOps();
    if (locked_) SDL_UnlockSurface(target_);
    locked_ = false;
    RenderBackend::EndFrame();
}

void RasterBackend::Clear(Color c) {
    if (!target_) return;
    if (!pixels_) pixels_ = static_cast<uint32_t*>(target_->pixels);
    uint32_t v = 0xFF000000u | (uint32_t(ColorByte(c.r)) << 16) | (uint32_t(ColorByte(c.g)) << 8) |
                 uint32_t(ColorByte(c.b));
    if (deferred_) {
        if (clip_.Empty()) return;
        Op op;
        op.clear = true;
        op.rect = clip_;
        op.value = v;
        ops_.push_back(std::move(op));
        return;
    }
    if (clip_.x == 0 && clip_.y == 0 && clip_.w == w_ && clip_.h == h_) {
        clearPending_ = true;
        clearValue_ = v;
        return;
    }
    FlushClear();
    for (int y = clip_.y; y < clip_.y + clip_.h; ++y)
        std::fill(pixels_ + y * pitch_ + clip_.x, pixels_ + y * pitch_ + clip_.x + clip_.w, v);
}

void RasterBackend::ClearRows(int from, int to) {
    for (int y = from; y < to; ++y)
        std::fill(pixels_ + y * pitch_, pixels_ + y * pitch_ + w_, clearValue_);
}

void RasterBackend::FlushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    if (!pixels_) pixels_ = static_cast<uint32_t*>(target_->pixels);
    ClearRows(0, h_);
}

bool RasterBackend::UseVectorSpans(bool on) {
    on = on && CpuHasAvx2();
    VectorSpansFlag().store(on);
    return on;
}

bool RasterBackend::VectorSpans() {
    return VectorSpansFlag().load();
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
    SDL_Surface* src = s;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        src = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!src) return false;
    }
    SpriteImageRef t = ImageFromSurface(*src);
    if (src != s) SDL_FreeSurface(src);
    return UploadImage(t, slot);
}

bool RasterBackend::UploadImage(const SpriteImageRef& image, uint32_t slot) {
    if (!image || image->argb.size() != size_t(image->w) * size_t(image->h) ||
        image->rowFirst.size() != size_t(image->h))
        return false;
    if (slot >= textures_.size()) textures_.resize(slot + 1);
    textures_[slot] = image;
    return true;
}

void RasterBackend::Release(uint32_t slot) {
    if (slot < textures_.size()) textures_[slot].reset();
}

void RasterBackend::DrawTriangles(TextureId texture, const Vertex* v, int vertexCount,
                                  const int* idx, int indexCount) {
    if (!target_ || clip_.Empty()) return;
    if (!pixels_) pixels_ = static_cast<uint32_t*>(target_->pixels);
    const SpriteImageRef* ref = nullptr;
    const Tex* tex = nullptr;
    if (texture) {
        if (!IsValid(texture) || texture.index >= textures_.size()) return;
        ref = &textures_[texture.index];
        tex = ref->get();
        if (!tex || tex->argb.empty()) return;
        MarkUsed(texture);
    }
    ++stats_.drawCalls;
    auto valid = [&](int k) { return k >= 0 && k < vertexCount; };
    if (clearPending_) {
        // Only a polygon that overwrites every pixel it covers may take the clear's place.
        bool covers = tex && tex->opaque && clip_.x == 0 && clip_.y == 0 && clip_.w == w_ &&
                      clip_.h == h_ && indexCount >= 3;
        for (int k = 0; covers && k < std::min(indexCount, 6); ++k) {
            if (!valid(idx[k])) {
                covers = false;
                break;
            }
            const Vertex& c = v[idx[k]];
            covers = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
        }
        if (!covers) FlushClear();
    }
    for (int i = 0; i + 2 < indexCount;) {
        int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (!valid(a) || !valid(b) || !valid(c)) {
            i += 3;
            continue;
        }
        // The quads every sprite, label and particle submits: (a b c) (a c d).
        // Only the first polygon was looked at for taking the clear's place.
        if (clearPending_ && i > 0) FlushClear();
        clearAround_ = clearPending_;
        if (i + 5 < indexCount && idx[i + 3] == a && idx[i + 4] == c && valid(idx[i + 5]) &&
            IsParallelogram(v[a], v[b], v[c], v[idx[i + 5]])) {
            const Vertex* quad[4] = {&v[a], &v[b], &v[c], &v[idx[i + 5]]};
            Polygon(quad, 4, tex, ref);
            stats_.triangles += 2;
            i += 6;
            continue;
        }
        const Vertex* tri[3] = {&v[a], &v[b], &v[c]};
        Polygon(tri, 3, tex, ref);
        ++stats_.triangles;
        i += 3;
    }
    // Nothing took the clear's place (no valid or no visible polygon): clear now.
    clearAround_ = false;
    FlushClear();
}

void RasterBackend::Polygon(const Vertex* const* p, int n, const Tex* tex,
                            const SpriteImageRef* ref) {
    Poly poly;
    if (!Setup(p, n, tex, poly)) {
        clearAround_ = false;
        return;
    }
    if (!deferred_) {
        Draw(poly, -1);
        return;
    }
    Op op;
    op.poly = poly;
    if (ref) op.keep = *ref;
    ops_.push_back(std::move(op));
}

bool RasterBackend::Setup(const Vertex* const* p, int n, const Tex* tex, Poly& out) const {
    // Edges with their top end first and a precomputed slope: no division per scanline, and an
    // edge shared with a neighbour gives the neighbour the very same x on every row.
    Poly& P = out;
    P.ne = 0;
    float ymin = p[0]->y, ymax = p[0]->y;
    for (int k = 0; k < n; ++k) {
        const Vertex* a = p[k];
        const Vertex* b = p[(k + 1) % n];
        if (Above(b, a)) std::swap(a, b);
        ymin = std::min(ymin, a->y);
        ymax = std::max(ymax, b->y);
        if (a->y == b->y) continue;  // horizontal: covers no scanline centre
        P.edges[P.ne++] = {a->y, b->y, a->x, (b->x - a->x) / (b->y - a->y)};
    }
    P.y0 = std::max(clip_.y, int(std::ceil(ymin - 0.5f)));
    P.y1 = std::min(clip_.y + clip_.h, int(std::ceil(ymax - 0.5f)));
    if (P.y0 >= P.y1 || P.ne < 2) return false;

    const Vertex& v0 = *p[0];
    const Vertex* pv1 = p[1];
    const Vertex* pv2 = p[2];
    float d1x = pv1->x - v0.x, d1y = pv1->y - v0.y, d2x = pv2->x - v0.x, d2y = pv2->y - v0.y;
    float det = d1x * d2y - d2x * d1y;
    if (std::fabs(det) < 1e-6f && n == 4) {
        pv1 = p[2];
        pv2 = p[3];
        d1x = pv1->x - v0.x, d1y = pv1->y - v0.y, d2x = pv2->x - v0.x, d2y = pv2->y - v0.y;
        det = d1x * d2y - d2x * d1y;
    }
    if (std::fabs(det) < 1e-6f) return false;
    const Vertex &v1 = *pv1, &v2 = *pv2;

    // One colour per polygon: the quads (checked above) carry the same colour on every corner;
    // a triangle takes the mean of its corners.
    uint32_t cr = p[0]->r, cg = p[0]->g, cb = p[0]->b, ca = p[0]->a;
    if (n == 3) {
        cr = (uint32_t(p[0]->r) + p[1]->r + p[2]->r + 1) / 3;
        cg = (uint32_t(p[0]->g) + p[1]->g + p[2]->g + 1) / 3;
        cb = (uint32_t(p[0]->b) + p[1]->b + p[2]->b + 1) / 3;
        ca = (uint32_t(p[0]->a) + p[1]->a + p[2]->a + 1) / 3;
    }
    if (ca == 0) return false;

    P.tex = tex;
    P.dudx = P.dudy = P.dvdx = P.dvdy = P.u0 = P.vv0 = 0;
    P.x0 = v0.x;
    P.y0f = v0.y;
    P.tint = {cr + 1, cg + 1, cb + 1, ca + 1, cr == 255 && cg == 255 && cb == 255, ca == 255};
    if (tex) {
        float inv = 1.0f / det;
        float su = float(tex->w), sv = float(tex->h);
        P.u0 = v0.u * su;
        P.vv0 = v0.v * sv;
        float du1 = v1.u * su - P.u0, du2 = v2.u * su - P.u0;
        float dv1 = v1.v * sv - P.vv0, dv2 = v2.v * sv - P.vv0;
        P.dudx = (du1 * d2y - du2 * d1y) * inv;
        P.dudy = (du2 * d1x - du1 * d2x) * inv;
        P.dvdx = (dv1 * d2y - dv2 * d1y) * inv;
        P.dvdy = (dv2 * d1x - dv1 * d2x) * inv;
    }
    P.flat = (cr << 16) | (cg << 8) | cb;
    P.ca = ca;
    P.clipX0 = clip_.x;
    P.clipX1 = clip_.x + clip_.w;
    P.du = int32_t(P.dudx * 65536.0f);
    P.dv = int32_t(P.dvdx * 65536.0f);
    P.writesOver = ca == 255 && (!tex || tex->opaque);

    // Upright rectangles (interface pictures, text, particles, unrotated sprites) have the same
    // span on every row: skip the edge walk.
    P.uprightRect = n == 4 && P.ne == 2 && P.edges[0].slope == 0 && P.edges[1].slope == 0;
    P.rx0 = P.rx1 = 0;
    if (P.uprightRect) {
        float xl = std::min(P.edges[0].x0, P.edges[1].x0);
        float xr = std::max(P.edges[0].x0, P.edges[1].x0);
        P.rx0 = std::max(P.clipX0, int(std::ceil(xl - 0.5f)));
        P.rx1 = std::min(P.clipX1, int(std::ceil(xr - 0.5f)));
        if (P.rx0 >= P.rx1) return false;
    }
    return true;
}

// One function for drawing and for finding hidden rows, so both see the very same span.
[[gnu::noinline]] bool RasterBackend::Row(const Poly& P, int y, RowSpan& r) const {
    float yc = float(y) + 0.5f;
    int x0 = P.rx0, x1 = P.rx1;
    if (!P.uprightRect) {
        float xl = 1e30f, xr = -1e30f;
        for (int k = 0; k < P.ne; ++k) {
            const auto& e = P.edges[k];
            if (yc < e.y0 || yc >= e.y1) continue;
            float x = e.x0 + (yc - e.y0) * e.slope;
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (xl >= xr) return false;
        x0 = std::max(P.clipX0, int(std::ceil(xl - 0.5f)));
        x1 = std::min(P.clipX1, int(std::ceil(xr - 0.5f)));
        if (x0 >= x1) return false;
    }
    r.x = x0;
    r.n = x1 - x0;
    r.upright = false;
    const Tex* tex = P.tex;
    if (!tex) return true;
    float xc = float(x0) + 0.5f - P.x0, ycc = yc - P.y0f;
    r.u = int32_t((P.u0 + P.dudx * xc + P.dudy * ycc) * 65536.0f);
    r.v = int32_t((P.vv0 + P.dvdx * xc + P.dvdy * ycc) * 65536.0f);
    r.tp = tex->argb.data();
    if (P.dv == 0 && P.du > 0) {
        // An unrotated row of the picture: skip its clear margins (round sprites' corners,
        // the space around glyphs) without fetching them.
        const int32_t du = P.du;
        int ty = std::clamp(r.v >> 16, 0, tex->h - 1);
        int64_t c0 = int64_t(tex->rowFirst[size_t(ty)]) << 16,
                c1 = int64_t(tex->rowLast[size_t(ty)]) << 16;
        if (c1 <= c0) return false;
        int64_t lo = c0 > r.u ? (c0 - r.u + du - 1) / du : 0;
        int64_t hi = c1 > r.u ? (c1 - r.u + du - 1) / du : 0;
        lo = std::min<int64_t>(lo, r.n);
        hi = std::min<int64_t>(hi, r.n);
        if (lo >= hi) return false;
        r.x += int(lo);
        r.u += int32_t(lo) * du;
        r.n = int(hi - lo);
        r.tp += size_t(ty) * size_t(tex->w);
        r.upright = true;
    }
    return true;
}

void RasterBackend::Draw(const Poly& P, int op) {
    const Tex* tex = P.tex;
    const Tint& tint = P.tint;
    const int32_t du = P.du, dv = P.dv;
    // Taking the place of a pending clear: each row is cleared around what this polygon paints.
    const bool around = clearAround_ && tex && tint.white && tint.opaque;
    if (around) clearPending_ = false;
    clearAround_ = false;
    int clearedTo = 0;
    const bool vec = VectorSpansFlag().load(std::memory_order_relaxed);
    for (int y = P.y0; y < P.y1; ++y) {
        if (op >= 0 && coveredBy_[size_t(y)] > op) {
            ++stats_.rowsHidden;
            continue;
        }
        RowSpan r;
        if (!Row(P, y, r)) continue;
        uint32_t* row = pixels_ + y * pitch_ + r.x;
        const int n = r.n;
        if (!tex) {
            FlatSpan(vec, row, n, P.flat, P.ca);
            continue;
        }
        if (around) {
            ClearRows(clearedTo, y);
            clearedTo = y + 1;
            uint32_t* line = pixels_ + y * pitch_;
            std::fill(line, row, clearValue_);
            std::fill(row + n, line + w_, clearValue_);
        }
        const bool upright = r.upright;
        const uint32_t* tp = r.tp;
        if (upright && tex->opaque && tint.white && tint.opaque) {
            OpaqueRowSpan(vec, row, n, tp, tex->w, r.u, du);
            continue;
        }
        const int tw = tex->w, th = tex->h;
        const int32_t u = r.u, v = r.v;
        auto span = [&](auto mask, auto white, auto opaque) {
            constexpr bool kM = decltype(mask)::value, kW = decltype(white)::value,
                           kO = decltype(opaque)::value;
            if (upright)
                PictureSpan<kM, kW, kO, true>(vec, row, n, tp, tw, th, u, v, du, dv, tint, P.flat);
            else
                PictureSpan<kM, kW, kO, false>(vec, row, n, tp, tw, th, u, v, du, dv, tint, P.flat);
        };
        using T = std::true_type;
        using F = std::false_type;
        if (tex->mask && !tint.white) {
            if (tint.opaque)
                span(T{}, F{}, T{});
            else
                span(T{}, F{}, F{});
        } else if (tint.white && tint.opaque) {
            span(F{}, T{}, T{});
        } else if (tint.white) {
            span(F{}, T{}, F{});
        } else if (tint.opaque) {
            span(F{}, F{}, T{});
        } else {
            span(F{}, F{}, F{});
        }
    }
    if (around) ClearRows(clearedTo, h_);
}

void RasterBackend::SetDeferred(bool on) {
    if (deferred_ && !on) RunOps();
    if (on && !deferred_) FlushClear();
    deferred_ = on;
}

void RasterBackend::RunOps() {
    if (ops_.empty()) return;
    // From the last draw back: the last one that paints a whole row over, whatever is under it.
    // Every draw before it may leave that row alone.
    coveredBy_.assign(size_t(h_), -1);
    for (int i = int(ops_.size()) - 1; i >= 0; --i) {
        const Op& op = ops_[size_t(i)];
        if (op.clear) {
            if (op.rect.x != 0 || op.rect.w != w_) continue;
            for (int y = op.rect.y; y < op.rect.y + op.rect.h; ++y)
                if (coveredBy_[size_t(y)] < 0) coveredBy_[size_t(y)] = i;
            continue;
        }
        if (!op.poly.writesOver) continue;
        for (int y = op.poly.y0; y < op.poly.y1; ++y) {
            RowSpan r;
            if (coveredBy_[size_t(y)] < 0 && Row(op.poly, y, r) && r.x == 0 && r.n == w_)
                coveredBy_[size_t(y)] = i;
        }
    }
    for (size_t i = 0; i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        if (!op.clear) {
            Draw(op.poly, int(i));
            continue;
        }
        for (int y = op.rect.y; y < op.rect.y + op.rect.h; ++y) {
            if (coveredBy_[size_t(y)] > int(i)) {
                ++stats_.rowsHidden;
                continue;
            }
            uint32_t* line = pixels_ + y * pitch_ + op.rect.x;
            std::fill(line, line + op.rect.w, op.value);
        }
    }
    ops_.clear();
}

}  // namespace eng
