// A press in a pit juggles whatever lies flat on its head: thrown straight up, the load lands
// back on the head in time for the next stroke, for ever, and the run never ends. The press's
// cut-out stops it at the bottom after a few loaded strokes, so the load comes to rest; left
// alone, it pumps again.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/core/Resources.h"
#include "engine/ui/Tweener.h"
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
/// ended), or -1 within `seconds`.
double SecondsToRest(HazardScene& s, eng::Rigidbody* body, int seconds) {
    int still = 0;
    for (int i = 0; i < seconds * kStepsPerSecond; ++i) {
        s.Steps(1);
        eng::Vec3 v = body->Velocity();
        still = std::hypot(v.x, v.y) < kRestSpeed ? still + 1 : 0;
        if (still >= 3 * kStepsPerSecond) return double(i + 1) / kStepsPerSecond;
    }
    return -1;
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

}  // namespace
