// Hinge and fixed joints against the real Bullet world: springs in both of their forms,
// limits, motors, breaking, joints made at run time.
#include <cmath>

#include "engine/physics/PhysicsTestKit.h"

namespace physics_test {

namespace {

/// A limb hanging from the world by a hinge at its top: 0.4 long, its centre of mass 0.2 below
/// the pivot at (0, 5).
struct Limb {
    Node* node;
    Rigidbody* body;
    HingeJoint* hinge;
};

Limb MakeLimb(Engine& e, float mass, Vec2 pivot = {0, 5}) {
    Node* n = e.CreateNode("limb");
    n->SetPosition({pivot.x, pivot.y, 0});
    auto* c = n->AddComponent<CapsuleCollider>();
    c->SetRadius(0.05f);
    c->SetHeight(0.4f);
    c->SetCenter({0, -0.2f, 0});
    auto* rb = n->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetCenterOfMass({0, -0.2f, 0});
    auto* h = n->AddComponent<HingeJoint>();
    return {n, rb, h};
}

/// Hinge angle at which a spring of stiffness k holds the limb against gravity (degrees).
float SagAngle(float target, float mass, float k) {
    float a = target;
    for (int i = 0; i < 50; ++i)  // k (target - a) = m g l sin(a)
        a = target - mass * 9.81f * 0.2f * std::sin(a * kDeg2Rad) / k * kRad2Deg;
    return a;
}

/// Records joint breaks on its node.
struct BreakEar : Component {
    std::vector<float> forces;
    bool jointGoneInCallback = false;
    void OnJointBreak(float force) override {
        forces.push_back(force);
        jointGoneInCallback = GetComponent<Joint>() == nullptr;
    }
};

}  // namespace

struct SpringCase {
    float mass, stiffness, damper, target;
};

class HingeSprings : public PhysicsTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(HingeSprings, BringALimbToItsTargetAndHoldItAgainstGravity) {
    const SpringCase& c = GetParam();
    Limb limb = MakeLimb(engine, c.mass);
    limb.hinge->SetSpring({c.stiffness, c.damper, c.target});
    limb.hinge->SetUseSpring(true);
    Steps(240);
    float expected = SagAngle(c.target, c.mass, c.stiffness);
    float sag = c.target - expected;
    // Held where the spring balances gravity, and still.
    EXPECT_NEAR(limb.hinge->Angle(), expected, 1.0f + 0.1f * std::fabs(sag));
    EXPECT_NEAR(limb.node->Rotation().ZAngle(), limb.hinge->Angle(), 0.01f);
    EXPECT_LT(std::fabs(limb.hinge->Velocity()), 2.0f);
    EXPECT_LT((limb.node->Position() - Vec3{0, 5, 0}).Length(), 0.01f);  // the pivot holds
    // Retargeted at run time, it goes there too.
    limb.hinge->SetSpring({c.stiffness, c.damper, -c.target});
    Steps(240);
    EXPECT_NEAR(limb.hinge->Angle(), SagAngle(-c.target, c.mass, c.stiffness),
                1.0f + 0.1f * std::fabs(sag));
}

// Light and heavy limbs, soft and stiff springs: both the implicit spring row and Bullet's own
// spring (for soft springs on heavy bodies) are covered.
INSTANTIATE_TEST_SUITE_P(
    Table, HingeSprings,
    ::testing::Values(SpringCase{1.6f, 35, 2, 60}, SpringCase{2.2f, 100, 3, 90},
                      SpringCase{8.0f, 45, 3, 40}, SpringCase{8.0f, 120, 0, 45},
                      SpringCase{3.9f, 1000, 15, -70}, SpringCase{10.0f, 5000, 10, 30}));

TEST_F(PhysicsTest, HingeLimitsHold) {
    Limb limb = MakeLimb(engine, 2);
    limb.hinge->SetLimits({-20, 35});
    limb.hinge->SetUseLimits(true);
    // Struck at its tip: about 10 rad/s about the pivot, enough to swing far past the limits.
    const Vec3 tip{0, 4.6f, 0};
    limb.body->AddForceAtPosition({3, 0, 0}, tip, ForceMode::Impulse);
    float highest = 0, lowest = 0;
    for (int i = 0; i < 180; ++i) {
        Steps(1);
        highest = std::max(highest, limb.hinge->Angle());
        lowest = std::min(lowest, limb.hinge->Angle());
        if (i == 60) limb.body->AddForceAtPosition({-3, 0, 0}, tip, ForceMode::Impulse);
    }
    // Bullet's limits brake the approach, so the limb stops a few degrees short: close to
    // them, never past.
    EXPECT_LT(highest, 35 + 1);
    EXPECT_GT(highest, 28);
    EXPECT_GT(lowest, -20 - 1);
    EXPECT_LT(lowest, -15);
    // Switched off, the limb swings past them.
    limb.hinge->SetUseLimits(false);
    limb.body->AddForceAtPosition({3, 0, 0}, limb.node->TransformPoint({0, -0.4f, 0}),
                                  ForceMode::Impulse);
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        highest = std::max(highest, limb.hinge->Angle());
    }
    EXPECT_GT(highest, 60);
}

TEST_F(PhysicsTest, AMotorTurnsAWheelAtItsTargetVelocityAndFreeSpinNeverBrakes) {
    world.SetGravity({0, 0, 0});
    Node* axle = engine.CreateNode("wheel");
    axle->SetPosition({0, 2, 0});
    axle->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* rb = axle->AddComponent<Rigidbody>();
    rb->SetMass(10);
    rb->SetAngularDrag(0);
    auto* hinge = axle->AddComponent<HingeJoint>();
    hinge->SetMotor({200, -360, false});  // one turn a second, clockwise
    hinge->SetUseMotor(true);
    Steps(120);
    EXPECT_NEAR(rb->AngularVelocity().z, -2 * kPi, 0.05f);
    EXPECT_NEAR(hinge->Velocity(), -360, 3);
    // Spun faster by hand: a plain motor brakes it back, a free-spinning one lets it run.
    rb->SetAngularVelocity({0, 0, -20});
    Steps(60);
    EXPECT_NEAR(rb->AngularVelocity().z, -2 * kPi, 0.05f);
    hinge->SetMotor({200, -360, true});
    rb->SetAngularVelocity({0, 0, -20});
    Steps(60);
    EXPECT_NEAR(rb->AngularVelocity().z, -20, 0.05f);
    // From rest, free spin still drives.
    rb->SetAngularVelocity({0, 0, 0});
    Steps(60);
    EXPECT_NEAR(rb->AngularVelocity().z, -2 * kPi, 0.05f);
    hinge->SetUseMotor(false);
    rb->SetAngularVelocity({0, 0, 1});
    Steps(30);
    EXPECT_NEAR(rb->AngularVelocity().z, 1, 1e-3f);
}

TEST_F(PhysicsTest, AJointBreaksOnceWhenItsForceExceedsTheBreakForceAndReportsIt) {
    // A 5 kg block hanging from the world: 49 N holds, a pull of 200 N more does not.
    Node* block = Box("block", {0, 4}, {0.5f, 0.5f}, 5);
    auto* joint = block->AddComponent<FixedJoint>();
    joint->SetAnchor({0, 0.25f, 0});
    joint->SetBreakForce(150);
    auto* ear = block->AddComponent<BreakEar>();
    Ref<Joint> ref = joint;
    Steps(30);
    EXPECT_TRUE(ear->forces.empty());
    EXPECT_NEAR(joint->CurrentForce().Length(), 5 * 9.81f, 1.0f);
    EXPECT_NEAR(block->Position().y, 4, 0.01f);
    for (int i = 0; i < 10; ++i) {
        Body(block)->AddForce({0, -200, 0});
        Steps(1);
    }
    ASSERT_EQ(ear->forces.size(), 1u);
    EXPECT_GT(ear->forces[0], 150);
    EXPECT_NEAR(ear->forces[0], 200 + 5 * 9.81f, 25);  // what it carried when it went
    EXPECT_TRUE(ear->jointGoneInCallback);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(block->GetComponent<Joint>(), nullptr);
    Steps(30);
    EXPECT_EQ(ear->forces.size(), 1u);
    EXPECT_LT(block->Position().y, 3.5f);  // it fell
}

TEST_F(PhysicsTest, AHingeBreaksOnTorqueAboutItsPivot) {
    // Twisted against its limit: little force at the pivot beyond the limb's weight, but a
    // torque the limit must carry.
    Limb limb = MakeLimb(engine, 2);
    limb.hinge->SetLimits({-5, 5});
    limb.hinge->SetUseLimits(true);
    limb.hinge->SetBreakTorque(60);
    auto* ear = limb.node->AddComponent<BreakEar>();
    for (int i = 0; i < 30; ++i) {
        limb.body->AddTorque({0, 0, 30});
        Steps(1);
    }
    EXPECT_TRUE(ear->forces.empty());
    EXPECT_NEAR(limb.hinge->Angle(), 5, 1);
    // About the pivot the limit carries the twist less the weight's pull (0.34 N·m at 5
    // degrees); about the centre of mass the figure would differ by the arm of the force.
    EXPECT_NEAR(limb.hinge->CurrentTorque().z, -30 + 0.34f, 1.5f);
    for (int i = 0; i < 5 && ear->forces.empty(); ++i) {
        limb.body->AddTorque({0, 0, 100});
        Steps(1);
    }
    ASSERT_EQ(ear->forces.size(), 1u);
    EXPECT_LT(ear->forces[0], 60);  // it broke on torque; the force was small
}

TEST_F(PhysicsTest, FixedJointsMadeAtRunTimeHoldTheirPlacementAndCanBeRetargeted) {
    world.SetGravity({0, -9.81f, 0});
    Node* carrier = Box("carrier", {0, 5}, {2, 0.5f}, 20);
    Body(carrier)->SetKinematic(true);
    Node* hand = Box("hand", {0.8f, 5.4f}, {0.2f, 0.2f}, 1);
    hand->SetRotation(Quat::FromZ(30));
    Steps(1);
    auto* grip = hand->AddComponent<FixedJoint>();
    grip->SetConnectedBody(Body(carrier));
    Vec3 offset = hand->Position() - carrier->Position();
    for (int i = 0; i < 60; ++i) {
        carrier->SetPosition(carrier->Position() + Vec3{0.05f, 0, 0});
        Steps(1);
    }
    // The carrier jumps 5 cm before every step; with joint error reduction 0.8 the hand trails
    // by a quarter of that (1.25 cm) plus a little sag under its weight.
    EXPECT_LT((hand->Position() - carrier->Position() - offset).Length(), 0.025f);
    EXPECT_NEAR(hand->Rotation().ZAngle(), 30, 0.5f);
    // Tied to the world instead: it stays where it is now.
    Vec3 here = hand->Position();
    grip->SetConnectedBody(nullptr);
    carrier->SetPosition(carrier->Position() + Vec3{3, 0, 0});
    Steps(60);
    EXPECT_LT((hand->Position() - here).Length(), 0.01f);
    // Destroying it lets the hand fall.
    engine.Destroy(grip);
    Steps(60);
    EXPECT_LT(hand->Position().y, here.y - 1);
}

TEST_F(PhysicsTest, AJointWhoseConnectedBodyIsDestroyedLetsGo) {
    Node* anchor = Box("anchor", {0, 5}, {0.5f, 0.5f}, 1);
    Body(anchor)->SetKinematic(true);
    Limb limb = MakeLimb(engine, 1, {0, 4.75f});
    limb.hinge->SetConnectedBody(Body(anchor));
    Steps(30);
    EXPECT_NEAR(limb.node->Position().y, 4.75f, 0.01f);
    engine.Destroy(anchor);
    Steps(30);
    EXPECT_LT(limb.node->Position().y, 4.0f);  // not held by the world either
}

TEST_F(PhysicsTest, SpringsOffFreeAndHoldingTheCurrentAngle) {
    Limb limb = MakeLimb(engine, 2);
    limb.hinge->SetSpring({500, 10, 40});
    limb.hinge->SetUseSpring(true);
    Steps(120);
    EXPECT_NEAR(limb.hinge->Angle(), SagAngle(40, 2, 500), 1);
    limb.hinge->SetUseSpring(false);
    float lowest = 90;
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        lowest = std::min(lowest, limb.hinge->Angle());
    }
    EXPECT_LT(lowest, -25);  // free: swung down and through to the other side
    // Hold wherever it is now, as a rider's limbs do.
    float now = limb.hinge->Angle();
    limb.hinge->SetSpring({2000, 10, now});
    limb.hinge->SetUseSpring(true);
    Steps(120);
    EXPECT_NEAR(limb.hinge->Angle(), SagAngle(now, 2, 2000), 3);
    EXPECT_LT(std::fabs(limb.hinge->Velocity()), 2);
}

}  // namespace physics_test
