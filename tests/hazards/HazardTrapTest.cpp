// Kinematic hazards that could keep a load moving for ever, so that a run (which ends when the
// doll rests) never ends. A press in a pit juggles whatever lies flat on its head: thrown
// straight up, the load lands back on the head in time for the next stroke; the press's cut-out
// stops it at the bottom after a few loaded strokes, and left alone it pumps again. A belt
// hands a load pinned against a wall its speed in every step; it slips under a load that stays
// put. A doll draped over a wrecking ball rides the pendulum; the ball is braked while a load
// lies on it.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/core/Resources.h"
#include "engine/ui/Tweener.h"
#include "hazards/ChainBall.h"
#include "hazards/Conveyor.h"
#include "hazards/Piston.h"

namespace {

using namespace hazard_test;

constexpr float kRestSpeed = 3;  // the run's own rest test on "spine1"
constexpr int kStepsPerSecond = 60;

struct Pit {
    eng::Node* press = nullptr;
    Piston* piston = nullptr;
};

/// A press standing on the floor between two walls just wider than its head.
Pit PressInAPit(HazardScene& s) {
    s.Floor(0);
    for (float x : {-1.3f, 1.3f}) s.Box("wall", {x, 4}, {0.4f, 8});
    eng::Node* original = eng::resources::LoadTemplate("Hazards/Piston");
    Pit p;
    if (!original) return p;
    p.press = s.engine.Instantiate(original, {0, 0.75f, 0}, eng::Quat{}, nullptr);
    p.piston = p.press->GetComponentInChildren<Piston>();
    return p;
}

/// Seconds until `body` has stayed below the rest speed for 3 s in a row (a run would have
/// ended), or -1 within `seconds`; `eachStep` runs after every step.
template <typename F>
double SecondsToRestWith(HazardScene& s, eng::Rigidbody* body, int seconds, F eachStep) {
    int still = 0;
    for (int i = 0; i < seconds * kStepsPerSecond; ++i) {
        s.Steps(1);
        eachStep();
        eng::Vec3 v = body->Velocity();
        still = std::hypot(v.x, v.y) < kRestSpeed ? still + 1 : 0;
        if (still >= 3 * kStepsPerSecond) return double(i + 1) / kStepsPerSecond;
    }
    return -1;
}

double SecondsToRest(HazardScene& s, eng::Rigidbody* body, int seconds) {
    return SecondsToRestWith(s, body, seconds, [] {});
}

TEST(PistonTest, LoadJuggledInAPitComesToRestOnceThePressCutsOut) {
    for (const char* load : {"crate", "doll"}) {
        SCOPED_TRACE(load);
        HazardScene s(3);
        Pit pit = PressInAPit(s);
        ASSERT_NE(pit.piston, nullptr);
        eng::Rigidbody* body;
        if (std::string(load) == "crate") {
            body = s.Body("crate", {0, 2.9f, 0}, 20, true, {1.2f, 0.8f, 1});
        } else {
            // Lying flat across the head, as the dolls the soak found.
            StickMan* man = s.Doll();
            man->node()->SetPosition({0.4f, 3.2f, 0});
            man->node()->SetRotation(eng::Quat::Euler(0, 0, 90));
            man->SetPartKinematic(false);
            body = character_test::BodyOf(man, "spine1");
        }
        double rest = SecondsToRest(s, body, 20);
        EXPECT_GT(rest, 0) << "the press kept the load moving for 20 s";
        EXPECT_LT(rest, 12);
        EXPECT_TRUE(pit.piston->CutOut());
        EXPECT_GE(pit.piston->LoadedStrokes(), pit.piston->_MaxLoadedStrokes);
        EXPECT_TRUE(Finite(body->Position()));
    }
}

TEST(PistonTest, CutOutPressPumpsAgainOnceLeftAloneOrShownAgain) {
    HazardScene s(3);
    Pit pit = PressInAPit(s);
    ASSERT_NE(pit.piston, nullptr);
    eng::Node* head = pit.piston->node();
    eng::Rigidbody* crate = s.Body("crate", {0, 2.9f, 0}, 20, true, {1.2f, 0.8f, 1});
    ASSERT_GT(SecondsToRest(s, crate, 20), 0);
    ASSERT_TRUE(pit.piston->CutOut());
    float bottom = head->LocalPosition().y;
    // The resting load keeps it cut out.
    s.Steps(5 * kStepsPerSecond);
    EXPECT_TRUE(pit.piston->CutOut());
    EXPECT_FLOAT_EQ(head->LocalPosition().y, bottom);

    // Load gone: after the restart time it strokes from the bottom again.
    s.engine.Destroy(crate->node());
    int restartSteps = int(pit.piston->_RestartTime * kStepsPerSecond);
    s.Steps(restartSteps - 10);
    EXPECT_TRUE(pit.piston->CutOut());
    float highest = bottom;
    for (int i = 0; i < kStepsPerSecond; ++i) {
        s.Steps(1);
        highest = std::max(highest, head->LocalPosition().y);
    }
    EXPECT_FALSE(pit.piston->CutOut());
    EXPECT_GT(highest, bottom + 1.5f);

    // Cut out again, then hidden and shown (a replay): pumping at once.
    crate = s.Body("crate", {0, 2.9f, 0}, 20, true, {1.2f, 0.8f, 1});
    ASSERT_GT(SecondsToRest(s, crate, 20), 0);
    ASSERT_TRUE(pit.piston->CutOut());
    s.engine.Destroy(crate->node());
    pit.press->SetActive(false);
    pit.press->SetActive(true);
    EXPECT_FALSE(pit.piston->CutOut());
    EXPECT_EQ(pit.piston->LoadedStrokes(), 0);
    EXPECT_TRUE(head->GetComponent<eng::Tweener>()->Enabled());
}

TEST(ConveyorTest, BeltSlipsUnderALoadItCannotMoveOrThatKeepsComingBack) {
    enum Case { Pinned, ThrownBack, Free };
    for (Case c : {Pinned, ThrownBack, Free}) {
        SCOPED_TRACE(c == Pinned ? "pinned" : c == ThrownBack ? "thrown back" : "free");
        HazardScene s(3);
        s.Floor(0);
        if (c == Pinned) s.Box("wall", {2.5f, 2}, {0.4f, 4});
        eng::Node* original = eng::resources::LoadTemplate("Hazards/Conveyor");
        ASSERT_NE(original, nullptr);
        eng::Node* copy = s.engine.Instantiate(original, {0, -0.33f, 0}, eng::Quat{}, nullptr);
        auto* belt = copy->GetComponent<Conveyor>();
        float beltSpeed = belt->_Force / kStepsPerSecond;
        eng::Rigidbody* crate = s.Body("crate", {-3, 0.5f, 0}, 20, true, {0.8f, 0.8f, 1});
        if (c == Free) {
            // Carried at the belt's speed past the jam time, to the end of the belt.
            s.Steps(kStepsPerSecond);
            EXPECT_NEAR(crate->Velocity().x, beltSpeed, 0.05f);
            EXPECT_FALSE(belt->Slips(crate));
            EXPECT_GT(crate->Position().x, 1);
            continue;
        }
        // Thrown back: whatever reaches the far end lands at the start again, as a saw at the
        // end of a belt throws a doll back up it.
        double rest = SecondsToRestWith(s, crate, 20, [&] {
            if (c == ThrownBack && crate->Position().x > 2.5f) {
                crate->SetPosition({-3, 0.5f, 0});
                crate->SetVelocity({});
            }
        });
        EXPECT_GT(rest, 0) << "the belt kept the crate moving for 20 s";
        EXPECT_LT(rest, c == Pinned ? 5 : 10);
        EXPECT_TRUE(belt->Slips(crate));
        EXPECT_LT(crate->Position().x, 2.5f);
    }
}

TEST(ChainBallTest, BallIsBrakedWhileALoadLiesOnItAndNotByAPassingHit) {
    HazardScene s;
    eng::Rigidbody* ball = s.Body("ball", {0, 20, 0}, 150);
    ball->SetDrag(0.15f);
    auto* chain = ball->node()->AddComponent<ChainBall>();
    eng::Rigidbody* doll = s.Body("doll", {0, 21, 0}, 10);
    eng::Rigidbody* post = s.Body("post", {3, 21, 0}, 10);
    post->SetKinematic(true);
    s.Steps(1);
    // One physics step with `other` touching the ball, as the physics reports it.
    auto touching = [&](eng::Rigidbody* other, int steps) {
        for (int i = 0; i < steps; ++i) {
            s.Steps(1);
            chain->OnCollisionStay(Contact(other->node(), {}));
        }
    };
    int loadSteps = int(chain->_LoadTime * 60);
    touching(doll, loadSteps / 2);  // a hit in passing
    s.Steps(30);
    EXPECT_FALSE(chain->Braked());
    touching(post, loadSteps * 2);  // kinematic bodies are no load
    EXPECT_FALSE(chain->Braked());
    EXPECT_FLOAT_EQ(ball->Drag(), 0.15f);

    touching(doll, loadSteps + 2);
    EXPECT_TRUE(chain->Braked());
    EXPECT_FLOAT_EQ(ball->Drag(), chain->_LoadedDrag);
    // Rocking on the ball (a step or two without contact) keeps the brake on.
    s.Steps(2);
    touching(doll, 1);
    EXPECT_TRUE(chain->Braked());
    // The load gone: its own drag again.
    s.Steps(30);
    EXPECT_FALSE(chain->Braked());
    EXPECT_FLOAT_EQ(ball->Drag(), 0.15f);
}

}  // namespace
