/*
 * Draws through an SDL_Renderer that the caller owns. Upload stores textures by slot,
 * DrawTriangles looks them up by handle index, and Release empties the slot. The SDL renderer must
 * outlive this object, whose destructor still destroys textures, while a null renderer turns
 * drawing into a no-op.
 */
#include "engine/render/SdlBackend.h"

#include <SDL2/SDL.h>

#include <cstddef>

#include "engine/core/Log.h"

namespace eng {

// DrawTriangles casts the vertex array straight to SDL_Vertex, so size and field offsets have to
// agree; a change to Vertex that breaks this stops the build.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord),
              "Vertex must match SDL_Vertex");

SdlBackend::SdlBackend(SDL_Renderer* renderer, bool present)
    : renderer_(renderer), present_(present) {
    // Slot 0 stays null because index 0 means "no texture".
    textures_.resize(1, nullptr);
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w_, &h_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

SdlBackend::~SdlBackend() {
    // Done here rather than left to the base destructor, where virtual calls no longer reach this
    // class and textures_ is already gone.
    ReleaseAll();
}

int SdlBackend::Width() const {
    return w_;
}
int SdlBackend::Height() const {
    return h_;
}

void SdlBackend::BeginFrame() {
    RenderBackend::BeginFrame();
    // Asked again every frame, so a resized output is picked up.
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w_, &h_);
}

void SdlBackend::Clear(Color c) {
    if (!renderer_) return;
    // The colour's own alpha is ignored; the fill is opaque.
    SDL_SetRenderDrawColor(renderer_, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlBackend::SetClip(const RectI* clip) {
    if (!renderer_) return;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlBackend::DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    if (!renderer_) return;
    SDL_Texture* tex = nullptr;
    if (texture) {
        // A stale handle draws nothing, rather than whatever texture now sits in its slot. The
        // "none" handle skips this and draws plain vertex colours.
        if (!IsValid(texture) || texture.index >= textures_.size()) return;
        tex = textures_[texture.index];
        if (!tex) return;
        MarkUsed(texture);
    }
    ++stats_.drawCalls;
    stats_.triangles += indexCount / 3;
    SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                       indices, indexCount);
}

void SdlBackend::EndFrame() {
    if (renderer_ && present_) SDL_RenderPresent(renderer_);
    // SDL batches draw commands; without a present, the flush is what gets them into the target
    // before its pixels are read.
    if (renderer_ && !present_) SDL_RenderFlush(renderer_);
    RenderBackend::EndFrame();
}

// Slots can arrive beyond the end: slot 5 with one entry grows the table to six. SDL copies the
// pixels, so the surface stays the caller's.
bool SdlBackend::Upload(SDL_Surface* surface, uint32_t slot) {
    if (!renderer_) return false;
    if (slot >= textures_.size()) textures_.resize(slot + 1, nullptr);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        log::Error(Str("render: cannot create a texture: ", SDL_GetError()));
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_[slot] = t;
    return true;
}

void SdlBackend::Release(uint32_t slot) {
    if (slot < textures_.size() && textures_[slot]) {
        SDL_DestroyTexture(textures_[slot]);
        // Nulled so that a second release does nothing and DrawTriangles skips the slot; the table
        // does not shrink, so other slots keep their index.
        textures_[slot] = nullptr;
    }
}

}  // namespace eng
