// The rag-doll cases: a 65 kg, 14-part doll under every stiffness/damper pair its postures use,
// a seated pose, a flailing cycle, sleeping and waking, plus the drop, stack and tunnelling
// cases of a crash game.
#include <cmath>
#include <tuple>

#include "engine/physics/DollKit.h"
#include "engine/physics/PhysicsTestKit.h"

namespace physics_test {

namespace {

/// Chatter: a hinge whose acceleration reverses from one step to the next, with force on both
/// sides, again and again (a limb that swings, or one twitch, does not count).
struct JitterMeter {
    std::map<std::string, std::vector<float>> speeds;
    std::map<std::string, int> reversals;
    void Sample(const Doll& d) {
        for (auto& [name, hinge] : d.hinges) {
            std::vector<float>& v = speeds[name];
            v.push_back(hinge->Velocity());
            size_t n = v.size();
            if (n < 3) continue;
            float a1 = v[n - 1] - v[n - 2], a0 = v[n - 2] - v[n - 3];
            if (a1 * a0 < 0 && std::fabs(a1) > 60 && std::fabs(a0) > 60) ++reversals[name];
        }
    }
    /// The hinge that reversed most often, and how often.
    int Worst(std::string* which = nullptr) const {
        int worst = 0;
        for (auto& [name, count] : reversals)
            if (count > worst) {
                worst = count;
                if (which) *which = name;
            }
        return worst;
    }
    bool Chatters() const { return Worst() >= 3; }
};

float FastestPart(const Doll& d) {
    float fastest = 0;
    for (auto& [name, n] : d.parts) {
        Vec3 v = n->GetComponent<Rigidbody>()->Velocity();
        Vec3 p = n->Position();
        if (!std::isfinite(v.x) || !std::isfinite(p.x)) return 1e9f;
        fastest = std::max(fastest, v.Length());
    }
    return fastest;
}

/// The brace of the "about to hit the ground" posture, per part (degrees).
const std::map<std::string, float> kDefend = {
    {"armLU", 25},   {"armLL", 65},   {"armRU", 35},   {"armRL", 55}, {"legLU", 125},
    {"legLL", -95},  {"legRU", 115},  {"legRL", -105}, {"footL", 5},  {"footR", -5},
    {"spine2", -25}, {"spine3", -25}, {"head", -25}};

}  // namespace

TEST_F(PhysicsTest, TheTestDollWeighsSixtyFiveKilogramsInFourteenParts) {
    Doll d = BuildDoll(engine, {0, 0});
    EXPECT_EQ(d.parts.size(), 14u);
    EXPECT_EQ(d.hinges.size(), 13u);
    EXPECT_NEAR(d.TotalMass(), 65, 0.5f);
}

struct PosturePair {
    float stiffness, damper;
};

/// A pair and where along the ground the doll hangs (units): the same fall at another spot
/// lands with other rounding, and a limb jammed against the floor shows at one and not another.
using PostureCase = std::tuple<PosturePair, float>;

class PosturePairs : public PhysicsTest, public ::testing::WithParamInterface<PostureCase> {};

// Every pair the postures use, on every hinge: held by the pelvis (as on a seat) it braces from
// straight into the defend posture and back, then it is let go, lands and settles.
TEST_P(PosturePairs, HoldWithoutBlowUpChatterOrOpenJoints) {
    const auto [p, x] = GetParam();
    Ground();
    Doll d = BuildDoll(engine, {x, 1});
    d.Body("spine1")->SetKinematic(true);
    d.SetSprings(p.stiffness, p.damper, {});
    JitterMeter jitter;
    float heldOpening = 0, fastest = 0;
    for (int step = 0; step < 240; ++step) {
        if (step == 60) d.SetSprings(p.stiffness, p.damper, kDefend);
        if (step == 120) d.SetSprings(p.stiffness, p.damper, {});
        Steps(1);
        heldOpening = std::max(heldOpening, d.WorstOpening());
        fastest = std::max(fastest, FastestPart(d));
        if (step >= 210) jitter.Sample(d);
    }
    EXPECT_LE(heldOpening, 0.02f);
    EXPECT_LT(fastest, 12.0f);
    EXPECT_FALSE(jitter.Chatters());

    // Let go: it falls a metre onto its feet and goes down, flinging nothing and sinking into
    // nothing.
    d.Body("spine1")->SetKinematic(false);
    fastest = 0;
    for (int step = 0; step < 240; ++step) {
        Steps(1);
        fastest = std::max(fastest, FastestPart(d));
    }
    EXPECT_LT(fastest, 12.0f);  // a 1 m fall lands at 4.4
    for (auto& [name, n] : d.parts) EXPECT_GT(n->Position().y, -0.05f) << name;

    // Ten seconds on the ground: every part at rest, no limb chattering against the floor and
    // every joint closed.
    JitterMeter grounded;
    for (int step = 0; step < 600; ++step) {
        Steps(1);
        if (step >= 480) grounded.Sample(d);
    }
    std::string worstHinge;
    int reversals = grounded.Worst(&worstHinge);
    EXPECT_LT(reversals, 3) << worstHinge << " chatters";
    EXPECT_LE(d.WorstOpening(), 0.02f);
    for (auto& [name, n] : d.parts) EXPECT_TRUE(n->GetComponent<Rigidbody>()->IsSleeping()) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PosturePairs,
    ::testing::Combine(::testing::Values(PosturePair{35, 2}, PosturePair{45, 3},
                                         PosturePair{100, 3}, PosturePair{100, 0},
                                         PosturePair{95, 0}, PosturePair{105, 0},
                                         PosturePair{90, 0}, PosturePair{120, 0},
                                         PosturePair{2000, 10}, PosturePair{1000, 10},
                                         PosturePair{1000, 15}, PosturePair{5000, 10}),
                       ::testing::Values(0.0f, -0.2f)),
    [](const auto& info) {
        const PosturePair& p = std::get<0>(info.param);
        return std::to_string(int(p.stiffness)) + "_" + std::to_string(int(p.damper)) +
               (std::get<1>(info.param) < 0 ? "_left" : "");
    });

class SeatedPose : public PhysicsTest, public ::testing::WithParamInterface<PosturePair> {};

// Seated with thighs on a seat, torso upright, arms held out and shins hanging: every hinge
// holds its angle against gravity, sleeps with the doll and holds again after waking.
TEST_P(SeatedPose, IsHeldWithinTenDegreesThroughSleepAndWake) {
    const PosturePair p = GetParam();
    const std::map<std::string, float> seated = {{"legLU", 90},  {"legRU", 90}, {"legLL", -90},
                                                 {"legRL", -90}, {"armLU", 80}, {"armRU", 70}};
    Doll d = BuildDoll(engine, {0, 0}, seated);
    Node* seat = Box("seat", {0.08f, 0.765f}, {0.56f, 0.2f}, 0);  // top just under the thighs
    d.SetSprings(p.stiffness, p.damper, {});                      // hold the pose it was built in
    auto worstError = [&] {
        float worst = 0;
        for (auto& [name, hinge] : d.hinges) worst = std::max(worst, std::fabs(hinge->Angle()));
        return worst;
    };
    float worst = 0;
    for (int step = 0; step < 180; ++step) {
        Steps(1);
        if (step >= 60) worst = std::max(worst, worstError());
    }
    EXPECT_LT(worst, 10) << "after settling on the seat";
    EXPECT_NEAR(d.parts["spine1"]->Position().x, 0, 0.1f);  // still on the seat
    int steps = 0;
    while (!d.Body("spine1")->IsSleeping() && steps < 600) {
        Steps(1);
        ++steps;
    }
    ASSERT_TRUE(d.Body("spine1")->IsSleeping()) << "a held pose comes to rest";
    for (auto& [name, n] : d.parts) EXPECT_TRUE(n->GetComponent<Rigidbody>()->IsSleeping()) << name;
    for (auto& [name, n] : d.parts) n->GetComponent<Rigidbody>()->WakeUp();
    JitterMeter jitter;
    worst = 0;
    for (int step = 0; step < 120; ++step) {
        Steps(1);
        worst = std::max(worst, worstError());
        jitter.Sample(d);
    }
    EXPECT_LT(worst, 10) << "after waking";
    EXPECT_FALSE(jitter.Chatters());
    (void)seat;
}

INSTANTIATE_TEST_SUITE_P(Table, SeatedPose,
                         ::testing::Values(PosturePair{1000, 10}, PosturePair{5000, 10}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.stiffness));
                         });

TEST_F(PhysicsTest, AFlailingCycleReachesMostOfItsSwing) {
    // In free fall limbs weigh nothing against the torso: gravity off does the same.
    world.SetGravity({0, 0, 0});
    Doll d = BuildDoll(engine, {0, 5});
    struct Flail {
        const char* part;
        float stiffness, damper, a, b;
    };
    const Flail flails[] = {{"armLU", 35, 2, 90, -30}, {"armLL", 35, 2, 60, 0},
                            {"armRU", 35, 2, -30, 90}, {"armRL", 35, 2, 0, 60},
                            {"legLU", 45, 3, -25, 75}, {"legLL", 45, 3, 0, -60},
                            {"legRU", 45, 3, 75, -25}, {"legRL", 45, 3, -60, 0}};
    std::map<std::string, std::pair<float, float>> range;  // over the last cycle
    for (int half = 0; half < 8; ++half) {
        for (const Flail& f : flails) {
            d.hinges[f.part]->SetSpring({f.stiffness, f.damper, half % 2 == 0 ? f.a : f.b});
            d.hinges[f.part]->SetUseSpring(true);
        }
        for (int step = 0; step < 30; ++step) {  // 0.5 s per target
            Steps(1);
            if (half < 6) continue;
            for (const Flail& f : flails) {
                float angle = d.hinges[f.part]->Angle();
                auto [lo, hi] = range.count(f.part) ? range[f.part] : std::pair{angle, angle};
                range[f.part] = {std::min(lo, angle), std::max(hi, angle)};
            }
        }
    }
    for (const Flail& f : flails) {
        float swing = std::fabs(f.a - f.b);
        float reached = range[f.part].second - range[f.part].first;
        EXPECT_GT(reached, 0.7f * swing) << f.part;
        EXPECT_LT(reached, 2.0f * swing) << f.part;  // lively (arms overshoot), no runaway
    }
    EXPECT_LE(d.WorstOpening(), 0.02f);
}

TEST_F(PhysicsTest, AJointedChainDroppedFromTenUnitsComesToRest) {
    Ground();
    std::vector<Rigidbody*> links;
    Node* parent = nullptr;
    for (int i = 0; i < 14; ++i) {
        Node* n = engine.CreateNode("link", parent);
        n->SetPosition({float(i) * 0.3f, 10, 0});
        auto* c = n->AddComponent<CapsuleCollider>();
        c->SetRadius(0.06f);
        c->SetHeight(0.3f);
        c->SetDirection(0);
        c->SetCenter({0.15f, 0, 0});
        auto* rb = n->AddComponent<Rigidbody>();
        rb->SetMass(i < 4 ? 8.0f : 3.0f);
        rb->SetCenterOfMass({0.15f, 0, 0});
        if (parent) {
            auto* h = n->AddComponent<HingeJoint>();
            h->SetConnectedBody(parent->GetComponent<Rigidbody>());
            h->SetLimits({-60, 60});
            h->SetUseLimits(true);
        }
        links.push_back(rb);
        parent = n;
    }
    float fastest = 0;
    for (int step = 0; step < 600; ++step) {
        Steps(1);
        for (Rigidbody* rb : links) fastest = std::max(fastest, rb->Velocity().Length());
    }
    EXPECT_LT(fastest, 16);  // the fall itself reaches 14
    for (Rigidbody* rb : links) {
        EXPECT_TRUE(rb->IsSleeping());
        EXPECT_GT(rb->Position().y, -0.02f);
        EXPECT_LT(rb->Position().y, 1.0f);
    }
}

TEST_F(PhysicsTest, AStackOfTwentyBoxesStandsStillForTenSeconds) {
    Ground();
    std::vector<Node*> boxes;
    for (int i = 0; i < 20; ++i) boxes.push_back(Box("box", {0, 0.5f + float(i)}, {1, 1}, 5));
    Steps(60);  // the stack settles into its contacts
    Vec3 settled = boxes.back()->Position();
    EXPECT_LT((settled - Vec3{0, 19.5f, 0}).Length(), 0.06f);
    float wander = 0;
    for (int step = 0; step < 600; ++step) {
        Steps(1);
        for (Node* b : boxes) wander = std::max(wander, std::fabs(b->Position().x));
    }
    EXPECT_LT((boxes.back()->Position() - settled).Length(), 0.02f);
    EXPECT_LT(wander, 0.02f);
    for (Node* b : boxes) EXPECT_TRUE(Body(b)->IsSleeping());
}

struct ThrowCase {
    const char* name;
    float angle;  ///< of the forearm, degrees
    bool continuous;
    bool stops;
};

class ThrownForearm : public PhysicsTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrownForearm, DoesNotPassThroughAThinWall) {
    const ThrowCase& c = GetParam();
    world.SetGravity({0, 0, 0});
    Box("wall", {2, 0}, {0.1f, 6}, 0);
    Node* arm = engine.CreateNode("forearm");
    arm->SetRotation(Quat::FromZ(c.angle));
    auto* cap = arm->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.05f);
    cap->SetHeight(0.34f);
    auto* rb = arm->AddComponent<Rigidbody>();
    rb->SetMass(1.6f);
    rb->SetContinuousCollision(c.continuous);
    rb->SetVelocity({100, 0, 0});
    Steps(30);
    EXPECT_EQ(rb->Position().x < 2, c.stops) << c.name << " at x " << rb->Position().x;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThrownForearm,
    ::testing::Values(ThrowCase{"end first", 90, true, true},
                      ThrowCase{"side first", 0, true, true}, ThrowCase{"tilted", 45, true, true},
                      // Why limbs need it: without, it tunnels.
                      ThrowCase{"without continuous collision", 90, false, false}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace physics_test
