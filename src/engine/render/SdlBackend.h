// Backend on an SDL_Renderer: GPU renderers in windows, or SDL's own software renderer. Every
// quad goes through SDL_RenderGeometry, so rotation and tint cost nothing extra on a GPU.
#pragma once

#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlBackend final : public RenderBackend {
  public:
    /// Uses `renderer` (not owned). `present` makes EndFrame call SDL_RenderPresent.
    SdlBackend(SDL_Renderer* renderer, bool present);
    ~SdlBackend() override;

    int Width() const override;
    int Height() const override;
    void BeginFrame() override;
    void Clear(Color c) override;
    void SetClip(const RectI* clip) override;
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void EndFrame() override;

    SDL_Renderer* Renderer() const { return renderer_; }

  protected:
    bool Upload(SDL_Surface* surface, uint32_t slot) override;
    void Release(uint32_t slot) override;

  private:
    SDL_Renderer* renderer_;
    bool present_;
    int w_ = 0, h_ = 0;
    std::vector<SDL_Texture*> textures_;
};

}  // namespace eng
