// Routines: each kind of wait, nesting, stopping by handle and by deactivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

// Runs coroutines on a component and checks from a text log when each wait resumes. Every Routine
// method of Host covers one kind of wait and writes a line once it continues, so the log shows
// both order and timing. StartRoutine runs a routine up to its first wait, and after that only
// StepFrame moves it. Routines belong to the component that started them and end when it is
// deactivated or destroyed.
struct Host : Component {
    std::vector<std::string> log;
    int fixedSeen = 0;
    void FixedUpdate() override { ++fixedSeen; }

    Routine WaitGame(float s) {
        co_await WaitSeconds(s);
        log.push_back("game");
    }
    Routine WaitReal(float s) {
        co_await WaitRealSeconds(s);
        log.push_back("real");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await NextFrame();
        log.push_back("f1");
        co_await NextFrame();
        log.push_back("f2");
    }
    Routine Fixed() {
        co_await NextFixedStep();
        log.push_back("fixed@" + std::to_string(fixedSeen));
    }
    Routine End() {
        co_await EndOfFrame();
        log.push_back("end");
    }
    Routine Inner() {
        log.push_back("inner-start");
        co_await NextFrame();
        log.push_back("inner-end");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer-end");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    Engine engine;
    // Declared after engine because this initializer uses it, and members are initialized in order
    // of declaration.
    Host* host = engine.CreateNode("host")->AddComponent<Host>();
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine.StepFrame(dt);
    }
};

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    engine.time.timeScale = 0.5f;
    host->StartRoutine(host->WaitGame(1.0f));
    host->StartRoutine(host->WaitReal(1.0f));
    // One frame short of a real second: the real wait has not ended, and the game wait is only
    // about half done at scale 0.5.
    Frames(59);
    EXPECT_TRUE(host->log.empty());
    Frames(1);  // one real second
    EXPECT_EQ(host->log, (std::vector<std::string>{"real"}));
    Frames(59);
    EXPECT_EQ(host->log.size(), 1u);
    Frames(1);  // two real seconds = one game second
    EXPECT_EQ(host->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, PausedGameTimeHoldsGameWaitsOnly) {
    engine.time.timeScale = 0;
    host->StartRoutine(host->WaitGame(0.1f));
    host->StartRoutine(host->WaitReal(0.1f));
    // Half a second of real time, well past the 0.1 s wait, while game time stands still.
    Frames(30);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real"}));
}

TEST_F(RoutineTest, FrameWaitsRunOncePerFrame) {
    host->StartRoutine(host->Frames());
    EXPECT_EQ(host->log, (std::vector<std::string>{"f0"}));  // runs at once to its first wait
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"f0", "f1"}));
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"f0", "f1", "f2"}));
    // A routine that has run to its end is removed from the engine by itself.
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, FixedStepAndEndOfFrameWaits) {
    // Brings fixedSeen to 1 first, so "fixed@2" below proves that the wait resumes after the next
    // FixedUpdate and not before it.
    Frames(1);
    host->StartRoutine(host->Fixed());
    host->StartRoutine(host->End());
    EXPECT_TRUE(host->log.empty());
    Frames(1);
    // Resumed after the second frame's FixedUpdate, and at that frame's end.
    EXPECT_EQ(host->log, (std::vector<std::string>{"fixed@2", "end"}));
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirCaller) {
    host->StartRoutine(host->Outer());
    EXPECT_EQ(host->log, (std::vector<std::string>{"inner-start"}));
    Frames(1);
    // The caller continues in the same frame in which the inner routine ends, with no extra frame
    // between them.
    EXPECT_EQ(host->log, (std::vector<std::string>{"inner-start", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, StopByHandleStopAllAndDeactivation) {
    RoutineHandle a = host->StartRoutine(host->Forever());
    RoutineHandle b = host->StartRoutine(host->Forever());
    EXPECT_TRUE(host->IsRoutineRunning(a));
    host->StopRoutine(a);
    EXPECT_FALSE(host->IsRoutineRunning(a));
    EXPECT_TRUE(host->IsRoutineRunning(b));
    host->log.clear();
    Frames(2);
    // One "tick" per frame from the routine that is left. The log was cleared because both wrote a
    // line when they started.
    EXPECT_EQ(host->log.size(), 2u);  // only b ticks

    host->node()->SetActive(false);
    EXPECT_FALSE(host->IsRoutineRunning(b));
    // Deactivation ends routines for good, so activating the node again does not resume them.
    host->node()->SetActive(true);
    host->log.clear();
    Frames(2);
    EXPECT_TRUE(host->log.empty());

    host->StartRoutine(host->Forever());
    host->StartRoutine(host->Forever());
    host->StopAllRoutines();
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, InactiveOwnersCannotStartAndDestroyedOwnersStop) {
    host->node()->SetActive(false);
    // On an inactive node the returned handle is empty and tests as false.
    EXPECT_FALSE(host->StartRoutine(host->Forever()));
    host->node()->SetActive(true);
    host->StartRoutine(host->Forever());
    engine.Destroy(host->node());
    // Destruction takes effect at the end of the frame, so one frame has to pass before the count
    // drops.
    Frames(1);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

}  // namespace
