// Rigid bodies against the real Bullet world: force modes, explosions, freeze flags, kinematic
// bodies, teleports, sleeping, the plane and determinism.
#include <cmath>

#include "engine/physics/PhysicsTestKit.h"

namespace physics_test {

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass, amount, expectedSpeed;
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeSpeedByTheRightAmountAfterOneStep) {
    const ForceCase& c = GetParam();
    Rigidbody* rb = FreeBody(c.mass);
    rb->AddForce({c.amount, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, c.expectedSpeed, 1e-4f) << c.name;
    EXPECT_EQ(rb->Velocity().y, 0.0f);
    Steps(1);  // continuous modes last one step only
    EXPECT_NEAR(rb->Velocity().x, c.expectedSpeed, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForceModes,
    ::testing::Values(
        ForceCase{"impulse 10 on 2 kg", ForceMode::Impulse, 2, 10, 5},
        ForceCase{"force 60 for a step on 2 kg", ForceMode::Force, 2, 60, 60.0f / 60 / 2},
        ForceCase{"force 60 for a step on 5 kg", ForceMode::Force, 5, 60, 60.0f / 60 / 5},
        ForceCase{"velocity change ignores mass", ForceMode::VelocityChange, 7, 3, 3},
        ForceCase{"acceleration ignores mass", ForceMode::Acceleration, 9, 60, 1}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(PhysicsTest, RelativeForceTorqueAndForceAtAPoint) {
    Rigidbody* turned = FreeBody(1, {0, 10});
    turned->node()->SetRotation(Quat::FromZ(90));
    turned->AddRelativeForce({1, 0, 0}, ForceMode::VelocityChange);  // local x is world y
    Rigidbody* spun = FreeBody(2, {5, 10});
    spun->SetAngularDrag(0);
    spun->AddTorque({0, 0, 3}, ForceMode::VelocityChange);
    Rigidbody* pushed = FreeBody(1, {10, 10});
    pushed->AddForceAtPosition({0, 1, 0}, {10.5f, 10, 0}, ForceMode::Impulse);  // off centre
    Steps(1);
    EXPECT_NEAR(turned->Velocity().x, 0, 1e-5f);
    EXPECT_NEAR(turned->Velocity().y, 1, 1e-5f);
    EXPECT_NEAR(spun->AngularVelocity().z, 3, 1e-4f);
    EXPECT_NEAR(pushed->Velocity().y, 1, 1e-5f);
    EXPECT_GT(pushed->AngularVelocity().z, 0.5f);  // pushed up on its right: turns ccw
}

TEST_F(PhysicsTest, TheSpinBoundHoldsAndFollowsItsSetting) {
    Rigidbody* spun = FreeBody(2);
    spun->SetAngularDrag(0);
    spun->SetMaxAngularVelocity(5);
    spun->SetAngularVelocity({0, 0, -40});
    Steps(1);
    EXPECT_NEAR(spun->AngularVelocity().z, -5, 1e-4f);
    // Raised on a body already in flight: the next spin up is held at the new bound.
    spun->SetMaxAngularVelocity(20);
    spun->SetAngularVelocity({0, 0, 40});
    Steps(1);
    EXPECT_NEAR(spun->AngularVelocity().z, 20, 1e-4f);
    spun->SetMaxAngularVelocity(0);  // no bound
    spun->SetAngularVelocity({0, 0, 40});
    Steps(1);
    EXPECT_NEAR(spun->AngularVelocity().z, 40, 1e-3f);
}

TEST_F(PhysicsTest, ExplosionPushesAwayAndUpFallingOffToNothingAtItsRadius) {
    world.SetGravity({0, 0, 0});
    Vec3 centre{0, 0, 0};
    Rigidbody* nearRight = FreeBody(1, {1, 0});
    Rigidbody* farLeft = FreeBody(1, {-3, 0});
    Rigidbody* beyond = FreeBody(1, {0, 6});
    for (Rigidbody* rb : {nearRight, farLeft, beyond})
        rb->AddExplosionForce(10, centre, 5, 0.5f, ForceMode::VelocityChange);
    Steps(1);
    Vec3 a = nearRight->Velocity(), b = farLeft->Velocity();
    EXPECT_GT(a.x, 0);
    EXPECT_LT(b.x, 0);
    EXPECT_GT(a.y, 0);  // the centre moved down for the direction: everything goes up too
    EXPECT_GT(b.y, 0);
    // Linear fall-off: strength x (1 - d / r) at distance 1 and 3 of 5.
    EXPECT_NEAR(a.Length(), 10 * (1 - 1.0f / 5), 1e-3f);
    EXPECT_NEAR(b.Length(), 10 * (1 - 3.0f / 5), 1e-3f);
    EXPECT_EQ(beyond->Velocity(), Vec3{});
}

struct FreezeCase {
    int flags;
    bool movesX, movesY, turns;
};

class FreezeFlags : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeFlags, LockWhatTheyName) {
    const FreezeCase& c = GetParam();
    Rigidbody* rb = FreeBody(1);
    rb->SetConstraints(c.flags);
    rb->AddForce({1, 1, 1}, ForceMode::VelocityChange);
    rb->AddTorque({0, 0, 1}, ForceMode::VelocityChange);
    Vec3 p0 = rb->Position();
    Steps(10);
    Vec3 p = rb->Position();
    EXPECT_EQ(p.x != p0.x, c.movesX) << c.flags;
    EXPECT_EQ(p.y != p0.y, c.movesY) << c.flags;
    EXPECT_EQ(rb->Rotation().ZAngle() != 0, c.turns) << c.flags;
    EXPECT_EQ(p.z, 0.0f);  // z is never free: the plane
}

INSTANTIATE_TEST_SUITE_P(Table, FreezeFlags,
                         ::testing::Values(FreezeCase{0, true, true, true},
                                           FreezeCase{48, true, true, true},  // x/y rotation only
                                           FreezeCase{2, false, true, true},
                                           FreezeCase{4, true, false, true},
                                           FreezeCase{64, true, true, false},
                                           FreezeCase{126, false, false, false}));

TEST_F(PhysicsTest, ReleasingFrozenBricksLetsThemFall) {
    Ground();
    Node* brick = Box("brick", {0, 3}, {1, 0.5f}, 2);
    Body(brick)->SetConstraints(RigidbodyConstraints::FreezeAll);
    Steps(30);
    EXPECT_FLOAT_EQ(brick->Position().y, 3);
    Body(brick)->SetConstraints(48);
    Steps(120);
    EXPECT_NEAR(brick->Position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, DynamicBodiesDriveTheirNodesAndKeepTheirDepth) {
    Node* n = Box("box", {0, 5}, {1, 1}, 1);
    n->SetLocalPosition({0, 5, 2.5f});  // z is draw depth only
    Steps(30);
    EXPECT_LT(n->Position().y, 4.5f);
    EXPECT_FLOAT_EQ(n->Position().z, 2.5f);
    EXPECT_EQ(Body(n)->Position().z, 0.0f);
    EXPECT_NEAR(Body(n)->Position().y, n->Position().y, 1e-5f);
}

TEST_F(PhysicsTest, MovingANodeTeleportsItsBodyAndKinematicBodiesFollowAndPush) {
    Ground();
    Node* box = Box("box", {0, 0.5f}, {1, 1}, 1);
    Steps(5);
    box->SetPosition({20, 3, 0});  // game code teleports it
    Steps(1);
    EXPECT_NEAR(Body(box)->Position().x, 20, 1e-4f);
    EXPECT_LT(Body(box)->Position().y, 3);

    // A kinematic paddle moved by its node sweeps a resting box away.
    Node* target = Box("target", {-5, 0.5f}, {1, 1}, 1);
    Node* paddle = Box("paddle", {-7, 0.5f}, {0.5f, 1}, 1);
    Body(paddle)->SetKinematic(true);
    Steps(5);
    for (int i = 0; i < 30; ++i) {
        paddle->SetPosition(paddle->Position() + Vec3{0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(Body(paddle)->Position().x, -4, 1e-3f);
    EXPECT_NEAR(Body(paddle)->Velocity().x, 6, 0.05f);  // 0.1 per step
    EXPECT_GT(target->Position().x, -4.0f);             // shoved ahead of it
    EXPECT_GT(Body(target)->Velocity().x, 1);
}

TEST_F(PhysicsTest, SetPositionTeleportsAtOnceAndSwitchingKinematicStopsAndReleases) {
    Node* n = Box("box", {0, 5}, {1, 1}, 1);
    Rigidbody* rb = Body(n);
    rb->SetPosition({3, 7, 0});
    EXPECT_NEAR(rb->Position().x, 3, 1e-5f);
    EXPECT_NEAR(n->Position().y, 7, 1e-5f);
    Steps(10);
    EXPECT_LT(rb->Velocity().y, -1);
    rb->SetKinematic(true);
    float y = n->Position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(n->Position().y, y);
    EXPECT_EQ(rb->Velocity(), Vec3{});
    rb->SetKinematic(false);
    Steps(10);
    EXPECT_LT(n->Position().y, y);
}

TEST_F(PhysicsTest, BodiesSleepAtRestWakeOnDemandAndWhenHit) {
    Ground();
    Node* box = Box("box", {0, 0.5f}, {1, 1}, 1);
    Steps(200);
    EXPECT_TRUE(Body(box)->IsSleeping());
    Body(box)->WakeUp();
    EXPECT_FALSE(Body(box)->IsSleeping());
    Body(box)->Sleep();
    EXPECT_TRUE(Body(box)->IsSleeping());
    Node* falling = Box("falling", {0, 3}, {1, 1}, 1);
    Steps(40);
    EXPECT_FALSE(Body(box)->IsSleeping());  // the hit woke it
    (void)falling;
    // A force wakes a sleeper too.
    Steps(300);
    ASSERT_TRUE(Body(box)->IsSleeping());
    Body(box)->AddForce({0, 100, 0}, ForceMode::Impulse);
    EXPECT_FALSE(Body(box)->IsSleeping());
}

TEST_F(PhysicsTest, CollidersOnChildNodesJoinTheNearestBody) {
    Node* root = Box("cart", {0, 5}, {2, 0.5f}, 10);
    Node* child = engine.CreateNode("bumper", root);
    child->SetLocalPosition({1.5f, 0, 0});
    child->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 1});
    Node* rider = Box("rider", {0, 6}, {0.5f, 0.5f}, 2, root);  // its own body
    Collider* bumper = child->GetComponent<Collider>();
    EXPECT_EQ(bumper->AttachedRigidbody(), Body(root));
    EXPECT_EQ(rider->GetComponent<Collider>()->AttachedRigidbody(), Body(rider));
    Steps(10);
    // The child moved with the body: it is part of it.
    EXPECT_NEAR(child->Position().x - root->Position().x, 1.5f, 1e-4f);
    EXPECT_LT(child->Position().y, 5);
    Bounds b = bumper->WorldBounds();
    EXPECT_NEAR(b.center.x, child->Position().x, 1e-4f);
    EXPECT_NEAR(b.extents.x, 0.25f, 1e-3f);
}

TEST_F(PhysicsTest, CollidersMovedUnderAnotherNodeJoinItsBodyOrLeaveTheirs) {
    Rigidbody* cart = FreeBody(1, {0, 0});
    Node* plank = Box("plank", {0, 3}, {2, 0.2f}, 0);  // static until it moves under the cart
    Collider* collider = plank->GetComponent<Collider>();
    Rigidbody* ball = FreeBody(1, {0, 6});
    Steps(1);
    ASSERT_EQ(collider->AttachedRigidbody(), nullptr);
    plank->SetParent(cart->node(), true);
    EXPECT_EQ(collider->AttachedRigidbody(), cart);
    // A ball thrown down onto the plank now pushes the cart.
    ball->SetVelocity({0, -10, 0});
    Steps(30);
    EXPECT_LT(cart->Velocity().y, -1.0f);
    EXPECT_NEAR(plank->Position().y - cart->node()->Position().y, 3, 1e-3f);

    // Taken out again, it stays where it was left while the cart goes on.
    plank->SetParent(nullptr, true);
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    float leftAt = plank->Position().y;
    float cartAt = cart->node()->Position().y;
    Steps(30);
    EXPECT_LT(cart->node()->Position().y, cartAt - 0.5f);
    EXPECT_NEAR(collider->WorldBounds().center.y, leftAt, 1e-3f);
}

TEST_F(PhysicsTest, ABodyMovedUnderAMovingBodyKeepsItsOwnMotion) {
    Rigidbody* rider = FreeBody(1, {0, 5});  // before the carrier: moved first in a step
    Rigidbody* carrier = FreeBody(1, {0, 0});
    carrier->SetVelocity({6, 0, 0});
    Steps(1);
    rider->node()->SetParent(carrier->node(), true);
    Steps(30);
    // The rider has a body of its own at rest: its parent moving must not drag it along.
    EXPECT_GT(carrier->node()->Position().x, 2.9f);
    EXPECT_NEAR(rider->node()->Position().x, 0, 1e-3f);
    EXPECT_NEAR(rider->node()->Position().y, 5, 1e-3f);
}

TEST_F(PhysicsTest, BoundsOfRotatedAndScaledColliders) {
    Node* n = engine.CreateNode("rotated");
    n->SetPosition({2, 3, 0});
    n->SetRotation(Quat::FromZ(45));
    n->SetLocalScale({2, 2, 1});
    auto* box = n->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 0.4f});
    Bounds b = box->WorldBounds();
    float half = std::sqrt(2.0f);  // a 2 x 2 square turned 45 degrees
    EXPECT_NEAR(b.center.x, 2, 1e-4f);
    EXPECT_NEAR(b.center.y, 3, 1e-4f);
    EXPECT_NEAR(b.extents.x, half, 1e-3f);
    EXPECT_NEAR(b.extents.y, half, 1e-3f);
    EXPECT_NEAR(b.extents.z, 0.2f, 1e-3f);
    Node* s = engine.CreateNode("ball");
    s->SetPosition({-1, 0, 0});
    auto* sphere = s->AddComponent<SphereCollider>();
    sphere->SetRadius(0.3f);
    EXPECT_NEAR(sphere->WorldBounds().extents.y, 0.3f, 1e-3f);
}

TEST_F(PhysicsTest, ATumblingJointedChainStaysExactlyInThePlane) {
    Ground();
    std::vector<Node*> links;
    Node* parent = nullptr;
    for (int i = 0; i < 8; ++i) {
        Node* n = engine.CreateNode("link", parent);
        n->SetPosition({float(i) * 0.5f, 6, 0});
        auto* c = n->AddComponent<CapsuleCollider>();
        c->SetRadius(0.1f);
        c->SetHeight(0.5f);
        c->SetDirection(0);
        c->SetCenter({0.25f, 0, 0});
        auto* rb = n->AddComponent<Rigidbody>();
        rb->SetMass(2);
        rb->SetCenterOfMass({0.25f, 0, 0});
        if (parent) {
            auto* h = n->AddComponent<HingeJoint>();
            h->SetConnectedBody(Body(parent));
        }
        links.push_back(n);
        parent = n;
    }
    Body(links[0])->SetAngularVelocity({0, 0, 8});
    Body(links[7])->SetVelocity({3, 12, 0});
    for (int i = 0; i < 10000; ++i) {
        if (i % 600 == 0)  // keep it tumbling: a kick now and then
            Body(links[i / 600 % 8])->AddTorque({0, 0, 40}, ForceMode::Impulse);
        Steps(1);
    }
    for (Node* n : links) {
        Vec3 p = Body(n)->Position();
        Quat q = Body(n)->Rotation();
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_EQ(q.x, 0.0f);
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_EQ(n->Rotation().x, 0.0f);
        EXPECT_EQ(n->Rotation().y, 0.0f);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

namespace {

std::vector<Vec3> RunChain(uint32_t seed) {
    Engine engine;
    PhysicsWorld world(seed);
    world.Attach(engine);
    Node* ground = engine.CreateNode("ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({50, 1, 1});
    std::vector<Node*> nodes;
    for (int i = 0; i < 12; ++i) {
        Node* n = engine.CreateNode("b");
        n->SetPosition({float(i % 4) * 0.7f, 1 + float(i / 4) * 1.1f, 0});
        n->SetRotation(Quat::FromZ(float(i) * 13));
        n->AddComponent<BoxCollider>()->SetSize({0.6f, 0.4f, 1});
        n->AddComponent<Rigidbody>()->SetMass(1 + float(i % 3));
        nodes.push_back(n);
    }
    for (int i = 0; i < 300; ++i) engine.StepFrame(kStep);
    std::vector<Vec3> out;
    for (Node* n : nodes) out.push_back(n->Position());
    return out;
}

}  // namespace

TEST(PhysicsDeterminism, TheSameSceneRunsTheSameBitForBit) {
    std::vector<Vec3> a = RunChain(3), b = RunChain(3);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

}  // namespace physics_test

namespace physics_test {
namespace {

/// Slides a 0.5 box (friction 0.3, bounciness 0.2) along the ground at 6 units per second and
/// returns where it has stopped two seconds later. `twins` first adds boxes of the same size with
/// other materials far away, as a body of its own or as a compound child: boxes of one size share
/// their shape, and each must still rub with its own material. `late` starts the slider at
/// friction 1 and changes it to 0.3 after the first step.
Vec3 Slide(int twins, bool compoundChild, bool late = false) {
    Engine engine;
    PhysicsWorld world(1);
    world.Attach(engine);
    Node* ground = engine.CreateNode("ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 1});
    for (int i = 0; i < twins; ++i) {
        Node* n = engine.CreateNode("twin");
        n->SetPosition({-100.0f - 5 * float(i), 0.25f, 0});
        auto* c = n->AddComponent<BoxCollider>();
        c->SetSize({0.5f, 0.5f, 1});
        c->SetFriction(1);
        c->SetBounciness(0.9f);
        n->AddComponent<Rigidbody>()->SetMass(1);
    }
    Node* n = engine.CreateNode("slider");
    n->SetPosition({0, 0.25f, 0});
    Node* shapeNode = n;
    if (compoundChild) {
        // A heavier box on top of the same body keeps the slider's child box the lowest.
        Node* top = engine.CreateNode("top", n);
        top->SetLocalPosition({0, 0.5f, 0});
        top->AddComponent<BoxCollider>()->SetSize({0.4f, 0.5f, 1});
        shapeNode = engine.CreateNode("bottom", n);
    }
    auto* c = shapeNode->AddComponent<BoxCollider>();
    c->SetSize({0.5f, 0.5f, 1});
    c->SetFriction(late ? 1 : 0.3f);
    c->SetBounciness(0.2f);
    auto* rb = n->AddComponent<Rigidbody>();
    rb->SetMass(2);
    rb->SetVelocity({6, 0, 0});
    for (int i = 0; i < 120; ++i) {
        engine.StepFrame(kStep);
        if (late && i == 0) c->SetFriction(0.3f);
    }
    return n->Position();
}

}  // namespace

TEST(PhysicsShapes, BoxesOfOneSizeShareAShapeButEachKeepsItsMaterial) {
    for (bool child : {false, true}) {
        Vec3 alone = Slide(0, child);
        // Friction is the mean of the two colliders' (0.3 and the ground's 0.6): v^2 / (2 mu g).
        EXPECT_NEAR(alone.x, 36 / (2 * 0.45f * 9.81f), 0.4f) << child;
        EXPECT_EQ(Slide(3, child), alone) << child;
        // A material changed on a built body rubs from the next step on (one step at friction 1
        // costs about 0.1 of the slide).
        EXPECT_NEAR(Slide(0, child, true).x, alone.x - 0.1f, 0.1f) << child;
    }
}

TEST(PhysicsShapes, ThousandsOfTouchingPairsOutgrowTheContactPoolsAndAreFreedAgain) {
    // 1,900 boxes in piles of ten make about 4,400 broadphase pairs, past Bullet's pools of
    // 4,096 manifolds and algorithms: the rest live in further pools, and removing bodies
    // (then the whole world) hands them back.
    Engine engine;
    PhysicsWorld world(1);
    world.Attach(engine);
    constexpr int kBoxes = 1900, kPiles = kBoxes / 10;
    Node* ground = engine.CreateNode("ground");
    ground->SetPosition({1.5f * kPiles, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({3.0f * kPiles + 10, 1, 1});
    std::vector<Node*> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        int pile = i / 10, k = i % 10;
        Node* n = engine.CreateNode("box");
        n->SetPosition(
            {3.0f * float(pile) + 0.52f * float(k % 2), 0.26f + 0.52f * float(k / 2), 0});
        n->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 1});
        n->AddComponent<Rigidbody>()->SetMass(5);
        boxes.push_back(n);
    }
    for (int i = 0; i < 10; ++i) engine.StepFrame(kStep);
    // Every box stands on the ground or on another: nothing fell through.
    int lowest = 0;
    for (Node* n : boxes) {
        EXPECT_GT(n->Position().y, 0.2f);
        lowest += n->Position().y < 0.3f;
    }
    EXPECT_EQ(lowest, 2 * kPiles);
    EXPECT_GE(world.GetStats().contactPairs, 10 * kPiles);  // ground, and box on box in each column
    for (size_t i = 0; i < boxes.size(); i += 2) engine.Destroy(boxes[i]);
    for (int i = 0; i < 3; ++i) engine.StepFrame(kStep);
    EXPECT_EQ(world.GetStats().bodies, kBoxes / 2);
    for (size_t i = 1; i < boxes.size(); i += 2) EXPECT_TRUE(std::isfinite(boxes[i]->Position().y));
}

}  // namespace physics_test
