// Shared set-up of the render tests: an engine and a small off-screen picture drawn by our
// rasteriser, with an interface camera whose units are exactly pixels (200 x 200 reference on a
// 200 x 200 surface, origin at the centre, y up).
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "Picture.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiModule.h"

class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kSize = 200;

    void SetUp() override {
        eng::RegisterUiComponents();
        surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        backend = std::make_unique<eng::RasterBackend>(surface);
        renderer = std::make_unique<eng::Renderer>(*backend);
        eng::screen::SetSize(kSize, kSize);
    }
    void TearDown() override {
        renderer.reset();
        backend.reset();
        SDL_FreeSurface(surface);
    }
    /// An interface camera drawing `layers`, clearing to black when it comes first.
    eng::Camera* PixelCamera(eng::LayerMask layers = eng::LayerMask::Of({5}), float depth = 0) {
        eng::Node* n = engine.CreateNode("PixelCamera");
        n->SetLocalPosition({0, 0, -10});
        auto* c = n->AddComponent<eng::Camera>();
        c->referenceResolution = {float(kSize), float(kSize)};
        c->cullingMask = layers;
        c->depth = depth;
        c->backgroundColor = eng::Color::Black();
        return c;
    }
    void Draw() {
        renderer->Render(engine.Root());
        pic.FromSurface(surface);
    }
    /// Colour at interface point (x, y): origin at the centre, y up.
    testpic::Rgb At(float x, float y) const {
        return pic.At(int(kSize / 2 + x), int(kSize / 2 - y));
    }

    eng::Engine engine;
    SDL_Surface* surface = nullptr;
    std::unique_ptr<eng::RasterBackend> backend;
    std::unique_ptr<eng::Renderer> renderer;
    testpic::Picture pic;
};
