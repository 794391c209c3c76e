// The mechanical hazards at their boundaries: saw cuts and fling signs, the lever's height mark
// and zero direction, the bouncy pad's centre, the steam stream, speed pads, ground dust and
// the brick wall's layers.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/physics/BoxCollider.h"
#include "hazards/Bomb.h"
#include "hazards/Bouncy.h"
#include "hazards/BrickWall.h"
#include "hazards/Conveyor.h"
#include "hazards/Lever.h"
#include "hazards/Saw.h"
#include "hazards/SpeedBost.h"
#include "hazards/Steam.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehiclePart.h"

namespace {

using namespace hazard_test;

TEST(SawTest, PartOnSawTakesAtLeast25AndZeroSpeedFlingsAlongPlusT) {
    HazardScene s;
    s.Floor(0);
    StickMan* man = s.Doll();
    eng::Node* n = s.engine.CreateNode("saw");
    n->SetPosition({0, 50, 0});
    auto* saw = n->AddComponent<Saw>();
    saw->_rotateSpeed = 0;
    eng::Rigidbody* rock = s.Body("rock", {0, 51, 0}, 2);
    s.Steps(1);
    s.hits.clear();
    StickManPart* leg = man->Part("legLL");
    saw->OnCollisionStay(Contact(leg->node(), {0, 0, 0}));
    saw->OnCollisionStay(Contact(leg->node(), {0.5f, 0, 0}));
    EXPECT_EQ(s.HitsOn(leg), (std::vector<int>{25, 25})) << "_Damage 0 still cuts 25";
    saw->_Damage = 2;
    saw->OnCollisionStay(Contact(leg->node(), {3, 4, 0}));
    EXPECT_EQ(s.HitsOn(leg).back(), 35);

    // Normal (0, 1): tangent (1, 0); speed 0 counts as +1 for the force and the torque.
    saw->OnCollisionStay(Contact(rock->node(), {}, {0, 50.5f, 0}, {0, 1, 0}));
    s.Steps(1);
    EXPECT_NEAR(rock->Velocity().x, 100.0f / 60 / 2, 1e-4);
    EXPECT_GT(rock->AngularVelocity().z, 0);
    // A spinning saw (negative speed) flings the other way and turns the other way.
    rock->SetVelocity({});
    rock->SetAngularVelocity({});
    saw->_rotateSpeed = -1000;
    saw->OnCollisionStay(Contact(rock->node(), {}, {0, 50.5f, 0}, {0, 1, 0}));
    s.Steps(1);
    EXPECT_LT(rock->Velocity().x, 0);
    EXPECT_GT(rock->AngularVelocity().z, 0);
}

Lever* MakeLever(HazardScene& s) {
    eng::Node* n = s.engine.CreateNode("lever");
    auto* lever = n->AddComponent<Lever>();
    eng::Node* mark = s.engine.CreateNode("mark", n);
    mark->SetPosition({0, 1, 0});
    lever->_1 = mark;
    return lever;
}

TEST(LeverTest, ContactAtTheMarkIsNotSwattedAndZeroDirectionPushesNothing) {
    HazardScene s;
    Lever* lever = MakeLever(s);
    eng::Rigidbody* rock = s.Body("rock", {0, 0, 0});
    s.Steps(1);
    lever->OnCollisionEnter(Contact(rock->node(), {}, {2, 1, 0}));
    EXPECT_FALSE(lever->_Ishit);
    // With the other object at the origin r = p: a push along p.
    lever->OnCollisionEnter(Contact(rock->node(), {}, {3, 4, 0}));
    EXPECT_TRUE(lever->_Ishit);
    s.Steps(10);
    Vec3 v = rock->Velocity();
    EXPECT_GT(v.x, 0);
    EXPECT_NEAR(v.y / v.x, 4.0f / 3.0f, 1e-4);
    // 1000 N falling off over 5 steps: 3 x 1000 / 60 on 1 kg.
    EXPECT_NEAR(v.Length(), 50, 1e-2);

    // Locked: a second swat within the lock-out does nothing; after it one works again.
    rock->SetVelocity({});
    lever->OnCollisionEnter(Contact(rock->node(), {}, {3, 4, 0}));
    s.Steps(6);
    EXPECT_EQ(rock->Velocity().Length(), 0.0f);
    s.Steps(120);
    EXPECT_FALSE(lever->_Ishit);

    // Zero direction: a contact at the origin reflects to (0, 0), whatever the other object.
    eng::Rigidbody* still = s.Body("still", {5, 5, 0});
    lever->_1->SetPosition({0, -1, 0});
    s.Steps(1);
    lever->OnCollisionEnter(Contact(still->node(), {}, {0, 0, 0}));
    EXPECT_TRUE(lever->_Ishit);
    s.Steps(6);
    EXPECT_TRUE(Finite(still->Velocity()));
    EXPECT_EQ(still->Velocity().Length(), 0.0f);
}

TEST(BouncyTest, HitAtTheCentrePushesNothingAndOffCentreGrowsWithDistance) {
    HazardScene s;
    eng::Node* n = s.engine.CreateNode("pad");
    n->SetPosition({0, 10, 0});
    auto* pad = n->AddComponent<Bouncy>();
    eng::Rigidbody* a = s.Body("a", {0, 11, 0});
    eng::Rigidbody* b = s.Body("b", {3, 11, 0});
    s.Steps(1);
    pad->OnCollisionEnter(Contact(a->node(), {}, {0, 10, 0}));
    pad->OnCollisionEnter(Contact(b->node(), {}, {0, 11, 0}));
    s.Steps(8);
    EXPECT_EQ(a->Velocity().Length(), 0.0f);
    // (0, 1) x 3000 over 5 steps: 3 x 3000 N x 1/60 s on 1 kg.
    EXPECT_NEAR(b->Velocity().y, 150, 1e-2);
    EXPECT_EQ(b->Velocity().x, 0.0f);
}

TEST(SteamTest, BodyInSteamOf3000Receives9000PerStepOnceTheStreamIsEstablished) {
    HazardScene s;
    eng::Node* vent = s.engine.CreateNode("vent");
    vent->SetPosition({0, 100, 0});
    auto* c = vent->AddComponent<eng::BoxCollider>();
    c->SetSize({50, 50, 1});
    c->SetTrigger(true);
    vent->AddComponent<Steam>();
    eng::Rigidbody* body = s.Body("body", {0, 100, 0}, 100);
    std::vector<float> gain;
    float last = 0;
    for (int i = 0; i < 9; ++i) {
        s.Steps(1);
        gain.push_back(body->Velocity().y - last);
        last = body->Velocity().y;
    }
    // The body is first seen inside after step 1; from its fifth step on the stream is full.
    for (size_t i = 5; i < gain.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(gain[i] * 100, 150, 0.01f);  // 9000 N x 1/60 s: 150 N·s
    }
    EXPECT_LT(gain[4] * 100, 149);
}

/// A vehicle as it exists today: a root with Vehicle, a body part and a wheel-like part.
struct TestVehicle {
    Vehicle* vehicle;
    VehiclePart* body;
    VehiclePart* wheel;
};

TestVehicle MakeVehicle(HazardScene& s, Vec3 at) {
    eng::Node* root = s.engine.CreateNode("vehicle");
    root->SetPosition(at);
    auto* v = root->AddComponent<Vehicle>();
    eng::Node* bodyNode = s.engine.CreateNode("body", root);
    bodyNode->SetLayer(9);
    bodyNode->AddComponent<eng::BoxCollider>()->SetSize({2, 0.5f, 1});
    auto* rb = bodyNode->AddComponent<eng::Rigidbody>();
    rb->SetMass(50);
    rb->SetUseGravity(false);
    auto* body = bodyNode->AddComponent<VehiclePart>();
    // A collider on a child of the part: the pad looks on its parent.
    eng::Node* bumper = s.engine.CreateNode("bumper", bodyNode);
    bumper->AddComponent<eng::BoxCollider>()->SetSize({0.2f, 0.2f, 1});
    eng::Node* wheelNode = s.engine.CreateNode("wheel", root);
    wheelNode->SetLocalPosition({4, 0, 0});
    wheelNode->AddComponent<eng::BoxCollider>()->SetSize({0.5f, 0.5f, 1});
    wheelNode->AddComponent<eng::Rigidbody>()->SetUseGravity(false);
    auto* wheel = wheelNode->AddComponent<VehiclePart>();
    v->_pushBody = rb;
    return {v, body, wheel};
}

TEST(SpeedBostTest, PadPushesIntactVehiclePartsAndIgnoresBodyPartsAndBrokenOnes) {
    HazardScene s;
    s.Floor(0);
    StickMan* man = s.Doll();
    TestVehicle tv = MakeVehicle(s, {0, 60, 0});
    eng::Node* n = s.engine.CreateNode("pad");
    auto* pad = n->AddComponent<SpeedBost>();
    pad->_force = 6000;
    s.Steps(1);
    eng::Rigidbody* push = tv.vehicle->_pushBody;
    pad->OnTriggerEnter(man->Part("footL")->GetComponent<eng::Collider>());
    tv.wheel->_IsBroken = true;
    pad->OnTriggerEnter(tv.wheel->GetComponent<eng::Collider>());
    s.Steps(12);
    EXPECT_EQ(push->Velocity().x, 0.0f);
    // The bumper's part is its parent: 10 steps of 6000 falling off, 5.5 x 6000 / 60 on 50 kg.
    pad->OnTriggerEnter(tv.body->node()->Find("bumper")->GetComponent<eng::Collider>());
    s.Steps(12);
    EXPECT_NEAR(push->Velocity().x, 5.5f * 6000 / 60 / 50, 1e-3);
}

TEST(GroundTest, DustStartsAt26AndABombRaisesATenth) {
    HazardScene s;
    eng::Node* floor = s.Box("floor", {0, -1}, {10, 2});
    auto* ground = floor->GetComponent<Ground>();
    eng::Rigidbody* rock = s.Body("rock", {0, 30, 0}, 4);
    s.Steps(1);
    struct Case {
        float speed;
        int particles;
    };
    // Mass 4: strength (4 x 0.75 + 1) x s / 200 = s / 50; 10 particles at strength 1.
    for (Case c : {Case{25.9f, 0}, Case{26.0f, 5}, Case{50, 10}}) {
        SCOPED_TRACE(c.speed);
        s.dustSystem->Clear();
        ground->OnCollisionEnter(Contact(rock->node(), {0, c.speed, 0}));
        EXPECT_EQ(s.dustSystem->ParticleCount(), c.particles);
    }
    // Up to three contact points each raise a burst.
    s.dustSystem->Clear();
    ground->OnCollisionEnter(Contact(rock->node(), {0, 50, 0}, {}, {0, 1, 0}, 4));
    EXPECT_EQ(s.dustSystem->ParticleCount(), 30);
    // A bomb of the same mass: a tenth of the strength.
    eng::Node* bombNode = s.engine.CreateNode("bomb");
    bombNode->SetPosition({5, 30, 0});
    bombNode->AddComponent<eng::BoxCollider>();
    auto* bombBody = bombNode->AddComponent<eng::Rigidbody>();
    bombBody->SetMass(4);
    bombBody->SetUseGravity(false);
    bombNode->AddComponent<Bomb>();
    s.dustSystem->Clear();
    ground->OnCollisionEnter(Contact(bombNode, {0, 50, 0}));
    EXPECT_EQ(s.dustSystem->ParticleCount(), 1);
    EXPECT_NEAR(s.dust->_lifeTime.min, s.dust->_origLifeTime.min * 0.1f, 1e-6);
}

TEST(GroundTest, SpeedUpGroundPushesIntactVehiclesOnlyDuringARunOnePushAtATime) {
    HazardScene s;
    eng::Node* floor = s.Box("floor", {0, -1}, {10, 2});
    auto* ground = floor->GetComponent<Ground>();
    ground->_UseSpeedUp = true;
    ground->_force = 123;  // the vehicle's own push does not depend on it
    ground->frame = 10;
    TestVehicle tv = MakeVehicle(s, {0, 60, 0});
    tv.vehicle->_MoveForce = {300, 0};
    s.Steps(1);
    eng::Rigidbody* push = tv.vehicle->_pushBody;
    ground->OnCollisionStay(Contact(tv.body->node(), {}));
    s.Steps(12);
    EXPECT_EQ(push->Velocity().x, 0.0f) << "no run has started";
    s.run->_IsStartGame = true;
    for (int i = 0; i < 12; ++i) {
        ground->OnCollisionStay(Contact(tv.body->node(), {}));
        s.Steps(1);
    }
    // One push of 300 / 3 N over 10 steps at a time: 5.5 x 100 / 60 on 50 kg per push; the
    // second starts only once the first has ended.
    float one = 5.5f * 100 / 60 / 50;
    EXPECT_GT(push->Velocity().x, one * 0.99f);
    EXPECT_LT(push->Velocity().x, one * 1.5f);
    s.Steps(15);  // the push running now ends
    float before = push->Velocity().x;
    tv.body->_IsBroken = true;
    for (int i = 0; i < 30; ++i) {
        ground->OnCollisionStay(Contact(tv.body->node(), {}));
        s.Steps(1);
    }
    EXPECT_EQ(push->Velocity().x, before) << "a broken part takes no new push";
}

TEST(GroundTest, SpeedUpGroundGivesAVehicleABoundedNumberOfPushesInARun) {
    // Glacier's speed ground throws a vehicle at a bouncy bank that throws it back: pushed on
    // every return, it shuttled between them for the rest of the run.
    HazardScene s;
    eng::Node* floor = s.Box("floor", {0, -1}, {10, 2});
    auto* ground = floor->GetComponent<Ground>();
    ground->_UseSpeedUp = true;
    ground->frame = 10;
    TestVehicle tv = MakeVehicle(s, {0, 60, 0});
    tv.vehicle->_MoveForce = {300, 0};
    tv.vehicle->_MaxSpeedUpPushes = 3;
    s.Steps(1);
    s.run->_IsStartGame = true;
    eng::Rigidbody* push = tv.vehicle->_pushBody;
    auto touch = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            ground->OnCollisionStay(Contact(tv.body->node(), {}));
            s.Steps(1);
        }
    };
    float one = 5.5f * 100 / 60 / 50;  // one push, as above
    touch(80);                         // room for seven pushes
    EXPECT_NEAR(push->Velocity().x, 3 * one, one / 2);
    float capped = push->Velocity().x;
    touch(40);
    EXPECT_EQ(push->Velocity().x, capped) << "no push past the bound";
}

TEST(BrickWallTest, StrikeFromCharacterOrVehicleLayerReleasesTheWholeWall) {
    for (int layer : {8, 9, 0, 10}) {
        SCOPED_TRACE(layer);
        HazardScene s;
        eng::Node* wall = s.engine.CreateNode("wall");
        std::vector<BrickWall*> bricks;
        for (int i = 0; i < 3; ++i) {
            eng::Node* b = s.engine.CreateNode("brick", wall);
            b->SetPosition({0, 40.5f + i * 0.5f, 0});
            b->AddComponent<eng::BoxCollider>()->SetSize({1, 0.5f, 1});
            b->AddComponent<eng::Rigidbody>()->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
            bricks.push_back(b->AddComponent<BrickWall>());
        }
        // A brick without a body is never released.
        auto* loose = s.engine.CreateNode("sign", wall)->AddComponent<BrickWall>();
        s.Steps(1);
        eng::Rigidbody* striker = s.Body("striker", {3, 40, 0});
        striker->node()->SetLayer(layer);
        bricks[1]->OnCollisionEnter(Contact(striker->node(), {5, 0, 0}));
        bool released = layer == 8 || layer == 9;
        for (BrickWall* b : bricks) {
            EXPECT_EQ(b->_isHit, released);
            EXPECT_EQ(b->GetComponent<eng::Rigidbody>()->Constraints(),
                      released ? 48 : eng::RigidbodyConstraints::FreezeAll);
        }
        EXPECT_FALSE(loose->_isHit);
    }
}

TEST(ConveyorTest, ConveyorReplacesTheVelocity) {
    HazardScene s;
    auto* belt = s.engine.CreateNode("belt")->AddComponent<Conveyor>();
    belt->_Force = 240;
    eng::Rigidbody* rock = s.Body("rock", {0, 20, 0});
    rock->SetVelocity({-7, 3, 0});
    s.Steps(1);
    s.engine.time.inFixedStep = true;
    belt->OnCollisionStay(Contact(rock->node(), {}));
    s.engine.time.inFixedStep = false;
    EXPECT_NEAR(rock->Velocity().x, 4, 1e-4);
    EXPECT_EQ(rock->Velocity().y, 0.0f);
}

}  // namespace
