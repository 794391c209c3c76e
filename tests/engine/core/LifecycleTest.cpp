// Lifecycle order, deferred destruction, opt-in hooks and the fixed-step clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

// Records the order of lifecycle hooks in a shared list and counts fixed steps, to pin down when
// the engine calls components. Probe appends its tag and the hook name to the list, and tests
// compare the whole list after creating nodes, stepping frames, toggling them or destroying them.
// Idle and StepCounter override only a few hooks and count calls instead. The clock tests feed
// fixed frame times to StepFrame, so their results do not depend on the speed of the machine.
std::vector<std::string> g_calls;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

struct Idle : Component {
    int starts = 0;
    void Start() override { ++starts; }
};

class LifecycleTest : public ::testing::Test {
  protected:
    // The list is global and outlives each fixture, so entries from an earlier test would break
    // the exact comparisons.
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, OrderOfTheFirstFrameAndTeardown) {
    Node* parent = engine.CreateNode("parent");
    Node* child = engine.CreateNode("child", parent);
    parent->AddComponent<Probe>("a");
    child->AddComponent<Probe>("b");
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    g_calls.clear();

    // One frame of 1/60 s holds exactly one fixed step. Each phase runs over all components before
    // the next begins, parent before child.
    engine.StepFrame(1.0 / 60.0);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                        "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    g_calls.clear();

    Ref<Node> ref = parent;
    Ref<Probe> probe = child->GetComponent<Probe>();
    engine.Destroy(parent);
    // References turn null as soon as Destroy is called, even though the objects live on until
    // their teardown hooks have run.
    EXPECT_TRUE(ref == nullptr);  // none at once
    EXPECT_TRUE(probe == nullptr);
    EXPECT_TRUE(g_calls.empty());  // teardown waits for the end of the frame
    engine.StepFrame(1.0 / 60.0);
    // Teardown goes child first, and both OnDisable calls come before the first OnDestroy.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.OnDisable", "a.OnDisable", "b.OnDestroy",
                                                 "a.OnDestroy"}));
    EXPECT_EQ(engine.Root()->ChildCount(), 0u);
}

TEST_F(LifecycleTest, InactiveNodesWakeWhenFirstActivated) {
    Node* n = engine.CreateNode("n");
    // Deactivated before the component is added, so Awake is held back until the first activation.
    // Later toggles bring only OnDisable and OnEnable.
    n->SetActive(false);
    n->AddComponent<Probe>("c");
    EXPECT_TRUE(g_calls.empty());
    n->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_calls.clear();
    n->SetActive(false);
    n->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, HooksNotOverriddenAreDroppedAndStartRunsOnce) {
    Node* n = engine.CreateNode("n");
    Idle* idle = n->AddComponent<Idle>();
    for (int i = 0; i < 3; ++i) engine.StepFrame(1.0 / 60.0);
    n->SetActive(false);
    n->SetActive(true);
    engine.StepFrame(1.0 / 60.0);
    // Neither further frames nor a new activation may run Start again.
    EXPECT_EQ(idle->starts, 1);
}

struct StepCounter : Component {
    int fixed = 0, frames = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
};

TEST(FixedStepClock, StepsFollowTheTimeScale) {
    struct Case {
        float scale;
        int frames;
        int expectedSteps;
    };
    for (Case c :
         {Case{1.0f, 60, 60}, Case{0.2f, 60, 12}, Case{0.0f, 60, 0}, Case{0.01f, 600, 6}}) {
        // A new engine for each case, so no leftover fraction of a step carries over.
        Engine e;
        auto* counter = e.CreateNode("n")->AddComponent<StepCounter>();
        e.time.timeScale = c.scale;
        for (int i = 0; i < c.frames; ++i) e.StepFrame(1.0 / 60.0);
        // The steps are 1/60 s of game time: 60 frames at scale 0.2 make 0.2 s or 12 steps, and
        // 600 at 0.01 make 0.1 s or 6. Update still runs on each frame, even at scale 0.
        EXPECT_EQ(counter->fixed, c.expectedSteps) << "scale " << c.scale;
        EXPECT_EQ(counter->frames, c.frames);
    }
}

TEST_F(LifecycleTest, SlowMotionGivesOneStepEveryFifthFrame) {
    auto* counter = engine.CreateNode("n")->AddComponent<StepCounter>();
    engine.time.timeScale = 0.2f;
    std::vector<int> stepFrames;
    for (int f = 1; f <= 25; ++f) {
        int before = counter->fixed;
        engine.StepFrame(1.0 / 60.0);
        if (counter->fixed != before) stepFrames.push_back(f);
    }
    // Each frame adds a fifth of a step, so the sum reaches a whole step on frames 5, 10 and so
    // on.
    EXPECT_EQ(stepFrames, (std::vector<int>{5, 10, 15, 20, 25}));
}

TEST_F(LifecycleTest, LongFramesAreCappedAndRealTimeIsSeparate) {
    auto* counter = engine.CreateNode("n")->AddComponent<StepCounter>();
    engine.StepFrame(2.0);  // a hitch: only 1/3 s of game time passes
    // 1/3 s divided into steps of 1/60 s gives 20, while unscaled time takes the full 2 s.
    EXPECT_EQ(counter->fixed, 20);
    EXPECT_NEAR(engine.time.time, 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(engine.time.unscaledTime, 2.0, 1e-9);
}

}  // namespace
