// Tweens on the engine's test clock: forward, reverse, reset, delay, styles, time scale, curves,
// the finished notification (event and message) at the right frame, and each kind of tween.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UiModule.h"

using namespace eng;

namespace {

// Steps tweens by hand and compares the value they drive after each frame. The fixture's tween
// moves x from 0 to 10 in 0.5 s, so a frame of 0.125 s is a quarter of the way, or 2.5 units, and
// whole runs can be compared for equality. It starts playing on the first step without a call to
// play it, so a test changes its settings before stepping. Run collects the positions while
// `finished` counts the notifications. The last two tests build their own engine, for the other
// kinds of tween and for tweens made from templates.
constexpr double kFrame = 0.125;  // exact in binary: factors land on exact values

// Counts the calls that arrive by operation name rather than through a subscription.
struct Receiver : Component {
    int calls = 0;
    void Done() { ++calls; }
};

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterUiComponents();
        // The tween knows its operation only as the string "Done", so the name has to be
        // registered with the method behind it.
        Register<Receiver>("TweenTestReceiver").Method("Done", &Receiver::Done);
        node = engine.CreateNode("mover");
        tween = node->AddComponent<TweenPosition>();
        tween->from = {0, 0, 0};
        tween->to = {10, 0, 0};
        tween->duration = 0.5f;
        // This counter subscribes first; tests that add a listener of their own still have it
        // counting.
        tween->onFinished.Subscribe([this] { ++finished; });
    }
    float X() const { return node->LocalPosition().x; }
    // Steps n frames and returns x after each.
    std::vector<float> Run(int n) {
        std::vector<float> xs;
        for (int i = 0; i < n; ++i) {
            engine.StepFrame(kFrame);
            xs.push_back(X());
        }
        return xs;
    }

    Engine engine;
    Node* node = nullptr;
    TweenPosition* tween = nullptr;
    int finished = 0;
};

TEST_F(TweenTest, ForwardReachesTheEndAndFinishesOnThatFrame) {
    std::vector<float> xs;
    std::vector<int> done;
    for (int i = 0; i < 5; ++i) {
        engine.StepFrame(kFrame);
        xs.push_back(X());
        done.push_back(finished);
    }
    EXPECT_EQ(xs, (std::vector<float>{2.5f, 5, 7.5f, 10, 10}));
    // The fifth frame shows that a finished tween neither moves nor notifies again.
    EXPECT_EQ(done, (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_FALSE(tween->Enabled()) << "a finished tween disables itself";
}

TEST_F(TweenTest, ReverseRunsBackAndFinishesAtTheStart) {
    Run(4);
    ASSERT_EQ(finished, 1);
    // No reset is needed: the tween is at its end, and playing in reverse runs on from there.
    tween->PlayReverse();
    EXPECT_TRUE(tween->Enabled()) << "enabled while playing";
    EXPECT_EQ(Run(4), (std::vector<float>{7.5f, 5, 2.5f, 0}));
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(tween->Enabled());
}

TEST_F(TweenTest, ResetToBeginningAppliesTheStartAtOnceInEitherDirection) {
    Run(2);
    ASSERT_EQ(X(), 5);
    tween->ResetToBeginning();
    EXPECT_EQ(X(), 0) << "forward: back to `from` before the next frame";
    EXPECT_EQ(Run(1), (std::vector<float>{2.5f}));

    // Reversing alone would run on from x = 2.5; the reset that follows jumps to the start of the
    // new direction, which is 10.
    tween->PlayReverse();
    tween->ResetToBeginning();
    EXPECT_EQ(X(), 10) << "reverse: the beginning is `to`";
    EXPECT_EQ(Run(2), (std::vector<float>{7.5f, 5}));
}

TEST_F(TweenTest, DelayHoldsTheStartAndCountsAgainAfterAReset) {
    tween->delay = 0.25f;
    std::vector<int> done;
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        engine.StepFrame(kFrame);
        xs.push_back(X());
        done.push_back(finished);
    }
    // The delay takes two frames and the movement four, so the end falls on the sixth.
    EXPECT_EQ(xs, (std::vector<float>{0, 0, 2.5f, 5, 7.5f, 10}));
    EXPECT_EQ(done, (std::vector<int>{0, 0, 0, 0, 0, 1})) << "finished at delay + duration";

    tween->ResetToBeginning();
    // The first run disabled the tween, so after the reset it has to be played again.
    tween->PlayForward();
    EXPECT_EQ(Run(3), (std::vector<float>{0, 0, 2.5f}));
}

TEST_F(TweenTest, APartFrameAfterTheDelayMovesByWhatIsLeft) {
    tween->delay = 0.1f;
    engine.StepFrame(kFrame);
    // The frame overshoots the delay by 0.025 s, a twentieth of the duration, which gives 0.5
    // units. The check allows a tolerance because 0.1 is not exact in binary.
    EXPECT_NEAR(X(), 10 * 0.025f / 0.5f, 1e-4f);
}

TEST_F(TweenTest, FinishMessageReachesTheNamedOperation) {
    Node* target = engine.CreateNode("target");
    auto* r = target->AddComponent<Receiver>();
    tween->onFinishedTarget = target;
    tween->onFinishedMethod = "Done";
    Run(3);
    EXPECT_EQ(r->calls, 0);
    // The tween ends on the first of these three frames; the other two would reveal a repeated
    // message.
    Run(3);
    EXPECT_EQ(r->calls, 1);
}

TEST_F(TweenTest, AListenerMayRestartTheTweenFromOnFinished) {
    // The restart happens inside the notification, so the tween must not disable itself once its
    // listeners return.
    tween->onFinished.Subscribe([this] {
        tween->ResetToBeginning();
        tween->PlayForward();
    });
    Run(4);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(tween->Enabled());
    EXPECT_EQ(Run(1), (std::vector<float>{2.5f}));
}

TEST_F(TweenTest, LoopAndPingPongNeverFinish) {
    tween->style = Tweener::Style::Loop;
    // The loop shows its end value, 10, for one frame, then wraps from factor 1.25 to 0.25 and so
    // gives 2.5, not 0.
    EXPECT_EQ(Run(6), (std::vector<float>{2.5f, 5, 7.5f, 10, 2.5f, 5}));
    tween->style = Tweener::Style::PingPong;
    tween->ResetToBeginning();
    // At the end the surplus turns back instead: factor 1.25 becomes 0.75, which is 7.5.
    EXPECT_EQ(Run(6), (std::vector<float>{2.5f, 5, 7.5f, 10, 7.5f, 5}));
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(tween->Enabled());
}

TEST_F(TweenTest, TimeScaleStopsOnlyTweensOnGameTime) {
    engine.time.timeScale = 0;
    Run(1);
    EXPECT_EQ(X(), 2.5f) << "interface tweens ignore the time scale by default";
    tween->ignoreTimeScale = false;
    Run(2);
    EXPECT_EQ(X(), 2.5f) << "a game-time tween waits while the game is paused";
}

TEST_F(TweenTest, CurvesShapeTheMiddle) {
    struct Case {
        Tweener::Curve curve;
        std::vector<Vec2> keys;
        float atHalf;
    };
    // Custom stays last because the check after the loop uses the keys it leaves on the tween. Its
    // middle key of 1.2 also shows that a curve may overshoot 1.
    const Case cases[] = {
        {Tweener::Curve::Linear, {}, 0.5f},
        {Tweener::Curve::EaseIn, {}, 1.0f - std::sin(0.25f * kPi)},
        {Tweener::Curve::EaseOut, {}, std::sin(0.25f * kPi)},
        {Tweener::Curve::EaseInOut, {}, 0.5f},
        {Tweener::Curve::Custom, {{0, 0}, {0.5f, 1.2f}, {1, 1}}, 1.2f},
    };
    for (const Case& c : cases) {
        tween->curve = c.curve;
        tween->curveKeys = c.keys;
        EXPECT_NEAR(tween->Evaluate(0.5f), c.atHalf, 1e-5f) << int(c.curve);
        EXPECT_NEAR(tween->Evaluate(1.0f), 1.0f, 1e-5f) << int(c.curve);
    }
    // 0.25 is halfway between the keys (0, 0) and (0.5, 1.2), hence 0.6.
    EXPECT_NEAR(tween->Evaluate(0.25f), 0.6f, 1e-5f) << "custom keys are joined by straight lines";
}

TEST_F(TweenTest, DurationZeroJumpsToTheEnd) {
    tween->duration = 0;
    // One step is still needed: the jump and its notification happen in the frame, without
    // dividing by the zero duration.
    Run(1);
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(finished, 1);
}

TEST(TweenKinds, EachKindDrivesItsTarget) {
    Engine engine;
    RegisterUiComponents();
    Node* n = engine.CreateNode("n");
    auto* img = n->AddComponent<Image>();
    auto* scale = n->AddComponent<TweenScale>();
    scale->from = {0, 0, 1};
    scale->to = {2, 4, 1};
    auto* rot = n->AddComponent<TweenRotation>();
    rot->to = {0, 0, 90};
    auto* col = n->AddComponent<TweenColor>();
    col->from = {1, 0, 0, 1};
    col->to = {0, 0, 1, 1};
    Node* p = engine.CreateNode("panel");
    auto* panel = p->AddComponent<Panel>();
    auto* fadePanel = p->AddComponent<TweenAlpha>();
    fadePanel->from = 1;
    fadePanel->to = 0;
    Node* tree = engine.CreateNode("tree");
    auto* s1 = engine.CreateNode("a", tree)->AddComponent<SpriteRenderer>();
    auto* s2 = engine.CreateNode("b", tree)->AddComponent<SpriteRenderer>();
    // This node has neither an image nor a panel, so the fade has to reach the sprites on both
    // children.
    auto* fadeTree = tree->AddComponent<TweenAlpha>();
    fadeTree->from = 1;
    fadeTree->to = 0.5f;
    for (Tweener* t : std::initializer_list<Tweener*>{scale, rot, col, fadePanel, fadeTree})
        t->duration = 1;

    // Half of each one-second tween, so every expected value is the midpoint; the tree's alpha,
    // for example, is halfway from 1 to 0.5.
    engine.StepFrame(0.5);
    EXPECT_EQ(n->LocalScale(), (Vec3{1, 2, 1}));
    EXPECT_NEAR(n->LocalRotation().ZAngle(), 45, 1e-3f);
    EXPECT_EQ(img->color, (Color{0.5f, 0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(panel->alpha, 0.5f) << "a panel fades as a whole";
    EXPECT_FLOAT_EQ(s1->color.a, 0.75f) << "with no graphic or panel, the graphics below fade";
    EXPECT_FLOAT_EQ(s2->color.a, 0.75f);
}

TEST(TweenTemplates, FieldsAndOperationsAreRegistered) {
    Engine engine;
    RegisterUiComponents();
    Json tree = Json::parse(R"({
      "name": "Row", "position": [5, 0],
      "components": [{ "type": "TweenPosition", "enabled": false, "from": [-300, 0], "to": [5, 0],
                       "duration": 0.25, "delay": 0.5, "curve": "easeOut", "style": "once",
                       "ignoreTimeScale": true }]
    })");
    Node* original = resources::BuildTemplate(tree, "test/row");
    Node* row = engine.Instantiate(original);
    auto* t = row->GetComponent<TweenPosition>();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(t->curve, Tweener::Curve::EaseOut);
    EXPECT_FLOAT_EQ(t->delay, 0.5f);
    // Sent by name to a disabled component. The reset still takes effect at once, without waiting
    // for the delay of 0.5 s.
    EXPECT_TRUE(ComponentRegistry::Instance().Send(*row, "ResetToBeginning"));
    EXPECT_EQ(row->LocalPosition().x, -300);
    EXPECT_TRUE(ComponentRegistry::Instance().Send(*row, "PlayForward"));
    // The template switched the tween off, so it is the play operation that enables it.
    EXPECT_TRUE(t->Enabled());
}

}  // namespace
