// Particle systems: bursts, play/stop/looping emission, lifetimes, gravity, start ranges from
// the game's seeded generator (same seed, same particles), play-on-awake and drawing.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

namespace {

// Steps particle systems by fixed frame times and compares counts, positions and colours with
// hand-worked values. Make builds a system with single-valued ranges, no spread and no steady
// emission, so a test turns on just the behaviour it checks. Tests that call Emit first step the
// engine once, then emit and step on to let particles age and move. The drawing test uses the
// render fixture instead, and checks batch statistics as well as pixels.
class ParticleTest : public ::testing::Test {
  protected:
    ParticleSystem* Make(Engine& e, bool playOnAwake = false) {
        Node* n = e.CreateNode("dust");
        auto* p = n->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->rateOverTime = 0;
        p->startLifetime = {1, 1};
        p->startSpeed = {2, 2};
        p->shapeAngle = 0;
        return p;
    }
};

TEST_F(ParticleTest, EmitThrowsACountAtOnceAndLifetimesEndThem) {
    Engine e;
    ParticleSystem* p = Make(e);
    e.StepFrame(1.0 / 60);
    p->Emit(25);
    EXPECT_EQ(p->ParticleCount(), 25);
    p->maxParticles = 30;
    // 25 live particles plus 25 asked for would be 50, so only 5 of the second lot fit.
    p->Emit(25);
    EXPECT_EQ(p->ParticleCount(), 30) << "capped at maxParticles";
    // After 59 steps the particles are 59/60 s old and still alive. The next step takes them past
    // one second, and its extra millisecond keeps float rounding from leaving them just short of
    // it.
    for (int i = 0; i < 59; ++i) e.StepFrame(1.0 / 60);
    EXPECT_EQ(p->ParticleCount(), 30);
    e.StepFrame(1.0 / 60 + 1e-3);
    EXPECT_EQ(p->ParticleCount(), 0) << "gone after their one-second life";
}

TEST_F(ParticleTest, MotionFollowsSpeedDirectionAndGravity) {
    Engine e;
    ParticleSystem* p = Make(e);
    p->node()->SetLocalRotation(Quat::FromZ(-90));  // the node's up now points along +x
    p->gravity = {0, -10, 0};
    e.StepFrame(1.0 / 60);
    p->Emit(1);
    for (int i = 0; i < 30; ++i) e.StepFrame(1.0 / 60);
    const auto& q = p->Particles().front();
    EXPECT_NEAR(q.position.x, 1.0f, 1e-3f) << "2 units/s for half a second along the node's up";
    // The value fits a stepper that changes the speed before the position: n steps fall by g * dt
    // * dt * n(n + 1) / 2. With 30 steps that is 1.25 * 31/30, about 1.292. Moving first would
    // give 29/30 instead, so the order inside a step matters.
    EXPECT_NEAR(q.position.y, -0.5f * 10 * 0.25f * (1 + 1.0f / 30), 1e-3f) << "falling";
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    // Uses a fresh Engine for each run and seeds it before the particles are made, so nothing but
    // the seed can differ. The ranges are widened because single-valued ones would give equal
    // results for any seed.
    auto run = [&](uint64_t seed) {
        Engine e;
        e.random.Seed(seed);
        ParticleSystem* p = Make(e);
        p->startSpeed = {1, 5};
        p->startSize = {0.1f, 0.4f};
        p->shapeAngle = 60;
        e.StepFrame(1.0 / 60);
        p->Emit(20);
        for (int i = 0; i < 10; ++i) e.StepFrame(1.0 / 60);
        std::vector<float> out;
        for (auto& q : p->Particles()) out.insert(out.end(), {q.position.x, q.position.y, q.size});
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleTest, PlayStopLoopingAndPlayOnAwake) {
    Engine e;
    ParticleSystem* awake = Make(e, true);
    awake->burstCount = 5;
    ParticleSystem* quiet = Make(e, false);
    quiet->burstCount = 5;
    e.StepFrame(1.0 / 60);
    EXPECT_EQ(awake->ParticleCount(), 5) << "play-on-awake bursts when the node starts";
    EXPECT_EQ(quiet->ParticleCount(), 0);

    quiet->rateOverTime = 20;
    quiet->startLifetime = {10, 10};
    quiet->Play();
    // The burst comes from Play itself, before another step has run.
    EXPECT_EQ(quiet->ParticleCount(), 5);
    for (int i = 0; i < 60; ++i) e.StepFrame(1.0 / 60);
    // Sixty steps of 1/60 s at 20 a second add 20 to the burst of 5. The ten-second lifetime keeps
    // deaths out of this count and the ones after it.
    EXPECT_NEAR(quiet->ParticleCount(), 5 + 20, 1) << "twenty a second while playing";
    quiet->Stop();
    for (int i = 0; i < 60; ++i) e.StepFrame(1.0 / 60);
    EXPECT_NEAR(quiet->ParticleCount(), 25, 1) << "stopped: no new ones, the live ones stay";

    // Removes the 25 still alive, so the next count holds the new cycle alone: 0.5 s at 20 a
    // second is 10.
    quiet->Clear();
    quiet->looping = false;
    quiet->duration = 0.5f;
    quiet->burstCount = 0;
    quiet->Play();
    for (int i = 0; i < 120; ++i) e.StepFrame(1.0 / 60);
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_NEAR(quiet->ParticleCount(), 10, 1) << "one half-second cycle without looping";

    quiet->node()->SetActive(false);
    EXPECT_EQ(quiet->ParticleCount(), 0) << "deactivation clears the effect";
}

class ParticleDrawTest : public RenderFixture {};

TEST_F(ParticleDrawTest, DrawnAsOneBatchOfDiscs) {
    Node* cam = engine.CreateNode("world");
    cam->SetLocalPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographicSize = 10;  // 10 pixels a unit
    c->backgroundColor = Color::Black();
    Node* n = engine.CreateNode("burst");
    auto* p = n->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->startSpeed = {0, 0};
    p->startSize = {2, 2};
    p->startColor = {0, 1, 0, 1};
    engine.StepFrame(1.0 / 60);
    p->Emit(40);
    Draw();
    EXPECT_EQ(backend->Stats().drawCalls, 1);
    // Two triangles for each of the 40 particles.
    EXPECT_EQ(backend->Stats().triangles, 80);
    EXPECT_TRUE(testpic::Near(At(0, 0), {0, 255, 0}, 2));
    // Size 2 at 10 pixels a unit gives a radius of 10 pixels, so 15 is outside.
    EXPECT_TRUE(testpic::Near(At(0, 15), {0, 0, 0}, 2)) << "a 20-pixel disc, nothing beyond";
}

}  // namespace
