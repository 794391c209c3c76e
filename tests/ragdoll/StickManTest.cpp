// The character controller: launch, holders, scoring of hits, tears, air and flips, rest and
// postures, on the test doll in a real physics world.
#include <gtest/gtest.h>

#include "engine/physics/FixedJoint.h"
#include "ragdoll/TestDoll.h"

namespace ragdoll_test {

class StickManTest : public ::testing::Test {
  protected:
    int Points(ScoreEnum type) const { return scene.run->AllScores.at(type); }
    /// A doll of loose parts floating in zero gravity, launched without an impulse: "spine1"
    /// then keeps whatever speed and spin a test gives it, exactly.
    Doll FloatingDoll() {
        scene.world.SetGravity({0, 0, 0});
        DollOptions o;
        o.joints = false;
        o.guards = false;
        Doll d = scene.Spawn({0, 50}, o);
        scene.Steps(1);
        d.man->_ArrowEnd->SetActive(false);
        d.man->_AddArowForce(0);
        d.Body("spine1")->SetAngularDrag(0);
        return d;
    }

    RagdollScene scene;
};

TEST_F(StickManTest, TemplateBuildsEveryPartWithItsController) {
    int errors = 0;
    eng::log::SetSink([&](bool isError, std::string_view) { errors += isError; });
    Doll d = scene.Spawn({0, 0});
    scene.Steps(1);
    eng::log::SetSink({});
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(d.man->_AllStickPart.size(), 14u);
    float mass = 0;
    for (const DollPartDef& p : DollParts()) {
        StickManPart* part = d.Part(p.name);
        ASSERT_NE(part, nullptr) << p.name;
        EXPECT_EQ(part->_stickMan.get(), d.man) << p.name;
        EXPECT_EQ(part->_IsHaveJoint, p.parent != nullptr) << p.name;
        EXPECT_TRUE(d.Body(p.name)->IsKinematic()) << "posed until the launch";
        mass += d.Body(p.name)->Mass();
        if (p.parent) {
            EXPECT_EQ(part->_hingleJoint->BreakForce(), 30000.0f);
            EXPECT_EQ(part->_hingleJoint->BreakTorque(), 30000.0f);
        }
    }
    EXPECT_NEAR(mass, 65, 5);
}

TEST_F(StickManTest, LaunchImpulseBlendsFromMinToMaxForce) {
    // The arrow runs 1 unit along +x to the head's centre, where only the head is found; the
    // impulse there is (tip - tail) x k x f / 1 x 2 with k the random factor.
    struct Case {
        float amount, force;
    };
    for (Case c : {Case{0, 100}, Case{0.5f, 300}, Case{1, 500}, Case{1.5f, 500}, Case{-1, 100}}) {
        SCOPED_TRACE(c.amount);
        Doll d = scene.Spawn({0, 10});
        scene.Steps(1);
        scene.engine.random.Seed(99);
        float k = eng::Random(99).Range(0.9f, 1.1f);
        d.man->_AddArowForce(c.amount);
        EXPECT_TRUE(d.man->_IsStart);
        EXPECT_FALSE(d.man->_ArrowEnd->ActiveSelf());
        for (eng::Rigidbody* body : d.Bodies()) EXPECT_FALSE(body->IsKinematic());
        Vec3 v = d.Body("head")->Velocity();
        EXPECT_NEAR(v.x, k * c.force * 2 / 4.5f, 1e-3f);
        EXPECT_NEAR(v.y, 0, 1e-4f);
        EXPECT_EQ(d.Body("spine3")->Velocity(), Vec3()) << "only the touched part is pushed";
        scene.engine.Destroy(d.root);
        scene.Steps(1);
    }
}

TEST_F(StickManTest, HolderJointsGripTheVehicle) {
    struct Case {
        int vehicleId;
        bool feet;
        float hands;  ///< break force and torque of the hand joints
    };
    scene.world.IgnoreLayerCollision(kCharacterLayer, kVehicleLayer);
    for (Case c : {Case{18, false, 4500}, Case{5, true, 3000}, Case{18, true, 4500}}) {
        SCOPED_TRACE(testing::Message() << "vehicle " << c.vehicleId << " feet " << c.feet);
        DollOptions o;
        o.useHolderFoot = c.feet;
        Doll d = scene.Spawn({0, 1}, o);
        // A tall, parked vehicle body reaching both the hands and the feet.
        eng::Node* bike = scene.engine.CreateNode("bike");
        bike->AddComponent<Vehicle>()->ID = c.vehicleId;
        eng::Node* frame = scene.engine.CreateNode("frame", bike);
        frame->SetLayer(kVehicleLayer);
        frame->SetPosition({0, 1.5f, 0});
        frame->AddComponent<eng::BoxCollider>()->SetSize({0.3f, 1.4f, 0.5f});
        frame->AddComponent<eng::Rigidbody>()->SetKinematic(true);
        frame->AddComponent<VehiclePart>();
        scene.Steps(1);

        d.man->_ArrowEnd->SetActive(false);  // no push: the grip is what is tested
        d.man->_AddArowForce(0.5f);
        ASSERT_EQ(d.man->_HolderJoint.size(), 2u);
        EXPECT_TRUE(d.man->_IsHolderVehicle);
        for (auto& j : d.man->_HolderJoint) {
            EXPECT_EQ(j->BreakForce(), c.hands);
            EXPECT_EQ(j->BreakTorque(), c.hands);
            EXPECT_EQ(j->ConnectedBody(), frame->GetComponent<eng::Rigidbody>());
            EXPECT_TRUE(j->node() == d.Part("armLL")->node() ||
                        j->node() == d.Part("armRL")->node());
        }
        EXPECT_EQ(d.man->_HolderJoinFoot.size(), c.feet ? 2u : 0u);
        for (auto& j : d.man->_HolderJoinFoot) EXPECT_EQ(j->BreakForce(), 3000.0f);
        scene.Steps(2);
        EXPECT_FALSE(d.man->_IsLeftVehicle);
        EXPECT_EQ(d.man->_AnimType, StickMan::Type::OnVehicle);
        // The first accepted head hit lets go with the hands only.
        d.Part("head")->_TakeDamage(20, {}, 1);
        EXPECT_FALSE(d.man->_CheckHolder());
        EXPECT_EQ(d.man->_CheckHolderFoot(), c.feet);
        d.man->Eject();
        EXPECT_FALSE(d.man->_CheckHolderFoot());
        scene.engine.Destroy(d.root);
        scene.engine.Destroy(bike);
        scene.Steps(1);
    }
}

TEST_F(StickManTest, WithoutAVehicleThereIsNothingToHold) {
    eng::Node* button = scene.engine.CreateNode("eject");
    scene.run->_ButtonEject = button;
    Doll d = scene.Spawn({0, 10});
    scene.Steps(1);
    d.man->_AddArowForce(1);
    EXPECT_TRUE(d.man->_HolderJoint.empty());
    EXPECT_FALSE(d.man->_IsHolderVehicle);
    for (int i = 0; i < 3; ++i) {
        button->SetActive(true);
        scene.Steps(1);
        EXPECT_TRUE(d.man->_IsLeftVehicle);
        EXPECT_FALSE(button->ActiveSelf()) << "hidden on every step";
    }
}

TEST_F(StickManTest, HitsScoreOnlyAfterTheLaunch) {
    Doll d = scene.Spawn({0, 10});
    scene.Steps(1);
    d.Part("spine2")->_TakeDamage(150, {}, 1);
    EXPECT_EQ(scene.run->Score, 0);
    EXPECT_EQ(d.man->_TotalBoneBreak, 0);

    d.man->_AddArowForce(0);
    d.Part("spine2")->_TakeDamage(150, {}, 1);
    EXPECT_EQ(Points(ScoreEnum::Regular), 150);
    EXPECT_EQ(Points(ScoreEnum::BoneBreak), 150);
    EXPECT_EQ(d.man->_TotalBoneBreak, 1);
    EXPECT_TRUE(d.man->_BrokenBones.count("spine2"));
    // A spine bone break slows time to 0.2 for 0.0667 s of game time (a third of a second of
    // real time at that scale).
    EXPECT_FLOAT_EQ(scene.engine.time.timeScale, 0.2f);
    scene.Steps(19);
    EXPECT_FLOAT_EQ(scene.engine.time.timeScale, 0.2f);
    scene.Steps(2);
    EXPECT_FLOAT_EQ(scene.engine.time.timeScale, 1.0f);
    // An arm bone does not slow time; a hit at BreakDmg breaks nothing.
    d.Part("armLU")->_TakeDamage(150, {}, 1);
    EXPECT_FLOAT_EQ(scene.engine.time.timeScale, 1.0f);
    d.Part("armRU")->_TakeDamage(100, {}, 1);
    EXPECT_EQ(d.man->_TotalBoneBreak, 2);
    EXPECT_EQ(scene.run->Score, 150 * 4 + 100);
}

TEST_F(StickManTest, TornLimbsScoreMoreEachTime) {
    Doll d = scene.Spawn({0, 10});
    scene.Steps(1);
    d.man->_AddArowForce(0);
    int expected = 0;
    const std::pair<const char*, float> tears[] = {
        {"armLL", 1}, {"legRL", 1}, {"footL", 1}, {"armRU", 2}};
    const int scores[] = {375, 450, 525, 1200};
    for (size_t i = 0; i < std::size(tears); ++i) {
        StickManPart* part = d.Part(tears[i].first);
        part->DmgMultiplier = tears[i].second;
        scene.engine.Destroy(part->_hingleJoint.get());
        scene.Steps(1);
        expected += scores[i];
        EXPECT_EQ(Points(ScoreEnum::Dismembered), expected) << tears[i].first;
        EXPECT_EQ(d.man->TearedParts.back(), tears[i].first);
    }
}

TEST_F(StickManTest, HingesBreakAtTheControllersBreakForce) {
    DollOptions o;
    o.breakForce = 40;  // less than a limb's weight pulling on its joint
    Doll d = scene.Spawn({0, 10}, o);
    scene.Steps(1);
    EXPECT_EQ(d.Hinge("legLU")->BreakForce(), 40.0f);
    d.man->_AddArowForce(0);
    scene.Steps(10);
    EXPECT_FALSE(d.man->TearedParts.empty());
    EXPECT_GT(Points(ScoreEnum::Dismembered), 0);
}

TEST_F(StickManTest, AFlipCountsAfterSixRadiansOfTurning) {
    Doll d = FloatingDoll();
    eng::Rigidbody* spine = d.Body("spine1");
    spine->SetAngularVelocity({0, 0, 36});  // 0.6 rad per step
    scene.Steps(10);                        // 360 summed: not yet above
    EXPECT_EQ(Points(ScoreEnum::Flip), 0);
    scene.Steps(1);
    EXPECT_EQ(Points(ScoreEnum::Flip), 100);
    scene.Steps(11);
    EXPECT_EQ(Points(ScoreEnum::Flip), 100 + 200) << "each flip is worth one more _FlipScore";
    // Turning the other way counts the same.
    spine->SetAngularVelocity({0, 0, -36});
    scene.Steps(11);
    EXPECT_EQ(Points(ScoreEnum::Flip), 600);
    // With "spine2" torn the turning still adds up but is never scored.
    d.man->TearedParts.push_back("spine2");
    scene.Steps(30);
    EXPECT_EQ(Points(ScoreEnum::Flip), 600);
    EXPECT_LT(d.man->_rotation, -360.0f);
    d.man->TearedParts = {"spine3"};
    scene.Steps(5);
    EXPECT_EQ(Points(ScoreEnum::Flip), 600);
}

TEST_F(StickManTest, AirAwardsComeEveryHalfSecondInTheAir) {
    struct Case {
        float airScore;
        int first, second, third;
    };
    for (Case c : {Case{10, 10, 20, 30}, Case{2.5f, 2, 5, 8}}) {
        SCOPED_TRACE(c.airScore);
        DollOptions o;
        o.airScore = c.airScore;
        Doll d = scene.Spawn({0, 100}, o);
        scene.Steps(1);
        for (auto& [type, total] : scene.run->AllScores) total = 0;
        d.man->_AddArowForce(0);
        scene.Steps(1);  // the take-off step
        EXPECT_FALSE(d.man->_IsGround);
        scene.Steps(30);  // exactly 0.5 s later: no award yet
        EXPECT_EQ(Points(ScoreEnum::Air), 0);
        scene.Steps(1);
        EXPECT_EQ(Points(ScoreEnum::Air), c.first);
        EXPECT_TRUE(d.man->_IsScreamPlay);
        EXPECT_FLOAT_EQ(d.man->_AirTime, 32.0f / 60.0f);
        scene.Steps(31);
        EXPECT_EQ(Points(ScoreEnum::Air), c.first + c.second);
        scene.Steps(31);
        EXPECT_EQ(Points(ScoreEnum::Air), c.first + c.second + c.third);
        scene.engine.Destroy(d.root);
        scene.Steps(1);
    }
}

TEST_F(StickManTest, RestIsBelowThreeUnitsPerSecond) {
    Doll d = FloatingDoll();
    eng::Rigidbody* spine = d.Body("spine1");
    spine->SetVelocity({3, 0, 0});
    scene.Steps(5);
    EXPECT_FALSE(d.man->_IsSleep) << "exactly 3 counts as moving";
    EXPECT_FALSE(scene.engine.IsRoutineRunning(scene.run->_CoroCountDown));

    spine->SetVelocity({2.99f, 0, 0});
    scene.Steps(1);
    EXPECT_TRUE(d.man->_IsSleep);
    EXPECT_TRUE(scene.engine.IsRoutineRunning(scene.run->_CoroCountDown));
    scene.Steps(60);
    spine->SetVelocity({3, 0, 0});
    scene.Steps(1);
    EXPECT_FALSE(d.man->_IsSleep);
    EXPECT_FALSE(scene.engine.IsRoutineRunning(scene.run->_CoroCountDown));
    // At rest for good: the run ends 3 s of game time later.
    spine->SetVelocity({1, 0, 0});
    scene.Steps(179);
    EXPECT_FALSE(scene.run->_IsComplete);
    scene.Steps(2);
    EXPECT_TRUE(scene.run->_IsComplete);
}

TEST_F(StickManTest, PosturesSetTheirSprings) {
    // Flying: the limbs flail through their two-step cycles; head and feet keep their own.
    Doll d = scene.Spawn({0, 100});
    scene.Steps(1);
    d.man->_AddArowForce(0);
    scene.Steps(1);
    ASSERT_EQ(d.man->_AnimType, StickMan::Type::Fly);
    EXPECT_EQ(d.Hinge("armLU")->Spring(), (eng::JointSpring{35, 2, 90}));
    EXPECT_EQ(d.Hinge("legRL")->Spring(), (eng::JointSpring{45, 3, -60}));
    EXPECT_EQ(d.Hinge("spine2")->Spring(), (eng::JointSpring{100, 3, -10}));
    EXPECT_EQ(d.Hinge("head")->Spring(), d.Part("head")->_Joint);
    scene.Steps(31);
    EXPECT_EQ(d.Hinge("armLU")->Spring(), (eng::JointSpring{35, 2, -30}));
    // Falling fast toward the ground: brace.
    scene.engine.Destroy(d.root);
    scene.Box("ground", {0, -0.5f}, {40, 1});
    Doll fall = scene.Spawn({0, 4});
    scene.Steps(1);
    fall.man->_AddArowForce(0);
    for (int i = 0; i < 60 && fall.man->_AnimType != StickMan::Type::Defend; ++i) scene.Steps(1);
    ASSERT_EQ(fall.man->_AnimType, StickMan::Type::Defend);
    EXPECT_EQ(fall.Hinge("footL")->Spring(), (eng::JointSpring{90, 0, 5}));
    EXPECT_EQ(fall.Hinge("legLL")->Spring(), (eng::JointSpring{105, 0, -95}));
    EXPECT_EQ(fall.Hinge("head")->Spring(), (eng::JointSpring{120, 0, -25}));
    // Once the head has taken a hit the body stays limp: the authored springs come back.
    fall.Part("head")->_TakeDamage(30, {}, 1);
    scene.Steps(1);
    EXPECT_EQ(fall.man->_AnimType, StickMan::Type::Relax);
    for (const DollPartDef& p : DollParts())
        if (p.parent) {
            EXPECT_EQ(fall.Hinge(p.name)->Spring(), fall.Part(p.name)->_Joint) << p.name;
        }
    scene.Steps(120);
    EXPECT_EQ(fall.man->_AnimType, StickMan::Type::Relax);
}

TEST_F(StickManTest, RidingHoldsThePresentAngles) {
    scene.world.IgnoreLayerCollision(kCharacterLayer, kVehicleLayer);
    Doll d = scene.Spawn({0, 1});
    eng::Node* frame = scene.engine.CreateNode("frame");
    frame->SetLayer(kVehicleLayer);
    frame->SetPosition({0, 1.5f, 0});
    frame->AddComponent<eng::BoxCollider>()->SetSize({0.3f, 1.4f, 0.5f});
    frame->AddComponent<eng::Rigidbody>()->SetKinematic(true);
    frame->AddComponent<VehiclePart>();
    scene.Steps(1);
    d.man->_AddArowForce(0);
    float before = d.Hinge("armLU")->Angle();
    scene.Steps(1);
    ASSERT_EQ(d.man->_AnimType, StickMan::Type::OnVehicle);
    eng::JointSpring arm = d.Hinge("armLU")->Spring();
    EXPECT_EQ(arm.spring, 2000.0f);
    EXPECT_EQ(arm.damper, 10.0f);
    EXPECT_NEAR(arm.targetPosition, before, 1.0f);
    EXPECT_EQ(d.Hinge("spine3")->Spring().spring, 5000.0f);
    EXPECT_EQ(d.Hinge("footR")->Spring().damper, 10.0f);
    EXPECT_EQ(d.Hinge("footL")->Spring().damper, 15.0f);
}

}  // namespace ragdoll_test
