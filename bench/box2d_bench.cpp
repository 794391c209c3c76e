// Our physics step against Box2D 2.4's on the same scene, side by side in one run: a 14-part
// rag doll on limited hinges launched into a pile of 100 boxes on a ground. Every iteration
// steps both worlds once, each timed on its own, so that both see the same machine load; the
// scene is rebuilt every 4 s of simulated time (launch, impact, tumble, rest). Reported per
// engine in microseconds: mean, median, 99th percentile and worst step, and the ratios of
// ours to Box2D's. Argument: solver iterations for both (Box2D's position passes stay at 3).
//
// Box2D 2.4 has no capsule: a capsule there is a thin box with a rounding radius, the same
// outline. Only this benchmark uses Box2D; the build leaves it out when Box2D is missing.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace eng;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kStepsPerRun = 240;
constexpr int kBoxes = 100;
constexpr Vec2 kLaunch{12, 5};

struct Part {
    const char* name;
    int parent;  // index into kDoll, -1 for the root
    Vec2 pivot;  // in the parent's frame (the root: from the doll's origin)
    Vec2 size;   // box: full size; sphere: radius; capsule: radius, height end to end
    Vec2 center;
    int shape;  // 0 box, 1 capsule along y, 2 sphere, 3 capsule along x
    float mass, lo, hi;
    bool fast;  // swept collision
};

// The test doll's build: 65 kg in human segment shares (as in physics_bench.cpp).
const Part kDoll[] = {
    {"spine1", -1, {0, 1.04f}, {0.30f, 0.22f}, {0, 0}, 0, 10.5f, 0, 0, false},
    {"spine2", 0, {0, 0.11f}, {0.30f, 0.22f}, {0, 0.11f}, 0, 10.0f, -40, 25, false},
    {"spine3", 1, {0, 0.22f}, {0.34f, 0.28f}, {0, 0.14f}, 0, 12.0f, -40, 25, false},
    {"head", 2, {0, 0.28f}, {0.12f, 0}, {0, 0.16f}, 2, 5.2f, -50, 40, true},
    {"armLU", 2, {0, 0.24f}, {0.055f, 0.32f}, {0, -0.16f}, 1, 1.75f, -90, 175, false},
    {"armLL", 4, {0, -0.32f}, {0.05f, 0.34f}, {0, -0.17f}, 1, 1.45f, 0, 150, true},
    {"armRU", 2, {0, 0.24f}, {0.055f, 0.32f}, {0, -0.16f}, 1, 1.75f, -90, 175, false},
    {"armRL", 6, {0, -0.32f}, {0.05f, 0.34f}, {0, -0.17f}, 1, 1.45f, 0, 150, true},
    {"legLU", 0, {0, -0.10f}, {0.075f, 0.44f}, {0, -0.22f}, 1, 6.5f, -45, 130, false},
    {"legLL", 8, {0, -0.44f}, {0.06f, 0.42f}, {0, -0.21f}, 1, 3.0f, -150, 0, true},
    {"footL", 9, {0, -0.38f}, {0.035f, 0.24f}, {0.06f, -0.035f}, 3, 0.95f, -30, 30, true},
    {"legRU", 0, {0, -0.10f}, {0.075f, 0.44f}, {0, -0.22f}, 1, 6.5f, -45, 130, false},
    {"legRL", 11, {0, -0.44f}, {0.06f, 0.42f}, {0, -0.21f}, 1, 3.0f, -150, 0, true},
    {"footR", 12, {0, -0.38f}, {0.035f, 0.24f}, {0.06f, -0.035f}, 3, 0.95f, -30, 30, true},
};
constexpr int kParts = int(sizeof(kDoll) / sizeof(kDoll[0]));

/// World position of every part's pivot (the doll stands upright, nothing turned).
std::vector<Vec2> Pivots(Vec2 origin) {
    std::vector<Vec2> at(kParts);
    for (int i = 0; i < kParts; ++i) {
        Vec2 base = kDoll[i].parent < 0 ? origin : at[size_t(kDoll[i].parent)];
        at[size_t(i)] = base + kDoll[i].pivot;
    }
    return at;
}

Vec2 BoxSpot(int i) {
    return {5.0f + 0.52f * float(i % 10), 0.26f + 0.52f * float(i / 10)};
}

// [SECTION] ours

struct Ours {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> world;

    void Build(int iterations) {
        world.reset();
        engine = std::make_unique<Engine>();
        world = std::make_unique<PhysicsWorld>(1);
        world->SetSolverIterations(iterations);
        Node* ground = engine->CreateNode("ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 1});
        for (int i = 0; i < kBoxes; ++i) {
            Node* n = engine->CreateNode("box");
            Vec2 p = BoxSpot(i);
            n->SetPosition({p.x, p.y, 0});
            n->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 1});
            n->AddComponent<Rigidbody>()->SetMass(5);
        }
        std::vector<Vec2> at = Pivots({0, 0.05f});
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < kParts; ++i) {
            const Part& p = kDoll[i];
            Node* n = engine->CreateNode(p.name);
            n->SetLayer(8);  // Character: the parts overlap and never touch each other
            n->SetPosition({at[size_t(i)].x, at[size_t(i)].y, 0});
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
            rb->SetContinuousCollision(p.fast);
            bodies.push_back(rb);
            if (p.parent >= 0) {
                auto* h = n->AddComponent<HingeJoint>();
                h->SetConnectedBody(bodies[size_t(p.parent)]);
                h->SetLimits({p.lo, p.hi});
                h->SetUseLimits(true);
            }
        }
        world->Prime();
        for (Rigidbody* rb : bodies) rb->SetVelocity({kLaunch.x, kLaunch.y, 0});
    }
    void Step() { world->Step(kDt); }
};

// [SECTION] Box2D

struct Theirs {
    std::unique_ptr<b2World> world;

    void Build() {
        world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        b2BodyDef groundDef;
        groundDef.position.Set(0, -0.5f);
        b2Body* ground = world->CreateBody(&groundDef);
        b2PolygonShape groundShape;
        groundShape.SetAsBox(100, 0.5f);
        AddFixture(ground, groundShape, 0, 0);
        for (int i = 0; i < kBoxes; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            Vec2 p = BoxSpot(i);
            def.position.Set(p.x, p.y);
            def.angularDamping = 0.05f;  // our bodies' default angular drag
            b2Body* box = world->CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(0.25f, 0.25f);
            AddFixture(box, shape, 5 / 0.25f, 0);
        }
        std::vector<Vec2> at = Pivots({0, 0.05f});
        std::vector<b2Body*> bodies;
        for (int i = 0; i < kParts; ++i) {
            const Part& p = kDoll[i];
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(at[size_t(i)].x, at[size_t(i)].y);
            def.bullet = p.fast;
            def.angularDamping = 0.05f;
            b2Body* body = world->CreateBody(&def);
            b2Vec2 c(p.center.x, p.center.y);
            float area;
            if (p.shape == 2) {
                b2CircleShape shape;
                shape.m_radius = p.size.x;
                shape.m_p = c;
                area = b2_pi * p.size.x * p.size.x;
                AddFixture(body, shape, p.mass / area, -1);
            } else if (p.shape == 0) {
                b2PolygonShape shape;
                shape.SetAsBox(p.size.x * 0.5f, p.size.y * 0.5f, c, 0);
                area = p.size.x * p.size.y;
                AddFixture(body, shape, p.mass / area, -1);
            } else {
                float r = p.size.x, half = std::max(0.0f, p.size.y * 0.5f - r);
                b2PolygonShape shape;
                if (p.shape == 3)
                    shape.SetAsBox(half, 0.005f, c, 0);
                else
                    shape.SetAsBox(0.005f, half, c, 0);
                shape.m_radius = r;
                area = 4 * r * half + b2_pi * r * r;
                AddFixture(body, shape, p.mass / area, -1);
            }
            // Our mass and centre of mass; the shape's own spin inertia, scaled to that mass.
            b2MassData mass;
            body->GetMassData(&mass);
            float central = mass.I - mass.mass * b2Dot(mass.center, mass.center);
            mass.I = central * p.mass / mass.mass + p.mass * b2Dot(c, c);
            mass.mass = p.mass;
            mass.center = c;
            body->SetMassData(&mass);
            bodies.push_back(body);
            if (p.parent >= 0) {
                b2RevoluteJointDef joint;
                joint.Initialize(bodies[size_t(p.parent)], body,
                                 b2Vec2(at[size_t(i)].x, at[size_t(i)].y));
                joint.enableLimit = true;
                joint.lowerAngle = p.lo * b2_pi / 180;
                joint.upperAngle = p.hi * b2_pi / 180;
                world->CreateJoint(&joint);
            }
        }
        for (b2Body* b : bodies) b->SetLinearVelocity(b2Vec2(kLaunch.x, kLaunch.y));
    }
    static void AddFixture(b2Body* body, const b2Shape& shape, float density, int16 group) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = density;
        def.friction = 0.6f;
        def.filter.groupIndex = group;
        body->CreateFixture(&def);
    }
    void Step(int iterations) { world->Step(kDt, iterations, 3); }
};

// [SECTION] the comparison

struct Samples {
    std::vector<double> us;
    double At(double q) const {
        std::vector<double> s = us;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, size_t(q * double(s.size())))];
    }
    double Mean() const {
        double sum = 0;
        for (double v : us) sum += v;
        return sum / double(us.size());
    }
    double Max() const { return *std::max_element(us.begin(), us.end()); }
};

template <typename F>
double TimeUs(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

void BM_VsBox2D(benchmark::State& state) {
    log::SetQuiet(true);
    const int iterations = int(state.range(0));
    Ours ours;
    Theirs theirs;
    Samples a, b;
    int step = kStepsPerRun;
    for (auto _ : state) {
        if (step == kStepsPerRun) {
            state.PauseTiming();
            ours.Build(iterations);
            theirs.Build();
            step = 0;
            state.ResumeTiming();
        }
        // Alternate which goes first, so neither always finds the caches warmed by the other.
        double usOurs, usTheirs;
        if (step % 2) {
            usOurs = TimeUs([&] { ours.Step(); });
            usTheirs = TimeUs([&] { theirs.Step(iterations); });
        } else {
            usTheirs = TimeUs([&] { theirs.Step(iterations); });
            usOurs = TimeUs([&] { ours.Step(); });
        }
        a.us.push_back(usOurs);
        b.us.push_back(usTheirs);
        state.SetIterationTime((usOurs + usTheirs) * 1e-6);
        ++step;
    }
    state.counters["ours_mean_us"] = a.Mean();
    state.counters["ours_p50_us"] = a.At(0.5);
    state.counters["ours_p99_us"] = a.At(0.99);
    state.counters["ours_max_us"] = a.Max();
    state.counters["box2d_mean_us"] = b.Mean();
    state.counters["box2d_p50_us"] = b.At(0.5);
    state.counters["box2d_p99_us"] = b.At(0.99);
    state.counters["box2d_max_us"] = b.Max();
    state.counters["ratio_mean"] = a.Mean() / b.Mean();
    state.counters["ratio_p50"] = a.At(0.5) / b.At(0.5);
    state.counters["ratio_p99"] = a.At(0.99) / b.At(0.99);
}

BENCHMARK(BM_VsBox2D)
    ->Name("CrashScene/VsBox2D")
    ->ArgName("iterations")
    ->Arg(20)
    ->Arg(8)
    ->UseManualTime()
    ->MinTime(3.0);

}  // namespace
