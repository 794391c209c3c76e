// The hazard templates and their prop forms load cleanly, and the small per-frame hazards: the
// chained ball stays in the plane, the piston comes back at its size, the saw's sound hold
// runs down with frame time.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/audio/AudioSource.h"
#include "hazards/ChainBall.h"
#include "hazards/Piston.h"
#include "hazards/Saw.h"
#include "run/Prop.h"

namespace {

using namespace hazard_test;

TEST(HazardTemplateTest, EveryHazardAndHazardPropLoadsAndPropsCarryTheMarker) {
    HazardScene s;
    character_test::ErrorCapture errors;
    for (const char* kind :
         {"Bomb", "Dynamite", "Arrow", "ArrowShotZone", "BowTurret", "Saw", "Lever", "Bouncy",
          "Steam", "SpeedBost", "Conveyor", "SpeedGround", "Piston", "ChainBall", "BrickWall"}) {
        SCOPED_TRACE(kind);
        ASSERT_NE(eng::resources::LoadTemplate(std::string("Hazards/") + kind), nullptr);
    }
    for (const char* name : {"Bomb", "Dynamite", "Trampoline", "Vent", "Booster", "Lever", "Saw",
                             "Wrecker", "Crossbow", "Wall"}) {
        SCOPED_TRACE(name);
        eng::Node* prop = eng::resources::LoadTemplate(std::string("Props/") + name);
        ASSERT_NE(prop, nullptr);
        EXPECT_NE(prop->GetComponent<Prop>(), nullptr);
        EXPECT_EQ(prop->Name(), name);
        // A copy placed in the scene runs and stays finite.
        eng::Node* copy = s.engine.Instantiate(prop, {0, 20, 0}, eng::Quat{}, nullptr);
        s.Steps(30);
        EXPECT_TRUE(Finite(copy->Position()));
        s.engine.Destroy(copy);
    }
    EXPECT_EQ(errors.count, 0) << errors.first;
}

TEST(ChainBallTest, BallLosesAnyTiltOutOfThePlane) {
    HazardScene s;
    eng::Rigidbody* ball = s.Body("ball", {0, 20, 0});
    auto* chain = ball->node()->AddComponent<ChainBall>();
    s.Steps(1);
    ball->SetRotation(eng::Quat::Euler({20, -10, 35}));
    float z = ball->Rotation().EulerAngles().z;  // the plane keeps only the turn about z
    chain->Update();
    eng::Quat q = ball->Rotation();
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.y, 0, 1e-6);
    EXPECT_NEAR(ball->Rotation().EulerAngles().z, z, 1e-3);
    EXPECT_GT(z, 30) << "its turn about z is kept";
}

TEST(PistonTest, PistonComesBackAtItsAuthoredSizeWhenShown) {
    HazardScene s;
    eng::Node* n = s.engine.CreateNode("piston");
    n->SetLocalScale({1, 2, 1});
    auto* piston = n->AddComponent<Piston>();
    EXPECT_EQ(piston->localScaleFirt.y, 2.0f);
    n->SetLocalScale({1, 0.3f, 1});
    n->SetActive(false);
    n->SetActive(true);
    EXPECT_EQ(n->LocalScale().y, 2.0f);
}

TEST(SawTest, SoundHoldRunsDownWithFrameTime) {
    HazardScene s;
    eng::Node* n = s.engine.CreateNode("saw");
    n->SetPosition({0, 50, 0});
    auto* source = n->AddComponent<eng::AudioSource>();
    auto* saw = n->AddComponent<Saw>();
    saw->_IdleAudio = eng::AudioClip::Load("audio/sfx/saw_idle_loop");
    saw->ActiveAudio = eng::AudioClip::Load("audio/sfx/saw_cut_loop");
    ASSERT_TRUE(saw->_IdleAudio && saw->ActiveAudio);
    eng::Rigidbody* rock = s.Body("rock", {0, 51, 0});
    s.Steps(1);
    saw->OnCollisionEnter(Contact(rock->node(), {}));
    EXPECT_EQ(source->Clip(), saw->ActiveAudio);
    EXPECT_FLOAT_EQ(saw->time, 0.2f);
    // Leaving at once: the cutting sound is still held.
    saw->OnCollisionExit(Contact(rock->node(), {}));
    EXPECT_EQ(source->Clip(), saw->ActiveAudio);
    s.Steps(13);  // a little over 0.2 s of frames
    EXPECT_LE(saw->time, 0.0f);
    saw->OnCollisionExit(Contact(rock->node(), {}));
    EXPECT_EQ(source->Clip(), saw->_IdleAudio);
    saw->OnCollisionEnter(Contact(rock->node(), {}));
    EXPECT_EQ(source->Clip(), saw->ActiveAudio) << "and back to cutting on the next contact";
}

}  // namespace
