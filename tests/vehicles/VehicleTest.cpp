// The vehicle's launch, drive, pushes, top speed and engine sound, and its parts' breaks and
// wheel dust, on the small test vehicle of VehicleScene.h.
#include <cmath>
#include <limits>

#include "VehicleScene.h"

namespace vehicle_test {

namespace {
// Looks the wheel up by its path below the vehicle's root and doesn't check the result, so the
// name must be one from VehicleJson. It finds a wheel whose break has been reported too, as long
// as its node stays under the body.
VehicalWheel* WheelOf(Vehicle* v, const char* name) {
    return v->node()->Find(std::string("body/") + name)->GetComponent<VehicalWheel>();
}
}  // namespace

// [SECTION] breaks

TEST(VehicleTest, BreakScoresTwentyFiveTimesTheMassUpToAnEnormousForce) {
    VehicleScene r;
    struct Case {
        float force;
        int score;
        float strength;
    };
    // Infinity and NaN are tried because turning such a float into an int is undefined. Infinity
    // ends at the same cap as 1e30, and NaN counts as an ordinary break with no extra for the
    // force.
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {5000, 100, 1},          // s = 0.25 x 4
        {1.1e9f, 100, 1},        // the threshold itself adds nothing
        {1.2e9f, 2100, 21},      // 2 x (120 - 110) + 1
        {1e30f, 1000000, 1e4f},  // clamped before the conversion
        {inf, 1000000, 1e4f},   {std::nanf(""), 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        EXPECT_FLOAT_EQ(VehiclePart::BreakStrength(c.force, 4), c.strength);
        EXPECT_EQ(VehiclePart::BreakScore(VehiclePart::BreakStrength(c.force, 4)), c.score);
    }
    // Halves go to the even neighbour; nothing scores below zero.
    EXPECT_EQ(VehiclePart::BreakScore(0.125f), 12);
    // 0.375 x 100 is 37.5 and goes up to 38, while 12.5 above goes down to 12. Both strengths are
    // exact in binary, so these are true halves.
    EXPECT_EQ(VehiclePart::BreakScore(0.375f), 38);
    EXPECT_EQ(VehiclePart::BreakScore(-3), 0);
}

// Calls OnJointBreak directly, so the force is exact and no physics step can break anything else
// in between.
TEST(VehicleTest, ABrokenPartScoresShowsTheCrashAndLeavesItsVehicleLayer) {
    VehicleScene r;
    Vehicle* v = r.Spawn();
    eng::Node* crate = v->node()->Find("body/crate");
    auto* part = crate->GetComponent<VehiclePart>();
    eng::Node* block = crate->Find("block");
    block->AddComponent<eng::BoxCollider>();  // a child of the block stays on the vehicle layer
    eng::Node* deeper = r.scene.engine.CreateNode("deeper", block);
    // Put on the vehicle layer by hand, so that staying on 9 after the break shows that the layer
    // change stops at the crate's direct children.
    deeper->SetLayer(9);

    part->OnJointBreak(5000);
    EXPECT_TRUE(part->_IsBroken);
    EXPECT_EQ(r.VehicleScore(), 100);
    EXPECT_EQ(v->_TotalBreak, 1);
    // The test effect starts with a speed of 1 and a very high strength cap, so the speed of its
    // burst reads back as the strength itself.
    EXPECT_FLOAT_EQ(r.Effect("Crash")->_speed.min, 1.0f) << "emitted at strength s";
    EXPECT_EQ(crate->Layer(), VehiclePart::kBrokenLayer);
    EXPECT_EQ(block->Layer(), VehiclePart::kBrokenLayer);
    EXPECT_EQ(deeper->Layer(), 9) << "only the direct children move";

    // A part that is already broken is not ignored: the second report adds its own 2100 to the
    // first 100 and counts as another break.
    part->OnJointBreak(1.2e9f);
    EXPECT_EQ(r.VehicleScore(), 2200);
    EXPECT_FLOAT_EQ(r.Effect("Crash")->_speed.min, 21.0f);
    EXPECT_EQ(v->_TotalBreak, 2);
}

TEST(VehicleTest, APartWhoseTwoJointsBreakScoresTwice) {
    VehicleScene r;
    Vehicle* v = r.Spawn();
    eng::Node* crate = v->node()->Find("body/crate");
    // A second joint on the crate, to the world; both give way under the crate's own weight.
    auto* second = crate->AddComponent<eng::FixedJoint>();
    for (eng::FixedJoint* j : crate->GetComponents<eng::FixedJoint>()) {
        j->SetBreakForce(1);
        j->SetBreakTorque(1);
    }
    ASSERT_NE(second, nullptr);
    // The parts are parked and carry no load until the launch. A zero amount frees them without a
    // push, and the five steps end before the late drive sets in, so weight alone breaks the
    // joints.
    v->AddForce(0);
    r.scene.Steps(5);
    EXPECT_TRUE(crate->GetComponent<VehiclePart>()->_IsBroken);
    // The engine removes a joint when it breaks, so none left means that both really gave way.
    EXPECT_EQ(crate->GetComponents<eng::FixedJoint>().size(), 0u);
    EXPECT_EQ(v->_TotalBreak, 2);
    // Two ordinary breaks of the 4 kg crate at 100 points each; the block on top stays attached
    // and adds nothing.
    EXPECT_EQ(r.VehicleScore(), 200);
}

// [SECTION] launch and drive

TEST(VehicleTest, FillZeroGivesAQuarterTorqueNoPushAndALateDrive) {
    VehicleScene r;
    Vehicle* v = r.Spawn(false);
    eng::Rigidbody* probe = r.Probe(10, {0, 20});
    // Drive and push go to separate probes, so each force can be read as a speed gain without
    // wheels, joints or gravity in the way.
    v->_MoveBody = probe;
    eng::Rigidbody* pushed = r.Probe(10, {5, 20});
    v->_pushBody = pushed;
    v->AddForce(0);

    // The list holds the free front wheel too, although its torque is zero.
    EXPECT_EQ(v->_torquedWheels.size(), 2u);
    VehicalWheel* rear = WheelOf(v, "wheelRear");
    VehicalWheel* front = WheelOf(v, "wheelFront");
    ASSERT_TRUE(rear->_hingeJoint);
    EXPECT_TRUE(rear->_hingeJoint->UseMotor());
    float force = rear->_hingeJoint->Motor().force;
    // The motor force may vary by a tenth either way around 0.25 x 200 = 50, so anything from 45
    // to 55 passes.
    EXPECT_GE(force, 0.9f * 0.25f * 200 - 1e-3f);
    EXPECT_LE(force, 1.1f * 0.25f * 200 + 1e-3f);
    EXPECT_FLOAT_EQ(rear->_hingeJoint->Motor().targetVelocity, -600);
    EXPECT_TRUE(rear->_hingeJoint->Motor().freeSpin);
    EXPECT_FALSE(front->_hingeJoint->UseMotor()) << "a free wheel keeps a free hinge";

    // The ramp: nothing for seven steps (the gauge was empty), then 0.8 of the drive.
    float last = 0;
    for (int step = 1; step <= 9; ++step) {
        r.scene.Steps(1);
        float dv = probe->Velocity().x - last;
        last = probe->Velocity().x;
        // At 0.8 of the 600 drive, a 10 kg probe gains 480 / 10 / 60 = 0.8 a step.
        float want = step <= 7 ? 0 : 0.8f * 600 / 10 * kDt;
        EXPECT_NEAR(dv, want, 1e-4f) << "step " << step;
    }
    EXPECT_FLOAT_EQ(v->_amount, 0.8f);
    EXPECT_FLOAT_EQ(pushed->Velocity().x, 0) << "an empty gauge pushes nothing";
}

TEST(VehicleTest, TheDriveRampsWithTheGaugeAndTheShowcaseStrengthScalesAllButTheTorque) {
    struct Case {
        float amount;
        // With a full gauge the share climbs by 0.1 a step from 0.3 to 0.7 and then jumps to 1. At
        // 1.5 it starts at 0.6, climbs by 0.15 and ends at 1.5.
        std::vector<float> ramp;  ///< drive share per step
    };
    const Case cases[] = {
        {1, {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 1, 1}},
        {1.5f, {0.6f, 0.75f, 0.9f, 1.05f, 1.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        VehicleScene fresh;  // one vehicle, one engine per case
        Vehicle* v = fresh.Spawn(false);
        eng::Rigidbody* probe = fresh.Probe(10, {0, 20});
        eng::Rigidbody* pushed = fresh.Probe(10, {5, 20});
        v->_MoveBody = probe;
        v->_pushBody = pushed;
        v->AddForce(c.amount);
        EXPECT_FLOAT_EQ(v->abc, 2 * c.amount);
        float force = WheelOf(v, "wheelRear")->_hingeJoint->Motor().force;
        // Both cases must land between 180 and 220: an amount of 1.5 raises the drive and the push
        // but not the torque.
        EXPECT_GE(force, 0.9f * 200 - 1e-3f) << "the torque is clamped at a full gauge";
        EXPECT_LE(force, 1.1f * 200 + 1e-3f);
        float last = 0;
        for (size_t i = 0; i < c.ramp.size(); ++i) {
            fresh.scene.Steps(1);
            float dv = probe->Velocity().x - last;
            last = probe->Velocity().x;
            // 600 / 10 x 1/60 is 1, so the shares in the table are also the speed gained in that
            // step.
            EXPECT_NEAR(dv, c.ramp[i] * 600 / 10 * kDt, 1e-4f) << "step " << i + 1;
        }
        // The launch push fades over ten steps: 5.5 steps' worth in all, scaled by the amount.
        fresh.scene.Steps(10);
        // The push weakens by a tenth each step, 1 + 0.9 + ... + 0.1 = 5.5, which gives a speed of
        // 11 for an amount of 1 and 16.5 for 1.5. The extra ten steps make sure it has run out.
        EXPECT_NEAR(pushed->Velocity().x, 1200 * c.amount * 5.5f * kDt / 10, 1e-3f);
    }
}

TEST(VehicleTest, ASpeedUpSurfaceTouchedEveryStepRunsOnePushAtATime) {
    VehicleScene r;
    Vehicle* v = r.Spawn(false);
    eng::Rigidbody* pushed = r.Probe(10, {5, 20});
    v->_pushBody = pushed;
    v->_MoveBody = nullptr;
    v->AddForce(1);  // the launch push runs for the first ten steps
    std::vector<eng::RoutineHandle> started;
    for (int step = 0; step < 40; ++step) {
        // Asks for a push on every step, as a surface under the vehicle would; requests made while
        // one is running must not start another.
        if (step >= 3) v->PushForce(99999, 10, 0);
        // A handle that differs from the last one noted means a new push has begun, and by then
        // all the earlier ones must have ended.
        if (v->PushForceecec && (started.empty() || !(started.back() == v->PushForceecec))) {
            for (const auto& h : started) EXPECT_FALSE(v->IsRoutineRunning(h)) << "step " << step;
            started.push_back(v->PushForceecec);
        }
        r.scene.Steps(1);
    }
    // Pushes of ten steps back to back from step 3: four of them, never two at once, the one
    // running when the launch push ended included.
    EXPECT_EQ(started.size(), 4u);
    // The request of 99999 doesn't get through: each push peaks at 600 / 3 = 200, worth about 1.83
    // of speed, against 11 from the launch.
    float speedUp = 600.0f / 3 * 5.5f * kDt / 10;
    float launch = 1200 * 5.5f * kDt / 10;
    // The pushes start at steps 3, 13, 23 and 33, so the last has run only seven of its ten steps
    // when the loop ends. That is why the speed is checked between three and four full pushes.
    int finished = 3;  // the fourth is still running
    EXPECT_GT(pushed->Velocity().x, launch + finished * speedUp - 1e-3f);
    EXPECT_LT(pushed->Velocity().x, launch + (finished + 1) * speedUp + 1e-3f);
}

TEST(VehicleTest, OneWheelOffStopsTheDriveWhileTheEngineFollowsTheOthers) {
    for (bool useMoveForce : {false, true}) {
        SCOPED_TRACE(useMoveForce);
        VehicleScene fresh;  // one vehicle, one engine per case
        Vehicle* v = fresh.Spawn();
        // The test vehicle has no engine sound of its own, so one is wired up by hand, with an
        // idle pitch of 0.5 that the last check looks for.
        eng::Node* sound = fresh.scene.engine.CreateNode("engine", v->node());
        auto* source = sound->AddComponent<eng::AudioSource>();
        auto* audio = sound->AddComponent<EngineAudio>();
        audio->_AudioSource = source;
        audio->_Pitch = 0.5f;
        audio->_MaxPitch = 1.5f;
        v->_engineAudio = audio;
        eng::Rigidbody* probe = fresh.Probe(10, {0, 20});
        v->_MoveBody = probe;
        v->_isUseMoveForce = useMoveForce;
        v->AddForce(1);
        fresh.scene.Steps(3);
        EXPECT_TRUE(v->CheckHaveWheel());
        ASSERT_EQ(v->_notBrokentorquedWheels.size(), 2u);
        EXPECT_EQ(v->_notBrokentorquedWheels.front().get(), WheelOf(v, "wheelRear"))
            << "sorted by motor target: the driven wheel first";

        VehicalWheel* front = WheelOf(v, "wheelFront");
        // Reported by hand: one lost wheel is enough for CheckHaveWheel to turn false, even though
        // this one was never driven.
        front->OnJointBreak(100);
        EXPECT_FALSE(v->CheckHaveWheel());
        float before = probe->Velocity().x;
        fresh.scene.Steps(2);
        // Without the move force the drive depends on a full set of wheels and the probe keeps its
        // speed; with it the probe goes on gaining.
        if (useMoveForce)
            EXPECT_GT(probe->Velocity().x, before + 1e-3f);
        else
            EXPECT_FLOAT_EQ(probe->Velocity().x, before);
        ASSERT_EQ(v->_notBrokentorquedWheels.size(), 1u);
        VehicalWheel* rear = WheelOf(v, "wheelRear");
        // The sound now follows the forward speed of the wheel that is left.
        EXPECT_FLOAT_EQ(v->_engineAudioSound, rear->_rigidbody->Velocity().x);
        EXPECT_FALSE(v->_engineBroken);

        rear->OnJointBreak(100);
        fresh.scene.Steps(2);
        EXPECT_TRUE(v->_engineBroken);
        // With no wheel left the speed is set to -1, which EngineAudio treats like standing still.
        EXPECT_FLOAT_EQ(v->_engineAudioSound, -1);
        EXPECT_FLOAT_EQ(audio->Value(), 0.5f) << "back to the idle pitch";
    }
}

TEST(EngineAudioTest, PitchRisesLinearlyToSpeedTwenty) {
    EngineAudio a;
    a._Pitch = 0.8f;
    a._MaxPitch = 2;
    // Halfway, at speed 10, the pitch is 0.8 + 0.5 x 1.2 = 1.4. Speeds below 0 and above 20 are
    // held at the ends of the range.
    const std::pair<float, float> cases[] = {{-1, 0.8f}, {0, 0.8f}, {10, 1.4f}, {20, 2}, {45, 2}};
    for (auto [speed, pitch] : cases) {
        a.Value(speed);
        EXPECT_FLOAT_EQ(a.Value(), pitch) << speed;
    }
}

TEST(VehicleTest, TheVelocityMissionStoresTheTopSpeedTruncated) {
    VehicleScene r;
    Vehicle* v = r.Spawn(false);
    eng::Rigidbody* probe = r.Probe(10, {0, 20});
    v->_MoveBody = probe;
    auto* mission = r.scene.engine.CreateNode("mission")->AddComponent<MissionSet>();
    // MissionSet::_instance is expected to be set once the new component has been through a step.
    r.scene.Steps(1);
    ASSERT_EQ(MissionSet::_instance, mission);
    const struct {
        GoalType goal;
        float vx;
        int stored;
    } cases[] = {{GoalType::Score, 30, 0},
                 {GoalType::Velocity, 23.9f, 23},
                 {GoalType::Velocity, 23.5f, 23},
                 {GoalType::Velocity, 12, 23},
                 {GoalType::Velocity, 31.2f, 31}};
    // The cases build on each other and their order matters: 12 leaves the 23 stored before it,
    // and only 31.2 replaces it.
    for (const auto& c : cases) {
        mission->_MissionType = c.goal;
        probe->SetVelocity({c.vx, 0, 0});
        // Called directly instead of stepping the engine, so the vehicle reads exactly the speed
        // just set.
        v->FixedUpdate();
        EXPECT_EQ(r.scene.run->_VehicleMisison, c.stored) << c.vx;
    }
}

// [SECTION] wheels

TEST(VehicalWheelTest, RollRatio) {
    // Travel speed over spin times radius: 3 / (10 x 0.3) = 1 is clean rolling, and 0 is spinning
    // on the spot.
    EXPECT_FLOAT_EQ(VehicalWheel::RollRatio(3, 10, 0.3f), 1);
    EXPECT_FLOAT_EQ(VehicalWheel::RollRatio(0, 10, 0.3f), 0);
    // A wheel that slides without spinning gives infinity and one at rest gives NaN, so code that
    // uses the ratio has to cope with both.
    EXPECT_TRUE(std::isinf(VehicalWheel::RollRatio(2, 0, 0.3f)));
    EXPECT_TRUE(std::isnan(VehicalWheel::RollRatio(0, 0, 0.3f)));
}

TEST(VehicleTest, ADrivenWheelSpinningInPlaceRaisesDustAndAFreeWheelNever) {
    VehicleScene r;
    Vehicle* v = r.Spawn();
    // The body stays parked (kinematic): the driven wheel spins where it stands.
    VehicalWheel* rear = WheelOf(v, "wheelRear");
    VehicalWheel* front = WheelOf(v, "wheelFront");
    for (VehicalWheel* w : {rear, front}) w->_rigidbody->SetKinematic(false);
    // The front wheel is given a spin of its own, so its lack of dust comes from its being
    // undriven and not from standing still.
    front->_rigidbody->SetAngularVelocity({0, 0, -30});
    rear->SetMotor(200, 10);
    front->SetMotor(200, 10);
    ParticleElement* dust = r.Effect("wheeldust");
    int bursts = 0;
    float strongest = 0;
    for (int i = 0; i < 30; ++i) {
        // A marker that no burst leaves behind: a count of zero or more after the step means dust
        // was emitted in that step.
        dust->_count = -1;
        r.scene.Steps(1);
        if (dust->_count >= 0) {
            ++bursts;
            strongest = std::max(strongest, dust->_speed.min);
            // The wheels stand 1.2 apart, so dust within 0.31 of the rear one can't belong to the
            // front one.
            EXPECT_NEAR(dust->node()->Position().x, rear->node()->Position().x, 0.31f)
                << "only the driven wheel raises dust";
        }
    }
    EXPECT_GT(bursts, 20);
    EXPECT_GT(strongest, 0.2f) << "a wheel spinning in place throws a strong cloud";
    // SetMotor was called on the front wheel as well, but with zero torque its hinge must stay
    // free.
    EXPECT_FALSE(front->_hingeJoint->UseMotor());
}

}  // namespace vehicle_test
