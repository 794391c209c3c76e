// Shared set-up of the interface tests: an engine, a 1280 x 720 screen, an interface camera
// (1920 x 1080 reference, so one interface unit is 2/3 of a pixel) and a world camera, plus
// helpers that build widgets and feed the pointer in interface units.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/UiModule.h"

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::RegisterUiComponents();
        eng::screen::SetSize(1280, 720);
        eng::input::ResetRouter();
        eng::input::SetWorldPicker({});
        eng::Node* cam = engine.CreateNode("UICamera");
        cam->SetLocalPosition({0, 0, -10});
        uiCamera = cam->AddComponent<eng::Camera>();
        uiCamera->referenceResolution = {1920, 1080};
        uiCamera->cullingMask = eng::LayerMask::Of({5});
        uiCamera->depth = 1;
        eng::Node* world = engine.CreateNode("MainCamera");
        world->SetLocalPosition({0, 0, -10});
        worldCamera = world->AddComponent<eng::Camera>();
        worldCamera->orthographicSize = 5;
        worldCamera->cullingMask.bits = ~(1u << 5);
        ui = engine.CreateNode("UI");
        ui->SetLayer(5);
    }
    void TearDown() override {
        eng::input::ResetRouter();
        eng::input::SetWorldPicker({});
    }

    /// A node under `parent` (the interface root by default) with a picture of this size.
    eng::Node* Widget(const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                      eng::Node* parent = nullptr) {
        eng::Node* n = engine.CreateNode(name, parent ? parent : ui);
        n->SetLocalPosition({pos.x, pos.y, 0});
        n->AddComponent<eng::Image>()->size = size;
        return n;
    }
    static eng::Vec2 Screen(eng::Vec2 uiPoint) {
        return {640 + uiPoint.x * 2.0f / 3.0f, 360 - uiPoint.y * 2.0f / 3.0f};
    }
    static void Pointer(eng::input::PointerPhase phase, eng::Vec2 uiPoint) {
        eng::input::FeedPointer({phase, Screen(uiPoint)});
    }
    static void Down(eng::Vec2 p) { Pointer(eng::input::PointerPhase::Down, p); }
    static void Move(eng::Vec2 p) { Pointer(eng::input::PointerPhase::Move, p); }
    static void Up(eng::Vec2 p) { Pointer(eng::input::PointerPhase::Up, p); }
    static void Tap(eng::Vec2 p) {
        Down(p);
        Up(p);
    }
    void Frame(double seconds = 1.0 / 60.0) { engine.StepFrame(seconds); }

    eng::Engine engine;
    eng::Camera* uiCamera = nullptr;
    eng::Camera* worldCamera = nullptr;
    eng::Node* ui = nullptr;
};
