// Physics step costs: a crash-like scene (a 14-part rag doll on a 6-body vehicle with 4 hinges,
// 30 loose boxes, 20 static colliders), alone and with 100 or 1,000 boxes asleep on the ground.
// The benchmark times single steps itself and reports mean, median, 90th and 99th percentile and
// worst step in microseconds, and the worst of the first steps of a freshly loaded world.
// AwakeBodies/Step: the cost per awake body as their number grows (small piles of boxes settling
// on a long ground), with and without a component that listens to their contacts.
// AwakeBodies/Interleaved: the same piles at 100, 1,000 and 3,000 bodies in alternating blocks
// of one process, so that a ratio between sizes does not compare two different moments of a
// shared machine; it prints each size's per-block median, minimum and spread, and the ratios.
// AwakeBodies/Fixed: a set number of body-steps at 100 and 3,000 bodies, for bench/awake_misses.sh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace eng;
constexpr float kDt = 1.0f / 60.0f;

struct Samples {
    std::vector<double> us;
    void Report(benchmark::State& state) const {
        if (us.empty()) return;
        std::vector<double> s = us;
        std::sort(s.begin(), s.end());
        double sum = 0;
        for (double v : s) sum += v;
        auto at = [&](double q) { return s[std::min(s.size() - 1, size_t(q * double(s.size())))]; };
        state.counters["mean_us"] = sum / double(s.size());
        state.counters["p50_us"] = at(0.50);
        state.counters["p90_us"] = at(0.90);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = s.back();
    }
};

[[gnu::noinline]] double TimeStep(PhysicsWorld& world) {
    auto t0 = std::chrono::steady_clock::now();
    world.Step(kDt);
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

Node* StaticBox(Engine& e, Vec2 p, Vec2 size, float angle = 0) {
    Node* n = e.CreateNode("static");
    n->SetPosition({p.x, p.y, 0});
    n->SetRotation(Quat::FromZ(angle));
    n->AddComponent<BoxCollider>()->SetSize({size.x, size.y, 1});
    return n;
}

Rigidbody* DynamicBox(Engine& e, Vec2 p, Vec2 size, float mass, Node* parent = nullptr) {
    Node* n = e.CreateNode("box", parent);
    n->SetPosition({p.x, p.y, 0});
    n->AddComponent<BoxCollider>()->SetSize({size.x, size.y, 1});
    auto* rb = n->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

// [SECTION] the crash scene

struct Part {
    const char* name;
    const char* parent;
    Vec2 pivot, size, center;
    int shape;  // 0 box, 1 capsule along y (radius, height), 2 sphere (radius), 3 capsule along x
    float mass, lo, hi;
};

// The test doll's build: 65 kg in human segment shares.
const Part kDoll[] = {
    {"spine1", nullptr, {0, 1.04f}, {0.30f, 0.22f}, {0, 0}, 0, 10.5f, 0, 0},
    {"spine2", "spine1", {0, 0.11f}, {0.30f, 0.22f}, {0, 0.11f}, 0, 10.0f, -40, 25},
    {"spine3", "spine2", {0, 0.22f}, {0.34f, 0.28f}, {0, 0.14f}, 0, 12.0f, -40, 25},
    {"head", "spine3", {0, 0.28f}, {0.12f, 0}, {0, 0.16f}, 2, 5.2f, -50, 40},
    {"armLU", "spine3", {0, 0.24f}, {0.055f, 0.32f}, {0, -0.16f}, 1, 1.75f, -90, 175},
    {"armLL", "armLU", {0, -0.32f}, {0.05f, 0.34f}, {0, -0.17f}, 1, 1.45f, 0, 150},
    {"armRU", "spine3", {0, 0.24f}, {0.055f, 0.32f}, {0, -0.16f}, 1, 1.75f, -90, 175},
    {"armRL", "armRU", {0, -0.32f}, {0.05f, 0.34f}, {0, -0.17f}, 1, 1.45f, 0, 150},
    {"legLU", "spine1", {0, -0.10f}, {0.075f, 0.44f}, {0, -0.22f}, 1, 6.5f, -45, 130},
    {"legLL", "legLU", {0, -0.44f}, {0.06f, 0.42f}, {0, -0.21f}, 1, 3.0f, -150, 0},
    {"footL", "legLL", {0, -0.38f}, {0.035f, 0.24f}, {0.06f, -0.035f}, 3, 0.95f, -30, 30},
    {"legRU", "spine1", {0, -0.10f}, {0.075f, 0.44f}, {0, -0.22f}, 1, 6.5f, -45, 130},
    {"legRL", "legRU", {0, -0.44f}, {0.06f, 0.42f}, {0, -0.21f}, 1, 3.0f, -150, 0},
    {"footR", "legRL", {0, -0.38f}, {0.035f, 0.24f}, {0.06f, -0.035f}, 3, 0.95f, -30, 30},
};

/// A seated rag doll on a small motorbike-like vehicle driving into a pile of boxes, and
/// `resting` boxes asleep on the ground behind the start, out of the crash's reach (a level's
/// scenery, costing only what sleeping bodies cost).
void BuildCrashScene(Engine& e, int resting) {
    // 20 static colliders: ground, ramps, walls and blocks.
    float groundLength = 120 + 0.6f * float(resting);
    StaticBox(e, {80 - groundLength * 0.5f, -0.5f}, {groundLength, 1});
    for (int i = 0; i < 3; ++i) StaticBox(e, {12.0f + 14 * float(i), 0.4f}, {4, 0.5f}, 12);
    StaticBox(e, {55, 3}, {1, 6});
    StaticBox(e, {-30, 3}, {1, 6});
    for (int i = 0; i < 14; ++i)
        StaticBox(e, {8.0f + 3.2f * float(i), 3.5f + float(i % 3)}, {0.8f, 0.3f}, 20.0f * float(i));

    // The vehicle: body, two driven wheels, a fixed seat, a hinged basket and bumper.
    Node* car = e.CreateNode("vehicle");
    car->SetLayer(9);
    Rigidbody* body = DynamicBox(e, {0, 0.9f}, {1.8f, 0.4f}, 120, car);
    body->node()->SetLayer(9);
    auto hingeTo = [&](Rigidbody* rb, Rigidbody* to) {
        auto* h = rb->node()->AddComponent<HingeJoint>();
        h->SetConnectedBody(to);
        h->SetBreakForce(30000);
        return h;
    };
    for (float x : {-0.7f, 0.7f}) {
        Node* w = e.CreateNode("wheel", car);
        w->SetLayer(9);
        w->SetPosition({x, 0.35f, 0});
        w->AddComponent<SphereCollider>()->SetRadius(0.35f);
        auto* rb = w->AddComponent<Rigidbody>();
        rb->SetMass(12);
        auto* h = hingeTo(rb, body);
        h->SetMotor({400, -900, true});
        h->SetUseMotor(true);
    }
    Rigidbody* seat = DynamicBox(e, {0, 1.2f}, {0.6f, 0.2f}, 8, car);
    seat->node()->SetLayer(9);
    seat->node()->AddComponent<FixedJoint>()->SetConnectedBody(body);
    for (float x : {-1.1f, 1.1f}) {
        Rigidbody* piece = DynamicBox(e, {x, 1.0f}, {0.4f, 0.3f}, 4, car);
        piece->node()->SetLayer(9);
        auto* h = hingeTo(piece, body);
        h->SetLimits({-30, 30});
        h->SetUseLimits(true);
    }

    // The doll on the seat, holding its pose with the riding springs (all implicit rows: the
    // costliest posture).
    Node* doll = e.CreateNode("doll");
    doll->SetPosition({0, 0.25f, 0});
    std::map<std::string, Node*> parts;
    for (const Part& p : kDoll) {
        Node* n = e.CreateNode(p.name, p.parent ? parts[p.parent] : doll);
        n->SetLayer(8);
        n->SetLocalPosition({p.pivot.x, p.pivot.y, 0});
        Vec3 c{p.center.x, p.center.y, 0};
        if (p.shape == 0) {
            auto* col = n->AddComponent<BoxCollider>();
            col->SetSize({p.size.x, p.size.y, 0.3f});
            col->SetCenter(c);
        } else if (p.shape == 2) {
            auto* col = n->AddComponent<SphereCollider>();
            col->SetRadius(p.size.x);
            col->SetCenter(c);
        } else {
            auto* col = n->AddComponent<CapsuleCollider>();
            col->SetRadius(p.size.x);
            col->SetHeight(p.size.y);
            col->SetDirection(p.shape == 3 ? 0 : 1);
            col->SetCenter(c);
        }
        auto* rb = n->AddComponent<Rigidbody>();
        rb->SetMass(p.mass);
        rb->SetCenterOfMass(c);
        std::string name = p.name;
        rb->SetContinuousCollision(name == "head" || name == "armLL" || name == "armRL" ||
                                   name == "legLL" || name == "legRL" || name == "footL" ||
                                   name == "footR");
        parts[p.name] = n;
        if (p.parent) {
            auto* h = n->AddComponent<HingeJoint>();
            h->SetConnectedBody(parts[p.parent]->GetComponent<Rigidbody>());
            h->SetLimits({p.lo, p.hi});
            h->SetUseLimits(true);
            h->SetSpring({1000, 10, 0});
            h->SetUseSpring(true);
            h->SetBreakForce(30000);
            h->SetBreakTorque(30000);
        }
    }
    // 30 loose boxes piled ahead.
    for (int i = 0; i < 30; ++i)
        DynamicBox(e, {6.0f + float(i % 6) * 0.55f, 0.25f + float(i / 6) * 0.52f}, {0.5f, 0.5f}, 5);
    body->SetVelocity({14, 0, 0});
    for (auto& [name, n] : parts) n->GetComponent<Rigidbody>()->SetVelocity({14, 0, 0});
    for (int i = 0; i < resting; ++i) {
        Rigidbody* rb = DynamicBox(e, {-32 - float(i) * 0.6f, 0.25f}, {0.5f, 0.5f}, 5);
        rb->Sleep();  // a loaded level's scenery starts at rest
    }
}

/// Steps of the crash scene, rebuilt every 4 s (ride, impact, flight, landing). Arguments: the
/// resting boxes added, and whether the world is primed after loading.
void BM_CrashSceneStep(benchmark::State& state) {
    log::SetQuiet(true);
    const int resting = int(state.range(0));
    const bool prime = state.range(1) != 0;
    constexpr int kStepsPerRun = 240;
    Samples samples;
    double worstFirst = 0;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> world;
    int step = kStepsPerRun;
    for (auto _ : state) {
        if (step == kStepsPerRun) {
            state.PauseTiming();
            world.reset();
            engine.reset();
            engine = std::make_unique<Engine>();
            world = std::make_unique<PhysicsWorld>(1);
            BuildCrashScene(*engine, resting);
            if (prime) world->Prime();
            step = 0;
            state.ResumeTiming();
        }
        double us = TimeStep(*world);
        state.SetIterationTime(us * 1e-6);
        if (step < 3) worstFirst = std::max(worstFirst, us);  // the broadphase spikes on the 2nd
        samples.us.push_back(us);
        ++step;
    }
    samples.Report(state);
    state.counters["first_steps_us"] = worstFirst;  // worst of the first three steps of any run
    state.counters["bodies"] = world->GetStats().bodies;
}

BENCHMARK(BM_CrashSceneStep)
    ->Name("CrashScene/Step")
    ->ArgNames({"resting", "primed"})
    ->Args({0, 1})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->UseManualTime()
    ->MinTime(3.0);

// [SECTION] awake bodies

/// Listens to every contact of its box (what a game component that counts hits pays for).
struct HitCounter : Component {
    int64_t hits = 0;
    void OnCollisionEnter(const Collision&) override { ++hits; }
    void OnCollisionStay(const Collision& c) override { hits += c.contactCount; }
};

/// `count` boxes in piles of ten (two columns, five high) 3 units apart, just above a long
/// ground: every pile is its own island with the same contacts, so the work per body should
/// not depend on how many piles there are.
void BuildPiles(Engine& e, int count, bool listen) {
    int piles = (count + 9) / 10;
    StaticBox(e, {1.5f * float(piles), -0.5f}, {3.0f * float(piles) + 10, 1});
    for (int i = 0; i < count; ++i) {
        int pile = i / 10, k = i % 10;
        Vec2 p{3.0f * float(pile) + 0.52f * float(k % 2), 0.26f + 0.52f * float(k / 2)};
        Rigidbody* rb = DynamicBox(e, p, {0.5f, 0.5f}, 5);
        if (listen) rb->node()->AddComponent<HitCounter>();
    }
}

/// Steps 10..69 after loading (every pile settling, nothing asleep yet), rebuilt after each
/// run. Arguments: the boxes, and whether a component on each listens to its contacts.
void BM_AwakeBodies(benchmark::State& state) {
    log::SetQuiet(true);
    const int count = int(state.range(0));
    const bool listen = state.range(1) != 0;
    constexpr int kWarm = 10, kMeasured = 60;
    Samples samples;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> world;
    int step = kMeasured;
    double awake = 0;
    for (auto _ : state) {
        if (step == kMeasured) {
            state.PauseTiming();
            world.reset();
            engine.reset();
            engine = std::make_unique<Engine>();
            world = std::make_unique<PhysicsWorld>(1);
            BuildPiles(*engine, count, listen);
            world->Prime();
            for (int i = 0; i < kWarm; ++i) world->Step(kDt);
            step = 0;
            state.ResumeTiming();
        }
        double us = TimeStep(*world);
        state.SetIterationTime(us * 1e-6);
        samples.us.push_back(us);
        awake += world->GetStats().awakeBodies;
        ++step;
    }
    samples.Report(state);
    double meanAwake = awake / double(samples.us.size());
    state.counters["awake"] = meanAwake;
    state.counters["us_per_body"] = state.counters["p50_us"] / meanAwake;
    state.counters["worst_us_per_body"] = state.counters["max_us"] / meanAwake;
}

BENCHMARK(BM_AwakeBodies)
    ->Name("AwakeBodies/Step")
    ->ArgNames({"bodies", "listen"})
    ->Args({100, 0})
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Args({100, 1})
    ->Args({3000, 1})
    ->UseManualTime()
    ->MinTime(2.0);

/// A fixed amount of work, for counting instructions and cache misses under valgrind
/// (bench/awake_misses.sh): 360,000 timed body-steps, steps 10..69 of each world as above.
void BM_AwakeFixed(benchmark::State& state) {
    log::SetQuiet(true);
    constexpr int kBodySteps = 360000, kWarm = 10, kMeasured = 60;
    const int count = int(state.range(0));
    double us = 0;
    for (auto _ : state) {
        for (int w = 0; w < kBodySteps / (count * kMeasured); ++w) {
            auto engine = std::make_unique<Engine>();
            auto world = std::make_unique<PhysicsWorld>(1);
            BuildPiles(*engine, count, false);
            world->Prime();
            for (int i = 0; i < kWarm; ++i) world->Step(kDt);
            for (int i = 0; i < kMeasured; ++i) us += TimeStep(*world);
        }
    }
    state.counters["us_per_body_step"] = us / kBodySteps;
}

BENCHMARK(BM_AwakeFixed)
    ->Name("AwakeBodies/Fixed")
    ->Arg(100)
    ->Arg(3000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

/// One block of the interleaved measurement (a function per size, so that a profile of the
/// whole run tells the sizes apart).
template <int kCount>
[[gnu::noinline]] double RunBlock() {
    constexpr int kWarm = 10, kMeasured = 60, kBodySteps = 3000;
    std::vector<double> perBody;
    for (int w = 0; w < kBodySteps / kCount; ++w) {
        auto engine = std::make_unique<Engine>();
        auto world = std::make_unique<PhysicsWorld>(1);
        BuildPiles(*engine, kCount, false);
        world->Prime();
        for (int i = 0; i < kWarm; ++i) world->Step(kDt);
        for (int i = 0; i < kMeasured; ++i) {
            double us = TimeStep(*world);
            perBody.push_back(us / std::max(1, world->GetStats().awakeBodies));
        }
        world.reset();
        engine.reset();
    }
    std::nth_element(perBody.begin(), perBody.begin() + long(perBody.size() / 2), perBody.end());
    return perBody[perBody.size() / 2];
}

/// Rounds of one block per size, in alternating order (100, 1,000, 3,000, then backwards).
/// A block steps 3,000 / size worlds, so that every block covers the same body-steps: each
/// world is built, primed and warmed 10 steps, then steps 10..69 are timed. A block's figure
/// is the median over its timed steps of the step's time per awake body.
void BM_AwakeInterleaved(benchmark::State& state) {
    log::SetQuiet(true);
    constexpr int kRounds = 9;
    const int sizes[] = {100, 1000, 3000};
    constexpr int kSizes = 3;
    std::vector<double> blocks[kSizes];
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round)
            for (int k = 0; k < kSizes; ++k) {
                int s = round % 2 ? kSizes - 1 - k : k;
                blocks[s].push_back(s == 0   ? RunBlock<100>()
                                    : s == 1 ? RunBlock<1000>()
                                             : RunBlock<3000>());
            }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        size_t n = v.size();
        return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    };
    std::printf("\nAwake bodies, interleaved: %d rounds, us per awake body per step\n", kRounds);
    std::printf("%8s %8s %8s %8s %8s\n", "bodies", "median", "min", "max", "spread");
    double med[kSizes], lo[kSizes];
    for (int s = 0; s < kSizes; ++s) {
        med[s] = median(blocks[s]);
        lo[s] = *std::min_element(blocks[s].begin(), blocks[s].end());
        double hi = *std::max_element(blocks[s].begin(), blocks[s].end());
        std::printf("%8d %8.3f %8.3f %8.3f %7.1f%%\n", sizes[s], med[s], lo[s], hi,
                    100.0 * (hi - lo[s]) / med[s]);
        std::string n = std::to_string(sizes[s]);
        state.counters["med_" + n] = med[s];
        state.counters["min_" + n] = lo[s];
    }
    // Each round's own ratio: its blocks ran seconds apart, so the machine's drift mostly cancels.
    std::vector<double> paired;
    for (int r = 0; r < kRounds; ++r) paired.push_back(blocks[2][size_t(r)] / blocks[0][size_t(r)]);
    std::printf(
        "3,000 / 100: %.3fx of medians, %.3fx of minima, rounds %.3f..%.3fx (median %.3fx)\n",
        med[2] / med[0], lo[2] / lo[0], *std::min_element(paired.begin(), paired.end()),
        *std::max_element(paired.begin(), paired.end()), median(paired));
    std::printf("1,000 / 100: %.3fx of medians, %.3fx of minima\n\n", med[1] / med[0],
                lo[1] / lo[0]);
    state.counters["ratio_3000_100"] = med[2] / med[0];
    state.counters["ratio_rounds"] = median(paired);
}

BENCHMARK(BM_AwakeInterleaved)
    ->Name("AwakeBodies/Interleaved")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
