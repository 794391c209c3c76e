// The real game scene (Scenes/Game, or the loading scene that brings it in) on the engine's test
// clock with a fresh in-memory profile and silent audio, and a finger that taps interface
// buttons where they are drawn on a 1280 x 720 screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphic.h"
#include "engine/render/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/InputRouter.h"
#include "game/GameRuntime.h"
#include "menus/BtnLevel.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"
#include "run/GamePlayCTL.h"

namespace shell_test {

constexpr double kFrame = 1.0 / 60.0;

class ShellScene : public ::testing::Test {
  protected:
    explicit ShellScene(const char* screen = "Game") { Boot(screen, ""); }
    /// For fixtures that boot themselves.
    struct Unbooted {};
    explicit ShellScene(Unbooted) {}
    /// Starts the program (again): `profileDir` empty keeps the profile in memory.
    void Boot(const char* screen, const std::string& profileDir) {
        eng::input::ResetRouter();
        runtime.reset();
        RuntimeOptions ro;
        ro.memoryProfile = profileDir.empty();
        ro.profileDir = profileDir;
        ro.audio = eng::AudioBackend::Null;
        ro.seed = 3;
        ro.logFile = false;
        runtime = std::make_unique<GameRuntime>(ro);
        eng::screen::SetSize(1280, 720);
        scene = eng::LoadScreen(engine(), screen);
        Frames(1);
        if (std::string(screen) == "Game") CloseDailyGift();
    }
    ~ShellScene() override {
        eng::input::ResetRouter();
        runtime.reset();
    }

    eng::Engine& engine() { return runtime->engine(); }
    /// A first launch opens on the daily gift: the player closes it.
    /// (A restart on the same day shows none.)
    void CloseDailyGift() {
        Frames(30);  // its entrance
        if (Shown("UI/PnlDaiLyBonus")) Tap("UI/PnlDaiLyBonus/Body/BtnClose");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().StepFrame(kFrame);
    }
    eng::Node* At(const std::string& path) const {
        eng::Node* n = scene ? scene->Find(path) : nullptr;
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
    bool Shown(const std::string& path) const {
        eng::Node* n = scene ? scene->Find(path) : nullptr;
        return n && n->ActiveInHierarchy();
    }
    /// Where the node's picture is drawn, in screen pixels.
    static eng::Vec2 ScreenPoint(eng::Node* n) {
        eng::Rect2 rect{};
        for (eng::Graphic* g : n->GetComponents<eng::Graphic>())
            if (g->raycastTarget && g->LocalRect(rect)) break;
        eng::Vec2 c = rect.Center();
        for (eng::Camera* cam : eng::Camera::AllInDrawOrder())
            if (cam->IsInterface())
                return cam->WorldToScreenPoint(n->TransformPoint({c.x, c.y, 0}));
        ADD_FAILURE() << "no interface camera";
        return {};
    }
    /// Touches the button at `path` where it is drawn (the router decides what it hits), holds
    /// it `holdFrames` frames, and lets go there.
    void Tap(const std::string& path, int holdFrames = 1) {
        eng::Node* n = At(path);
        if (!n) return;
        ASSERT_TRUE(n->ActiveInHierarchy()) << path << " is not shown";
        eng::Vec2 p = ScreenPoint(n);
        eng::Node* hit = eng::input::InterfaceHit(p);
        ASSERT_TRUE(hit && (hit == n || hit->IsChildOf(n)))
            << path << " is covered by "
            << (hit ? hit->Parent()->Name() + "/" + hit->Name() : std::string("nothing"));
        eng::input::FeedPointer({eng::input::PointerPhase::Down, p});
        Frames(holdFrames);
        eng::input::FeedPointer({eng::input::PointerPhase::Up, p});
        Frames(1);
    }

    /// On the level select: waits for the map entries to pop in, opens map `id`'s entry and
    /// presses its start button.
    void StartMap(int id) {
        const std::string entry = "UI/PnlSelectStage/Content/GridLevel/Map" + std::to_string(id);
        Frames(45);
        eng::Node* n = At(entry);
        BtnLevel* btn = n ? n->GetComponent<BtnLevel>() : nullptr;
        ASSERT_TRUE(btn) << entry;
        if (!btn->IsOpen()) Tap(entry);  // an entry stays open when the player comes back
        Frames(20);
        Tap(entry + "/StartMap/BtnStart");
    }

    std::unique_ptr<GameRuntime> runtime;
    eng::Node* scene = nullptr;
};

}  // namespace shell_test
