// Junkyard's wrecking ball swings at the start and then settles: a doll left draped over a ball
// that kept swinging would ride it faster than the rest speed, and the run would never end.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "game/Simulation.h"
#include "hazards/Map.h"
#include "run/GamePlayCTL.h"

TEST(CraneBall, JunkyardsBallSettlesWithinHalfAMinute) {
    SimulationOptions o;
    o.map = 9;
    SimulatedRun sim(o);
    ASSERT_TRUE(sim.Ready());
    ASSERT_TRUE(sim.EnterMap());
    eng::Node* ball = GamePlayCTL::_instance->MapCurrent->node()->Find("ChainBall1/Swing/Ball");
    ASSERT_TRUE(ball);
    eng::Rigidbody* body = ball->GetComponent<eng::Rigidbody>();
    ASSERT_TRUE(body);
    float start = 0, late = 0;
    // Fastest speed over the first and over the last 4 s (one whole swing) of 30 s.
    for (int frame = 0; frame < 30 * 60; ++frame) {
        sim.Engine().StepFrame(1.0 / 60.0);
        float v = body->Velocity().Length();
        if (frame < 4 * 60) start = std::max(start, v);
        if (frame >= 26 * 60) late = std::max(late, v);
    }
    EXPECT_GT(start, 4.0f) << "the ball no longer swings at the start";
    EXPECT_LT(late, 1.0f) << "the ball still swings after half a minute";
}
