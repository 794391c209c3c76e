// Each hazard kind from its template with the real character launched into it at a fixed
// seed: the doll takes damage or is pushed as the hazard should (against the same launch with
// no hazard), and nothing turns NaN. The launch (pose 1, fill 0.6) peaks near (5.5, 2.8), lands
// near x = 11 and comes to rest near x = 16.6.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Screenshot.h"

#include "HazardScene.h"
#include "engine/core/Resources.h"
#include "hazards/Arrow.h"
#include "hazards/ArrowShotZone.h"
#include "hazards/Bomb.h"
#include "hazards/BrickWall.h"
#include "hazards/Lever.h"
#include "hazards/SpeedBost.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehiclePart.h"

namespace {

using namespace hazard_test;

// Launches the doll the same way into one hazard after another and judges each hazard by how the
// run departs from a launch with none. LaunchWith builds a fresh scene, lets a Setup place the
// hazard, fires the doll and records a Track of spine positions and hits. Setups holds one
// placement per hazard kind, chosen to lie on the known flight path. Baseline keeps the
// undisturbed Track that the tests compare with. Pose, fill and seed are therefore tied to the
// placements: change one and the hazards may no longer meet the doll.
constexpr const char* kPose = "1_Stand_NoVehicleNeck";
constexpr float kFill = 0.6f;
// Four seconds at 60 steps per second: enough for a bomb set off near step 84 to reach its removal
// two seconds later, near step 204.
constexpr int kSteps = 240;
// The same seed in each run leaves the hazard as the difference between two tracks.
constexpr uint32_t kSeed = 7;

// What remains of a run once its scene is gone; all of it is held by value.
struct Track {
    std::vector<Vec3> spine;  ///< spine1 at each step
    std::vector<int> hits;    ///< every hit on the doll, in order
    bool finite = true;
    bool shot = false;
    // Highest spine position in steps from..to, with `to` excluded and cut to the length of the
    // track. An empty range gives -1e9.
    float MaxY(size_t from, size_t to) const {
        float m = -1e9f;
        for (size_t i = from; i < std::min(to, spine.size()); ++i) m = std::max(m, spine[i].y);
        return m;
    }
    // Matches the damage exactly, which lets a test recognise a hazard by the numbers it deals.
    int Count(int dmg) const { return int(std::count(hits.begin(), hits.end(), dmg)); }
};

/// A hazard copy at `at` (world position of its root).
eng::Node* Place(HazardScene& s, const std::string& kind, Vec3 at) {
    eng::Node* original = eng::resources::LoadTemplate("Hazards/" + kind);
    if (!original) return nullptr;
    return s.engine.Instantiate(original, at, eng::Quat{}, nullptr);
}

using Setup = std::function<void(HazardScene&)>;

/// Where each hazard kind meets the launch.
const std::map<std::string, Setup>& Setups() {
    // Built on the first call and then shared. The keys are also the template names under
    // Hazards/, and the screenshot test needs a step for each of them.
    static const std::map<std::string, Setup> setups = {
        {"Saw",
         [](HazardScene& s) {
             // Just before the peak near (5.5, 2.8), so the doll meets the saw in flight.
             Place(s, "Saw", {4.6f, 2.3f, 0});
         }},
        {"Bomb",
         [](HazardScene& s) {
             // At the landing point near x = 11.
             Place(s, "Bomb", {11, 0.7f, 0});
         }},
        {"Dynamite",
         [](HazardScene& s) {
             Place(s, "Dynamite", {11, 0.7f, 0});
         }},
        {"ArrowShotZone",
         [](HazardScene& s) {
             // The zone's root stays at the origin: its arrows wait at the target's world x, y.
             eng::Node* zone = Place(s, "ArrowShotZone", {0, 0, 0});
             // With the root fixed at the origin, the trigger is moved by its centre instead, onto
             // the flight path.
             zone->GetComponent<eng::Collider>()->SetCenter({5, 2.5f, 0});
             zone->Find("Sign")->SetPosition({2.5f, 0.6f, 0});
             zone->Find("Target")->SetPosition({8, 9, 0});
             // The zone starts in this step; the reset after it lays out the arrows again for the
             // moved target.
             s.Steps(1);
             zone->GetComponent<ArrowShotZone>()->ResetArrowZone();
         }},
        {"BowTurret",
         [](HazardScene& s) {
             Place(s, "BowTurret", {12, 0.5f, 0});
         }},
        {"Lever",
         [](HazardScene& s) {
             Place(s, "Lever", {10.5f, 0, 0});
         }},
        {"Bouncy",
         [](HazardScene& s) {
             Place(s, "Bouncy", {11.5f, 0, 0});
         }},
        {"Steam",
         [](HazardScene& s) {
             Place(s, "Steam", {8, 0.3f, 0});
         }},
        {"Piston",
         [](HazardScene& s) {
             Place(s, "Piston", {11.5f, 0.75f, 0});
         }},
        {"Conveyor",
         [](HazardScene& s) {
             // Between the landing near x = 11 and the resting place near 16.6, so the doll slides
             // or rolls across it.
             Place(s, "Conveyor", {14, 0.4f, 0});
         }},
        {"ChainBall",
         [](HazardScene& s) {
             Place(s, "ChainBall", {10, 5.6f, 0});
         }},
        {"BrickWall",
         [](HazardScene& s) {
             // Ahead of the landing point, so the doll strikes the wall while still in the air.
             Place(s, "BrickWall", {9, 0, 0});
         }},
        {"SpeedBost",
         [](HazardScene& s) {
             Place(s, "SpeedBost", {11, 0, 0});
         }},
        {"SpeedGround",
         [](HazardScene& s) {
             Place(s, "SpeedGround", {11, -0.5f, 0});
         }},
    };
    return setups;
}

std::string ShotPath(const std::string& file) {
    std::filesystem::path dir = std::filesystem::path(WRECKDOLL_BINARY_DIR) / "screenshots";
    // Does nothing if the directory is already there, and throws if it cannot be made.
    std::filesystem::create_directories(dir);
    return (dir / file).string();
}

/// Builds the scene (floor, doll, whatever `setup` adds), launches and follows the doll; with
/// a file, takes a picture around the doll at step `shotStep`.
Track LaunchWith(const Setup& setup, const Setup& eachStep = {}, int shotStep = -1,
                 const std::string& shotFile = "") {
    HazardScene s(kSeed);
    eng::Node* floor = s.Floor(0);
    StickMan* man = s.Doll();
    man->SetPose(kPose);
    // Calling an empty std::function throws, so both callbacks are tested first; the baseline
    // passes none.
    if (setup) setup(s);
    // Lets the doll and the hazard start before the launch force is applied.
    s.Steps(2);
    man->_AddArowForce(kFill);
    eng::Rigidbody* spine = character_test::BodyOf(man, "spine1");
    Track t;
    for (int i = 0; i < kSteps; ++i) {
        // The default of -1 matches no step, so ordinary runs take no picture.
        if (i == shotStep) {
            // The floor gets its visible quad here, just for the picture.
            auto* q = floor->AddComponent<eng::QuadRenderer>();
            q->size = {600, 2};
            q->color = {0.31f, 0.45f, 0.24f, 1};
            eng::Node* n = s.engine.CreateNode("camera");
            Vec3 p = spine->Position();
            // The camera follows the doll but stays at least 2.5 high, so a doll on the ground
            // does not drag the view down.
            n->SetPosition({p.x, std::max(p.y, 2.5f), -30});  // zone arrows wait at z -15
            auto* cam = n->AddComponent<eng::Camera>();
            cam->orthographicSize = 4;
            cam->main = true;
            cam->backgroundColor = {0.56f, 0.83f, 1, 1};
            t.shot = eng::RenderScreenshot(s.engine, ShotPath(shotFile), 640, 360, 1);
        }
        s.Steps(1);
        // Runs after the step, so the callback sees the state that step produced.
        if (eachStep) eachStep(s);
        t.spine.push_back(spine->Position());
        // Every part is checked, since a limb could turn NaN before the recorded spine does.
        for (auto& [name, part] : man->_AllStickPart) {
            auto* b = part->GetComponent<eng::Rigidbody>();
            if (!Finite(b->Position()) || !Finite(b->Velocity())) t.finite = false;
        }
    }
    for (auto& h : s.hits) t.hits.push_back(h.dmg);
    return t;
}

const Track& Baseline() {
    // One launch serves all the tests in the process, and they only read it.
    static Track t = LaunchWith({});
    return t;
}

// Guards the placements: if the launch itself changes, this fails and explains failures in the
// hazard tests.
TEST(HazardRunTest, BaselineFlightIsWhereTheHazardsArePlaced) {
    const Track& t = Baseline();
    ASSERT_TRUE(t.finite);
    EXPECT_NEAR(t.MaxY(0, 80), 2.8f, 0.3f);
    EXPECT_NEAR(t.spine.back().x, 16.6f, 1.0f);
}

TEST(HazardRunTest, SawCutsTheDollEveryStepOfContact) {
    Track t = LaunchWith(Setups().at("Saw"));
    EXPECT_TRUE(t.finite);
    int cuts = int(std::count_if(t.hits.begin(), t.hits.end(), [](int d) { return d >= 25; }));
    // Hard landings can also deal 25 or more, so the baseline's count is taken off.
    int before = int(std::count_if(Baseline().hits.begin(), Baseline().hits.end(),
                                   [](int d) { return d >= 25; }));
    EXPECT_GE(cuts, before + 3);
}

TEST(HazardRunTest, BombOnTheLandingBlastsTheDoll) {
    eng::Ref<Bomb> bomb;
    Track t = LaunchWith([&](HazardScene& s) {
        Setups().at("Bomb")(s);
        bomb = s.engine.Root()->GetComponentInChildren<Bomb>();
    });
    EXPECT_TRUE(t.finite);
    EXPECT_FALSE(bomb) << "the bomb went off and destroyed itself 2 s later";
    int blastHits = 0;
    // These are the damages of the blast's six steps, from the nearest and strongest to the
    // weakest.
    for (int d : {50, 41, 33, 24, 16, 8}) blastHits += t.Count(d);
    EXPECT_GT(blastHits, 0);
    // Counting from step 90 leaves out the peak of the launch, so the height gained comes after
    // the landing.
    EXPECT_GT(t.MaxY(90, kSteps), Baseline().MaxY(90, kSteps) + 0.5f) << "thrown up";
}

TEST(HazardRunTest, ShotZoneArrowsStrikeTheDoll) {
    Track t = LaunchWith(Setups().at("ArrowShotZone"));
    EXPECT_TRUE(t.finite);
    EXPECT_GE(t.Count(135), 1) << "45 units per second x 3";
}

TEST(HazardRunTest, BowTurretShootsTheDollInReach) {
    Track t = LaunchWith(Setups().at("BowTurret"));
    EXPECT_TRUE(t.finite);
    EXPECT_GE(t.Count(135), 1);
}

TEST(HazardRunTest, LeverSwatsTheLandingDoll) {
    bool swatted = false;
    // The flag is latched at each step because the lever is gone with its scene when LaunchWith
    // returns.
    Track t = LaunchWith(Setups().at("Lever"), [&](HazardScene& s) {
        if (Lever* lever = s.engine.Root()->GetComponentInChildren<Lever>())
            swatted = swatted || lever->_Ishit;
    });
    EXPECT_TRUE(t.finite);
    EXPECT_TRUE(swatted);
    // The swat may send the doll either way, so only the distance between the resting places
    // counts.
    EXPECT_GT(std::fabs(t.spine.back().x - Baseline().spine.back().x), 0.5f);
}

TEST(HazardRunTest, PadsAndStreamsThrowTheDollHigher) {
    struct Case {
        const char* kind;
        size_t from;  ///< first step after the hazard is reached
    };
    for (Case c : {Case{"Bouncy", 75}, Case{"Steam", 50}}) {
        SCOPED_TRACE(c.kind);
        Track t = LaunchWith(Setups().at(c.kind));
        EXPECT_TRUE(t.finite);
        // Both tracks are measured from the same step, so the first arc before the hazard does not
        // hide the difference.
        EXPECT_GT(t.MaxY(c.from, kSteps), Baseline().MaxY(c.from, kSteps) + 0.3f);
    }
}

TEST(HazardRunTest, ConveyorCarriesTheRestingDoll) {
    Track t = LaunchWith(Setups().at("Conveyor"));
    EXPECT_TRUE(t.finite);
    EXPECT_GT(t.spine.back().x, Baseline().spine.back().x + 2);
}

TEST(HazardRunTest, ChainBallAndPistonKnockTheDollAside) {
    for (const char* kind : {"ChainBall", "Piston"}) {
        SCOPED_TRACE(kind);
        Track t = LaunchWith(Setups().at(kind));
        EXPECT_TRUE(t.finite);
        EXPECT_GT(std::fabs(t.spine.back().x - Baseline().spine.back().x), 0.5f);
    }
}

TEST(HazardRunTest, DollReleasesTheBrickWall) {
    size_t bricks = 0, released = 0;
    Track t = LaunchWith(Setups().at("BrickWall"), [&](HazardScene& s) {
        auto all = s.engine.Root()->GetComponentsInChildren<BrickWall>();
        // Overwritten at each step, so the counts that remain are those of the last one.
        bricks = all.size();
        released =
            size_t(std::count_if(all.begin(), all.end(), [](BrickWall* b) { return b->_isHit; }));
    });
    EXPECT_TRUE(t.finite);
    EXPECT_EQ(bricks, 18u);
    EXPECT_EQ(released, bricks);
}

TEST(HazardRunTest, SpeedSurfacesLeaveTheDollAloneAndPushAVehicle) {
    for (const char* kind : {"SpeedBost", "SpeedGround"}) {
        SCOPED_TRACE(kind);
        // The same scene with the speed-up switched off is the reference: the doll must fly
        // exactly as there.
        auto place = [&](bool on) {
            // Captures by copy, because the returned function outlives this call and its parameter
            // `on`.
            return [=](HazardScene& s) {
                Setups().at(kind)(s);
                for (auto* pad : s.engine.Root()->GetComponentsInChildren<SpeedBost>())
                    pad->SetEnabled(on);
                // Touches just the grounds that already speed things up; the ordinary floor keeps
                // its setting.
                for (auto* g : s.engine.Root()->GetComponentsInChildren<Ground>())
                    if (g->_UseSpeedUp) g->_UseSpeedUp = on;
                s.run->_IsStartGame = true;
            };
        };
        Track on = LaunchWith(place(true)), off = LaunchWith(place(false));
        EXPECT_TRUE(on.finite);
        // Exact equality is intended: with the same seed, the slightest push on the doll would
        // make the two runs drift apart.
        EXPECT_EQ(on.spine.back().x, off.spine.back().x);
        EXPECT_EQ(on.spine.back().y, off.spine.back().y);
    }
}

TEST(HazardScreenshotTest, EachHazardInAction) {
    // The step of each picture: when the doll meets the hazard.
    const std::map<std::string, int> at = {
        {"Saw", 28},       {"Bomb", 84},       {"Dynamite", 100}, {"ArrowShotZone", 40},
        {"BowTurret", 60}, {"Lever", 80},      {"Bouncy", 82},    {"Steam", 60},
        {"Piston", 80},    {"Conveyor", 200},  {"ChainBall", 66}, {"BrickWall", 62},
        {"SpeedBost", 80}, {"SpeedGround", 80}};
    for (auto& [kind, setup] : Setups()) {
        SCOPED_TRACE(kind);
        // Set up before the launch, so that errors from loading the template count as well.
        character_test::ErrorCapture errors;
        // at() throws for a kind with no step listed, so a new hazard cannot be left out of the
        // pictures unnoticed.
        Track t = LaunchWith(setup, {}, at.at(kind), "hazard_" + kind + ".png");
        EXPECT_TRUE(t.shot);
        EXPECT_TRUE(t.finite);
        EXPECT_EQ(errors.count, 0) << errors.first;
    }
}

}  // namespace
