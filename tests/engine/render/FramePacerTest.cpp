// The frame pacer on a made-up clock: waits fill each frame up to its 1/60 s slot, slots do not
// drift, and a frame that falls far behind starts a new schedule instead of a burst.
#include <gtest/gtest.h>

#include "engine/render/Window.h"

using namespace eng;

namespace {

TEST(FramePacer, HoldsSixtyFramesPerSecondOnAnyWorkload) {
    FramePacer pacer(60);
    const double period = 1.0 / 60.0;
    double now = 10.0;
    double first = pacer.Wait(now);
    EXPECT_NEAR(first, period, 1e-9) << "the first frame gets a full slot";
    now += first;
    // Frames of varying work: each ends on its slot boundary after the wait.
    for (double work : {0.002, 0.010, 0.015, 0.001, 0.016}) {
        now += work;
        double wait = pacer.Wait(now);
        EXPECT_NEAR(work + wait, period, 1e-9);
        now += wait;
    }
    // A frame that overruns its slot a little is not waited for; the next catches up.
    now += period * 1.5;
    EXPECT_EQ(pacer.Wait(now), 0);
    now += 0.001;
    EXPECT_NEAR(pacer.Wait(now), period * 0.5 - 0.001, 1e-9);
}

TEST(FramePacer, FallingFarBehindStartsANewSchedule) {
    FramePacer pacer(60);
    double now = 0;
    now += pacer.Wait(now);
    now += 0.5;  // a long stall (loading, a breakpoint)
    EXPECT_EQ(pacer.Wait(now), 0);
    now += 0.001;
    EXPECT_NEAR(pacer.Wait(now), 1.0 / 60.0 - 0.001, 1e-9) << "no burst of catch-up frames";
}

TEST(FramePacer, ZeroMeansUnpaced) {
    FramePacer pacer(0);
    EXPECT_EQ(pacer.Wait(1.0), 0);
    EXPECT_EQ(pacer.Wait(1.001), 0);
}

}  // namespace
