// Bombs: the trigger speed is inclusive, a set-off bomb schedules once, chains reach each bomb
// once, the blast's six steps wound with a falling force and never push the bomb's own body.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "hazards/Bomb.h"

namespace {

using namespace hazard_test;

/// A bomb with a kinematic body and no collider of its own unless asked.
Bomb* MakeBomb(HazardScene& s, Vec3 at, bool shell = false) {
    eng::Node* n = s.engine.CreateNode("Bomb");
    n->SetPosition(at);
    auto* body = n->AddComponent<eng::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(5);
    eng::Node* child = s.engine.CreateNode("Body", n);
    if (shell) child->AddComponent<eng::SphereCollider>()->SetRadius(0.4f);
    auto* bomb = n->AddComponent<Bomb>();
    bomb->_BombChild = child;
    return bomb;
}

TEST(BombTest, ContactAtTriggerForceSetsItOffAndSlowerNeverDoes) {
    HazardScene s;
    Bomb* bomb = MakeBomb(s, {0, 20, 0});
    eng::Rigidbody* other = s.Body("rock", {0, 22, 0});
    s.Steps(1);
    for (int i = 0; i < 20; ++i) bomb->OnCollisionEnter(Contact(other->node(), {0, -9.999f, 0}));
    EXPECT_FALSE(bomb->_IsBum);
    size_t before = s.engine.RoutineCount();
    bomb->OnCollisionEnter(Contact(other->node(), {6, -8, 0}));  // exactly 10
    EXPECT_TRUE(bomb->_IsBum);
    EXPECT_EQ(s.engine.RoutineCount(), before + 1);
    // A second hard contact during the delay schedules nothing more.
    bomb->OnCollisionEnter(Contact(other->node(), {0, -50, 0}));
    EXPECT_EQ(s.engine.RoutineCount(), before + 1);
}

TEST(BombTest, BlastStepsWoundWithFallingForce) {
    HazardScene s;
    s.Floor(0);
    StickMan* man = s.Doll();
    s.Steps(2);
    StickManPart* spine = man->Part("spine1");
    eng::Rigidbody* spineBody = spine->GetComponent<eng::Rigidbody>();
    spineBody->SetKinematic(true);  // stays put so that every step reaches it
    // The bomb sits inside the part: the first step has radius 0.
    Bomb* bomb = MakeBomb(s, spine->node()->Position());
    s.Steps(1);
    s.hits.clear();
    bomb->Blow(0);
    s.Steps(12);
    EXPECT_EQ(s.HitsOn(spine), (std::vector<int>{50, 41, 33, 24, 16, 8}));
    // Two seconds after the blast the bomb is gone.
    eng::Ref<eng::Node> ref = bomb->node();
    s.Steps(130);
    EXPECT_FALSE(ref);
}

TEST(BombTest, BlastNeverPushesTheBombsOwnBody) {
    HazardScene s;
    // A shell collider that stays on through the blast, on the bomb's own free body.
    Bomb* bomb = MakeBomb(s, {0, 40, 0}, true);
    eng::Rigidbody* rock = s.Body("rock", {2, 40, 0});
    bomb->_BombChild = nullptr;
    s.Steps(1);
    bomb->Blow(0);
    s.Steps(10);
    EXPECT_EQ(bomb->GetComponent<eng::Rigidbody>()->Velocity().Length(), 0.0f);
    EXPECT_GT(rock->Velocity().x, 0.0f) << "the blast did reach the rock beside it";
}

TEST(BombTest, TwoBombsChainOnce) {
    HazardScene s;
    Bomb* a = MakeBomb(s, {0, 30, 0}, true);
    Bomb* b = MakeBomb(s, {1.5f, 30, 0}, true);
    s.Steps(1);
    b->_blowDelay = 0.05f;
    eng::Ref<Bomb> refB = b;
    size_t base = s.engine.RoutineCount();
    a->Blow(0);
    size_t most = 0;
    bool bSetOffAt = false;
    int stepsToB = 0;
    for (int i = 0; i < 30; ++i) {
        s.Steps(1);
        most = std::max(most, s.engine.RoutineCount() - base);
        if (refB && refB->_IsBum && !bSetOffAt) {
            bSetOffAt = true;
            stepsToB = i;
        }
    }
    EXPECT_TRUE(bSetOffAt);
    EXPECT_LE(stepsToB, 2);
    EXPECT_EQ(most, 2u) << "A's blast and B's one scheduled blast, nothing more";
    // B blasted too: its collider went off with its body.
    ASSERT_TRUE(refB);
    EXPECT_FALSE(refB->_collider && refB->_collider->Enabled());
}

TEST(BombTest, InTheShowcaseTheBombFreezesThePictureHidesTheExtraEffectAndChainsAtOnce) {
    HazardScene s;
    s.run->_IsAnimMainMenuIsPlay = true;
    Bomb* a = MakeBomb(s, {0, 30, 0}, true);
    Bomb* b = MakeBomb(s, {1.5f, 30, 0}, true);
    eng::Node* blast = s.engine.CreateNode("Blast", a->node());
    blast->AddComponent<eng::ParticleSystem>()->playOnAwake = false;
    eng::Node* smoke = s.engine.CreateNode("Smoke", blast);
    smoke->AddComponent<eng::ParticleSystem>()->playOnAwake = false;
    a->_blowParticles = blast->GetComponent<eng::ParticleSystem>();
    eng::Rigidbody* rock = s.Body("rock", {0, 32, 0});
    s.Steps(1);
    a->OnCollisionEnter(Contact(rock->node(), {0, -12, 0}));
    int steps = 0;
    while (!b->_IsBum && steps < 10) s.Steps(1), ++steps;
    EXPECT_FALSE(smoke->ActiveSelf()) << "the extra effect stays hidden in the showcase";
    EXPECT_TRUE(blast->GetComponent<eng::ParticleSystem>()->IsPlaying());
    ASSERT_TRUE(b->_IsBum);
    // Chained with no random delay: B's body is gone within two frames of being reached.
    s.Steps(2);
    EXPECT_FALSE(b->_collider->Enabled());
    // A quarter second after the first contact the picture freezes.
    for (int i = 0; i < 15 && s.engine.time.timeScale == 1; ++i) s.Steps(1);
    EXPECT_FLOAT_EQ(s.engine.time.timeScale, 0.01f);
}

}  // namespace
