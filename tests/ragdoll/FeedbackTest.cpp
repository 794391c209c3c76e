// Body feedback (hit sounds, the slow-on-hit switch, fixed spin, the anti-tunnelling guard)
// and the run hooks the rag doll reports to: ledger, countdown, freeze, missions, effects.
#include <gtest/gtest.h>

#include "engine/data/MemoryPrefsStore.h"
#include "engine/data/Prefs.h"
#include "profile/Func.h"
#include "progression/MissionSet.h"
#include "ragdoll/DontGoThroughThings.h"
#include "ragdoll/SlowOnHit.h"
#include "ragdoll/SoundHit.h"
#include "ragdoll/TestDoll.h"
#include "ragdoll/VelocityAngle.h"

namespace ragdoll_test {

// Drives single components through real contacts in a scene without gravity, then reads what they
// left behind: the last sound played, the time scale, a velocity, a score or a particle count.
// Tests that depend on saved settings call Profile first, which puts a Func on an in-memory store;
// the others run with no profile. The scene's run object carries the showcase flag, which several
// components consult before they react. Time advances in steps of a sixtieth of a second, so
// distances and delays in the cases are worked out from that.
class FeedbackTest : public ::testing::Test {
  protected:
    FeedbackTest() { scene.world.SetGravity({0, 0, 0}); }
    // The order matters. Members are destroyed in reverse, so the store goes before the scene; the
    // profile node is therefore destroyed and flushed while the store still exists, and the global
    // pointer is cleared so that it does not outlive the store.
    ~FeedbackTest() override {
        if (profile) scene.engine.Destroy(profile->node());
        scene.engine.FlushDestroyed();
        eng::prefs::SetCurrent(nullptr);
    }
    /// A free box, optionally a body part, moving at `velocity`.
    eng::Node* Mover(const std::string& name, Vec2 at, Vec2 velocity, bool bodyPart,
                     float size = 0.5f, int layer = kCharacterLayer) {
        // With no gravity, a mover keeps its line and speed until it touches something, so the
        // speed given is the speed at contact. The part component is added last, when the collider
        // and the body are already there.
        eng::Node* n = scene.engine.CreateNode(name);
        n->SetLayer(layer);
        n->SetPosition({at.x, at.y, 0});
        n->AddComponent<eng::BoxCollider>()->SetSize({size, size, size});
        auto* rb = n->AddComponent<eng::Rigidbody>();
        rb->SetMass(3);
        rb->SetVelocity({velocity.x, velocity.y, 0});
        if (bodyPart) n->AddComponent<StickManPart>();
        return n;
    }
    /// A profile on an in-memory store, for the sound and slow-motion switches.
    Func* Profile() {
        // The store must be current before Func is created, so that the profile starts on this
        // test's own settings.
        eng::prefs::SetCurrent(&store);
        profile = scene.engine.CreateNode("Func")->AddComponent<Func>();
        return profile;
    }

    RagdollScene scene;
    eng::MemoryPrefsStore store;
    // Stays null in tests that never call Profile; the destructor checks for that.
    Func* profile = nullptr;
};

TEST_F(FeedbackTest, SoundHitPlaysFromTenUnitsPerSecondScaledByThirty) {
    struct Case {
        float speed;
        bool bodyPart;
        int plays;
        float volume;
    };
    // The limit of 10 is inclusive and the volume is speed over 30: 10 gives a third, and 45 gives
    // 1.5, so it is not capped at 1. The last case is fast enough but not a body part, so it stays
    // silent.
    const Case cases[] = {
        {9.9f, true, 0, 0}, {10, true, 1, 1.0f / 3.0f}, {45, true, 1, 1.5f}, {45, false, 0, 0}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << (c.bodyPart ? " part" : " other"));
        // Rows 10 apart keep the cases from meeting: each wall reaches just 2 units above and
        // below its row.
        float y = float(i++) * 10;
        eng::Node* wall = scene.Box("wall", {2.5f, y}, {2, 4}, false);
        wall->AddComponent<eng::AudioSource>();
        auto* hit = wall->AddComponent<SoundHit>();
        hit->_AudioClip = {scene.clip};
        Mover("mover", {1.2f, y}, {c.speed, 0}, c.bodyPart);
        // The mover's edge starts at 1.45 and the wall's face is at 1.5, so even 9.9 units per
        // second, 0.165 a step, closes the gap in the first step.
        scene.Steps(3);
        const auto& last = wall->GetComponent<eng::AudioSource>()->LastOneShot();
        EXPECT_EQ(last.count, c.plays);
        if (c.plays) {
            EXPECT_FLOAT_EQ(last.volumeScale, c.volume);
        }
    }
}

TEST_F(FeedbackTest, SoundsRespectTheProfileAndTheShowcase) {
    Func* f = Profile();
    eng::Node* wall = scene.Box("wall", {2.5f, 0}, {2, 4}, false);
    auto* source = wall->AddComponent<eng::AudioSource>();
    auto* hit = wall->AddComponent<SoundHit>();
    hit->_AudioClip = {scene.clip};
    hit->Play({}, 1);  // an empty list has nothing to play
    EXPECT_EQ(source->LastOneShot().count, 0);
    f->Sound(-1);
    hit->Play(hit->_AudioClip, 1);
    EXPECT_EQ(source->LastOneShot().count, 0);
    f->Sound(1);
    scene.run->_IsAnimMainMenuIsPlay = true;
    Mover("mover", {1.2f, 0}, {40, 0}, true);
    scene.Steps(3);
    EXPECT_EQ(source->LastOneShot().count, 0);
    // A direct Play still sounds in the showcase, so the showcase check belongs to the handling of
    // contacts and not to Play itself.
    hit->Play(hit->_AudioClip, 0.5f);
    EXPECT_EQ(source->LastOneShot().count, 1);
}

TEST_F(FeedbackTest, SlowMotionSwitchOffKeepsTheTimeScale) {
    Func* f = Profile();
    f->Slow(-1);
    Doll d = scene.Spawn({0, 10});
    scene.Steps(1);
    d.man->_AddArowForce(0);
    d.Part("spine3")->_TakeDamage(300, {}, 1);
    // Shows that a bone really broke; without that, an unchanged time scale would prove nothing
    // about the switch.
    EXPECT_EQ(d.man->_TotalBoneBreak, 1);
    EXPECT_FLOAT_EQ(scene.engine.time.timeScale, 1.0f);
}

TEST_F(FeedbackTest, AnyContactWithSlowOnHitFreezesTheShowcase) {
    eng::Node* bomb = scene.Box("bomb", {2.5f, 0}, {2, 2}, false);
    bomb->AddComponent<SlowOnHit>();
    scene.run->_IsAnimMainMenuIsPlay = true;
    // A slow crate that is no body part, to show that neither speed nor kind matters here.
    Mover("crate", {1.2f, 0}, {5, 0}, false);
    scene.Steps(3);
    EXPECT_TRUE(scene.engine.IsRoutineRunning(scene.run->_CoroSlowTime));
    // The routine is running but still waiting, so time is at full speed just after the hit.
    EXPECT_FLOAT_EQ(scene.engine.time.timeScale, 1.0f);
    scene.Steps(15);  // 0.25 s of game time after the hit
    EXPECT_FLOAT_EQ(scene.engine.time.timeScale, 0.01f);
}

TEST_F(FeedbackTest, VelocityAngleKeepsItsSpin) {
    eng::Node* disc = Mover("disc", {0, 0}, {0, 0}, false, 0.5f, 0);
    auto* spin = disc->AddComponent<VelocityAngle>();
    spin->_velocity = -4;
    disc->GetComponent<eng::Rigidbody>()->SetAngularDrag(0);
    EXPECT_EQ(spin->_rigidbody.get(), disc->GetComponent<eng::Rigidbody>());
    scene.Steps(1);
    // Forces a wrong spin from outside. It must be gone after a single step, so the component sets
    // its spin again as the body moves and not just once at the start.
    disc->GetComponent<eng::Rigidbody>()->SetAngularVelocity({0, 0, 9});
    scene.Steps(1);
    EXPECT_FLOAT_EQ(disc->GetComponent<eng::Rigidbody>()->AngularVelocity().z, -4);
}

TEST_F(FeedbackTest, GuardStopsTheBodyInFrontOfAThinWall) {
    // A 0.5 box (smallest half-size 0.25) moving 0.3 per step toward a wall whose face is 0.2
    // ahead. The wall is on a layer the body does not collide with, so only the guard stops it.
    constexpr int kWallLayer = 4;
    scene.world.IgnoreLayerCollision(kCharacterLayer, kWallLayer);
    scene.Box("wall", {0.25f, 0}, {0.1f, 4}, false, kWallLayer);
    eng::Node* body = Mover("body", {0, 0}, {18, 0}, false);
    auto* guard = body->AddComponent<DontGoThroughThings>();
    guard->layerMask = 1u << kWallLayer;
    // The partial extent is nine tenths of the smallest half-size, 0.25 x 0.9 = 0.225, and the
    // squared extent is 0.25 x 0.25 = 0.0625.
    EXPECT_FLOAT_EQ(guard->minimumExtent, 0.25f);
    EXPECT_FLOAT_EQ(guard->partialExtent, 0.225f);
    EXPECT_FLOAT_EQ(guard->sqrMinimumExtent, 0.0625f);
    auto* rb = body->GetComponent<eng::Rigidbody>();

    // Steps the world directly, since scene.Steps would run the components too; FixedUpdate is
    // then called by hand, and the position can be read before and after the correction.
    scene.world.Step(float(kStep));  // the physics alone: the body passes the wall's face
    EXPECT_NEAR(rb->Position().x, 0.3f, 1e-4f);
    guard->FixedUpdate();
    // The move of 0.3 exceeds the minimum extent of 0.25, so the guard acts and sets the centre
    // 0.225 short of the face at 0.2, which is -0.025.
    EXPECT_NEAR(rb->Position().x, 0.2f - 0.225f, 1e-4f);
    EXPECT_EQ(guard->previousPosition, rb->Position());
    EXPECT_NEAR(rb->Velocity().x, 18, 1e-3f) << "the guard does not touch the velocity";

    // Slow moves cost nothing; kinematic bodies are never corrected.
    rb->SetVelocity({6, 0, 0});
    scene.world.Step(float(kStep));
    guard->FixedUpdate();
    // At 6 units per second the step is 0.1, below the extent of 0.25, so the body simply goes
    // from -0.025 to 0.075.
    EXPECT_NEAR(rb->Position().x, 0.075f, 1e-4f);
    rb->SetKinematic(true);
    body->SetPosition({1, 0, 0});
    guard->FixedUpdate();
    EXPECT_EQ(body->Position().x, 1.0f);
    // For a kinematic body the remembered position is not updated either: it keeps 0.075 although
    // the body now stands at 1.
    EXPECT_NEAR(guard->previousPosition.x, 0.075f, 1e-4f);
}

TEST_F(FeedbackTest, LedgerKeepsEveryCategoryOutsideTheShowcase) {
    GamePlayCTL* run = scene.run;
    EXPECT_EQ(run->AllScores.size(), 6u);
    run->AddScore(40, ScoreEnum::Regular);
    run->AddScore(100, ScoreEnum::Flip);
    run->AddScore(-5, ScoreEnum::Regular);
    EXPECT_EQ(run->Score, 135);
    EXPECT_EQ(run->AllScores[ScoreEnum::Regular], 35);
    EXPECT_EQ(run->AllScores[ScoreEnum::Flip], 100);
    run->_IsAnimMainMenuIsPlay = true;
    run->AddScore(1000, ScoreEnum::Air);
    EXPECT_EQ(run->Score, 135);
    EXPECT_EQ(run->AllScores[ScoreEnum::Air], 0);
}

TEST_F(FeedbackTest, CountdownEndsTheRunUnlessCancelled) {
    GamePlayCTL* run = scene.run;
    run->_End();
    scene.Steps(120);
    run->StopEnd();
    // Without the cancel, 120 + 120 steps would make 4 s, well past the three-second countdown.
    scene.Steps(120);
    EXPECT_FALSE(run->_IsComplete);
    run->_End();
    // The second countdown starts from zero: 179 steps fall just short of 3 s, and two more pass
    // it.
    scene.Steps(179);
    EXPECT_FALSE(run->_IsComplete);
    scene.Steps(2);
    EXPECT_TRUE(run->_IsComplete);
    // Finished: a body moving or resting again changes nothing.
    run->StopEnd();
    run->_End();
    EXPECT_FALSE(scene.engine.IsRoutineRunning(run->_CoroCountDown));
}

TEST_F(FeedbackTest, MissionGoalComesFromTheProfile) {
    Func* f = Profile();
    struct Case {
        const char* saved;
        GoalType goal;
    };
    // (No stored mission draws a new one: tests/progression.)
    for (Case c : {Case{"Bones", GoalType::Bones}, Case{"Velocity", GoalType::Velocity},
                   Case{"Nonsense", GoalType::Score}}) {
        // The name must be saved before the MissionSet is created, as the goal is already expected
        // right after AddComponent. An unknown name falls back to Score.
        f->MissionSaveName(c.saved);
        MissionSet* m = scene.engine.CreateNode("missions")->AddComponent<MissionSet>();
        EXPECT_EQ(MissionSet::_instance, m);
        EXPECT_EQ(m->_MissionType, c.goal) << c.saved;
        scene.engine.Destroy(m->node());
        scene.engine.FlushDestroyed();
    }
}

TEST_F(FeedbackTest, BoneMissionOfOneKindCountsEachBreak) {
    Func* f = Profile();
    f->MissionSaveName("Bones");
    f->PartBreakBoneMission("Leg");
    scene.engine.CreateNode("missions")->AddComponent<MissionSet>();
    Doll d = scene.Spawn({0, 10});
    scene.Steps(1);
    // Both breaks of the same leg count, the arm is of another kind, and the last hit breaks
    // nothing, which leaves 2.
    d.Part("legLL")->_TakeDamage(150, {}, 1);
    d.Part("legLL")->_TakeDamage(150, {}, 1);
    d.Part("armLL")->_TakeDamage(150, {}, 1);
    d.Part("legRL")->_TakeDamage(100, {}, 1);  // not above BreakDmg
    EXPECT_FLOAT_EQ(f->MissionSaveCurrentCount(), 2);
}

TEST_F(FeedbackTest, EffectsAreFoundByNameInAnyCaseAndScaleWithStrength) {
    EXPECT_EQ(ParticlesManager::Get("blood"), scene.blood);
    EXPECT_EQ(ParticlesManager::Get("BLOOD"), scene.blood);
    EXPECT_EQ(ParticlesManager::Get("dust"), nullptr);
    auto* ps = scene.blood->_particle.get();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->playOnAwake);
    struct Case {
        float strength;
        int count;
        float scale;
    };
    // Strength is held between 0 and 5 and gives ten particles per unit, so 7 counts as 5 and
    // emits 50. Halves round to the even number: 0.25 gives 2.5 and emits 2, 0.35 gives 3.5 and
    // emits 4.
    for (Case c : {Case{7, 50, 5}, Case{1, 10, 1}, Case{0.25f, 2, 0.25f}, Case{0.35f, 4, 0.35f},
                   Case{-1, 0, 0}}) {
        SCOPED_TRACE(c.strength);
        ps->Clear();
        scene.blood->Emit({1, 2, 0}, 30, c.strength);
        EXPECT_EQ(scene.blood->_count, c.count);
        EXPECT_EQ(ps->ParticleCount(), c.count);
        EXPECT_FLOAT_EQ(ps->startLifetime.max, 0.5f * c.scale);
        EXPECT_EQ(scene.blood->node()->Position(), Vec3(1, 2, 0));
        EXPECT_NEAR(scene.blood->node()->EulerAngles().z, 30, 1e-3f);
    }
    // An effect that is inactive when the registry is made is never registered.
    eng::Node* root = scene.engine.CreateNode("more");
    eng::Node* dust = scene.engine.CreateNode("Dust", root);
    dust->AddComponent<eng::ParticleSystem>();
    dust->AddComponent<ParticleElement>();
    eng::Node* off = scene.engine.CreateNode("Crash", root);
    off->SetActive(false);
    off->AddComponent<eng::ParticleSystem>();
    off->AddComponent<ParticleElement>();
    // The registry is added last because it collects the effects that exist beneath it at that
    // moment.
    root->AddComponent<ParticlesManager>();
    EXPECT_NE(ParticlesManager::Get("dust"), nullptr);
    EXPECT_EQ(ParticlesManager::Get("Crash"), nullptr);
    EXPECT_EQ(ParticlesManager::Get("Blood"), nullptr) << "the newest registry replaces the old";
}

}  // namespace ragdoll_test
