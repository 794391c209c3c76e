// The launch gauge, the set-up side of a run (map copy, poses, replay), the camera follow, the
// backdrop and the menu music.
#include <cmath>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/ui/Image.h"
#include "run/RunScene.h"

namespace run_test {

using LaunchTest = RunScene;

TEST_F(LaunchTest, GaugeBlendsScaleAndColourWithItsClampedFill) {
    eng::Image* picture = bar->_BarSprite.get();
    const eng::Color lo = bar->_MinColor, hi = bar->_MaxColor;
    EXPECT_EQ(lo, eng::Color(75 / 255.0f, 150 / 255.0f, 75 / 255.0f, 1));
    EXPECT_EQ(hi, eng::Color(200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1));
    struct Case {
        float set, fill, scale;
    };
    // -3 and 7 lie outside the range and must look exactly like 0 and 1.
    for (Case c : {Case{0, 0, 1}, Case{1, 1, 1.25f}, Case{0.5f, 0.5f, 1.125f}, Case{-3, 0, 1},
                   Case{7, 1, 1.25f}}) {
        SCOPED_TRACE(c.set);
        bar->Value(c.set);
        EXPECT_FLOAT_EQ(bar->Value(), c.fill);
        EXPECT_FLOAT_EQ(picture->node()->LocalScale().x, c.scale);
        EXPECT_FLOAT_EQ(picture->node()->LocalScale().y, c.scale);
        eng::Color want = eng::Color::Lerp(lo, hi, c.fill);
        EXPECT_FLOAT_EQ(picture->color.r, want.r);
        EXPECT_FLOAT_EQ(picture->color.g, want.g);
        EXPECT_FLOAT_EQ(picture->color.b, want.b);
    }
}

TEST_F(LaunchTest, HeldGaugeFillsInTwentyFiveStepsAndTurnsBack) {
    OpenMap();
    run->ClickForce();
    EXPECT_FALSE(Shown("UI/Left"));
    // One frame moves the gauge by one step of 0.04, so a full sweep takes 25 frames, about 0.42
    // s.
    for (int step = 1; step <= 24; ++step) {
        Frames(1);
        ASSERT_NEAR(bar->Value(), 0.04f * step, 1e-5f) << step;
    }
    EXPECT_LT(bar->Value(), 1.0f);
    Frames(1);
    EXPECT_EQ(bar->Value(), 1.0f) << "25 steps of 0.04 reach exactly full";
    // Reaching full turns the sign of the step, which makes the following frames count down.
    EXPECT_FLOAT_EQ(bar->_amount, -0.04f);
    Frames(5);
    // Five steps down from full: 1 - 5 * 0.04 = 0.8.
    EXPECT_NEAR(bar->Value(), 0.8f, 1e-5f) << "held on, the gauge comes back down";
}

TEST_F(LaunchTest, ReleaseLaunchesWithTheFillAndALaterPressDoesNothing) {
    OpenMap();
    StickMan* man = run->_StickManCurrent.get();
    ASSERT_NE(man, nullptr);
    // An empty word would let the caption checks pass on a label that was never filled.
    ASSERT_FALSE(Word("Start").empty());
    EXPECT_EQ(LabelAt("UI/Gauge/Caption")->text, Word("Start"));
    run->ClickForce();
    Frames(12);  // 0.2 s held
    run->UnClick();
    float fill = bar->Value();
    // Rounding to the nearest step hides the float error of the summed 0.04s. Either 12 or 13
    // steps is accepted for the 12 held frames.
    int steps = int(std::lround(fill / 0.04f));
    EXPECT_TRUE(steps == 12 || steps == 13) << fill;
    EXPECT_TRUE(run->_isClick);
    EXPECT_TRUE(run->_IsStartGame);
    EXPECT_TRUE(man->_IsStart) << "the character got the launch";
    EXPECT_EQ(LabelAt("UI/Gauge/Caption")->text, Word("Reset"));
    EXPECT_FALSE(Shown("UI/Gauge/Hint"));
    EXPECT_FALSE(Shown("UI/Eject")) << "no vehicle, no eject button";

    run->ClickForce();
    Frames(10);
    EXPECT_EQ(bar->Value(), fill) << "a press after the launch does not sweep";
}

TEST_F(LaunchTest, ReleaseAfterTheLaunchResetsTheRunThroughTheInterstitial) {
    OpenMap();
    run->ClickForce();
    Frames(10);
    run->UnClick();
    Frames(30);
    run->AddScore(250, ScoreEnum::Regular);
    StickMan* launched = run->_StickManCurrent.get();
    // The open pause panel serves as a probe: it closes only if the code that runs at the
    // interstitial's close has run.
    menu->_PnlPause->SetActive(true);

    // No frame runs between this release and the checks, so the whole reset must happen inside the
    // call.
    run->UnClick();
    EXPECT_FALSE(menu->_PnlPause->ActiveSelf()) << "the interstitial's close ran";
    EXPECT_FALSE(run->_isClick);
    EXPECT_FALSE(run->_IsStartGame);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(LabelAt("UI/Gauge/Caption")->text, Word("Start"));
    EXPECT_TRUE(Shown("UI/Gauge/Hint"));
    EXPECT_TRUE(Shown("UI/Left"));
    EXPECT_TRUE(Shown("UI/Start"));
    EXPECT_EQ(run->Score, 0);
    EXPECT_EQ(LabelAt("UI/Score")->text, Word("Score") + ": 0");
    ASSERT_TRUE(run->_StickManCurrent);
    // The old pointer is only compared, not followed, since its character has been replaced.
    EXPECT_NE(run->_StickManCurrent.get(), launched) << "a fresh character";
    EXPECT_FALSE(run->_StickManCurrent->_IsStart);
}

TEST_F(LaunchTest, OpeningAMapStartsWithoutVehicleInTheStandingPose) {
    // Set before OpenMap, so a reset of the index anywhere in StartGame or the map build would
    // show.
    run->numPose = 2;
    OpenMap();
    EXPECT_EQ(run->_NameVehicle, "None");
    EXPECT_EQ(run->_CurrentVehicle, nullptr);
    EXPECT_EQ(run->numPose, 2) << "StartGame keeps the pose index";
    ASSERT_TRUE(run->MapCurrent);
    EXPECT_TRUE(run->MapCurrent->node()->IsChildOf(scene->Find("World")));
    EXPECT_EQ(run->_PropHolder.size(), 1u);
    EXPECT_TRUE(Shown("UI/Prop")) << "the map has a prop place";
    // The camera follows a node the character names for this, so a new character also needs a new
    // camera target.
    EXPECT_EQ(cam->_Target.get(), run->_StickManCurrent->_TargetFollowCam.get());
}

TEST_F(LaunchTest, PoseArrowsWrapAroundTheSet) {
    OpenMap();
    int size = int(profile->StringNamePose("None").size());
    // With three poses or more, the first, last and last but one are different indexes, so the
    // three checks cannot stand in for each other.
    ASSERT_GE(size, 3);
    run->numPose = size - 1;
    run->_NextPos();
    EXPECT_EQ(run->numPose, 0);
    run->_PrePos();
    EXPECT_EQ(run->numPose, size - 1);
    run->_PrePos();
    EXPECT_EQ(run->numPose, size - 2);
}

TEST_F(LaunchTest, ReplayResetsTheSameMapCopy) {
    OpenMap();
    Map* copy = run->MapCurrent.get();
    ASSERT_EQ(copy->_AllProp.size(), 1u);
    // "spot" is the placement that the map's fresh prop is copied to; its position and 15 degree
    // turn are checked again after the replay.
    eng::Node* spot = copy->node()->Find("spot");
    EXPECT_EQ(copy->node()->Find("authoredCrate"), nullptr) << "the authored prop was replaced";
    PropHolder* place = run->_PropHolder[0].get();
    // This puts a second prop on the map, held by the place and not listed in _AllProp, so both
    // ways of restoring a prop are covered.
    place->GetProp(crate->GetComponent<Prop>());
    ASSERT_TRUE(place->_PropCurrent);

    // The crash knocks both props away.
    eng::Node* first = copy->_AllProp[0]->node();
    first->SetLocalPosition({40, 3, 0});
    place->_PropCurrent->node()->SetLocalPosition({50, 3, 0});
    run->ClickForce();
    run->UnClick();
    run->AddScore(400, ScoreEnum::Regular);
    FinishRun();
    EXPECT_FALSE(Shown("World")) << "the run hides behind the end panel";

    run->ReplayGame();
    EXPECT_EQ(run->MapCurrent.get(), copy) << "replay keeps the map copy";
    ASSERT_EQ(copy->_AllProp.size(), 1u);
    ASSERT_TRUE(copy->_AllProp[0]);
    eng::Node* fresh = copy->_AllProp[0]->node();
    // A different node shows that the prop was built again, not just moved back.
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->LocalPosition(), spot->LocalPosition());
    EXPECT_NEAR(fresh->LocalEulerAngles().z, 15, 1e-3f);
    ASSERT_TRUE(place->_PropCurrent);
    // The place stands at x = 10, so the prop knocked to 50 must be back there.
    EXPECT_NEAR(place->_PropCurrent->node()->Position().x, 10, 1e-4f);
    Frames(1);
    EXPECT_TRUE(Shown("World"));
    EXPECT_FALSE(Shown("UI/End"));
    EXPECT_FALSE(run->_IsComplete);
    EXPECT_EQ(run->Score, 0);
    EXPECT_FALSE(run->_isClick);
}

TEST_F(LaunchTest, CameraZoomAimsAtTwiceTheSizeForATargetTenUnitsAway) {
    eng::Node* target = engine.CreateNode("target");
    target->SetPosition({3, 2, 0});
    cam->SetTarGet(target);
    EXPECT_EQ(cam->node()->Position(), Vec3(3, 2, -10)) << "a new target jumps the camera";
    EXPECT_EQ(cam->_originOrtho, 8);
    // A very slow spring: the camera stays put for a frame, so the distance is the full 10.
    cam->_time = 1e6f;
    target->SetPosition({9, 10, 0});
    Frames(1);
    EXPECT_NEAR(cam->_newOrtho, 16, 1e-3f);

    // A normal spring zooms out while the target is ahead, then follows without overshooting.
    cam->_time = 1;
    Frames(10);
    EXPECT_GT(cam->OrthoSize(), 8);
    EXPECT_LT(cam->OrthoSize(), 16);
    // After 10 s the camera has caught up, the distance is near 0 and the size falls back to its
    // original 8.
    Frames(600);
    EXPECT_NEAR(cam->node()->Position().x, 9, 1e-2f);
    EXPECT_NEAR(cam->node()->Position().y, 10, 1e-2f);
    EXPECT_EQ(cam->node()->Position().z, -10);
    EXPECT_NEAR(cam->OrthoSize(), 8, 1e-2f);

    // Without a target the camera must hold both place and size, even while the old target moves
    // away.
    cam->SetTarGet(nullptr);
    Vec3 held = cam->node()->Position();
    float size = cam->OrthoSize();
    target->SetPosition({-20, 0, 0});
    Frames(30);
    EXPECT_EQ(cam->node()->Position(), held);
    EXPECT_EQ(cam->OrthoSize(), size);
}

TEST_F(LaunchTest, EachBuildScattersADifferentBackdropInTwoBands) {
    std::vector<std::vector<Vec3>> builds;
    for (int build = 0; build < 2; ++build) {
        OpenMap();
        eng::Node* quads = engine.Root()->Find("BackdropQuads");
        ASSERT_NE(quads, nullptr);
        std::vector<Vec3> at;
        int near = 0, far = 0;
        for (size_t i = 0; i < quads->ChildCount(); ++i) {
            eng::Node* q = quads->Child(i);
            // Quads that are switched off are not part of the current backdrop, so they must not
            // enter the counts or the positions.
            if (!q->ActiveSelf()) continue;
            Vec3 p = q->Position();
            at.push_back(p);
            // The zone is 40 by 20 around the map's "bg" node at (5, 8), so a quad may lie up to
            // 20 across and 10 up or down from it.
            EXPECT_GE(p.x, 5 - 20.0f);
            EXPECT_LE(p.x, 5 + 20.0f);
            EXPECT_GE(p.y, 8 - 10.0f);
            EXPECT_LE(p.y, 8 + 10.0f);
            float turn = q->EulerAngles().z;
            EXPECT_NEAR(turn, std::round(turn), 1e-2f) << "whole degrees";
            // Layer 30 holds the near band and layer 31 the far one; they meet at z = 25, which
            // both may touch.
            if (q->Layer() == 30) {
                ++near;
                EXPECT_LE(p.z, 25);
            } else {
                ++far;
                EXPECT_EQ(q->Layer(), 31);
                EXPECT_GE(p.z, 25);
            }
        }
        EXPECT_GE(near, 40);
        EXPECT_LE(near, 69);
        EXPECT_GE(far, 40);
        EXPECT_LE(far, 69);
        EXPECT_EQ(run->BackdropQuadCount(), near + far);
        builds.push_back(at);
    }
    // The engine's random numbers are seeded once per fixture, so the second build continues the
    // sequence and must not repeat the first.
    EXPECT_NE(builds[0], builds[1]);
    run->RecycleQuad();
    EXPECT_EQ(run->BackdropQuadCount(), 0);
}

TEST_F(LaunchTest, MusicPlaysInTheMenusOnlyWhenSoundIsOnAndStopsForARun) {
    auto music = run->_AudioSourceGameNen.get();
    ASSERT_NE(music, nullptr);
    // 800 samples at 8000 a second are 0.1 s of silence. No frame runs in this test, so the clips'
    // short length does not matter.
    std::vector<int16_t> silence(800, 0);
    run->_ListNhacNen = {eng::AudioClip::FromPcm("track a", silence, 1, 8000),
                         eng::AudioClip::FromPcm("track b", silence, 1, 8000)};
    auto playing = [&] { return music->Current(); };

    profile->Sound(-1);
    // Clears whatever start-up may have set playing, so that the null check below tests the call
    // itself.
    music->StopImmediately();
    run->PlaySoundNhacNen(true, false);
    EXPECT_EQ(playing(), nullptr) << "sound off: the menu starts nothing";
    // The second argument starts the music even though the stored setting still says off.
    run->PlaySoundNhacNen(true, true);  // the sound switch turning it on
    ASSERT_NE(playing(), nullptr);

    profile->Sound(1);
    std::set<std::string> picked;
    // With two equally likely tracks, 20 picks miss one of them about twice in a million tries.
    for (int i = 0; i < 20; ++i) {
        run->PlaySoundNhacNen(true, false);
        ASSERT_NE(playing(), nullptr);
        picked.insert(playing()->Name());
    }
    EXPECT_EQ(picked, (std::set<std::string>{"track a", "track b"})) << "a random track each time";
    run->StartGame();
    EXPECT_EQ(playing(), nullptr) << "entering a run stops the music";
}

}  // namespace run_test
