// Every map of the catalogue played through the game scene: runs at random power with no
// vehicle and with vehicles reach the end panel in time with nothing turning NaN, and every
// hazard kind a map places is touched in at least one run; pictures of each map at set-up and
// in the middle of the crash go to the build folder (screens/). The full sweep and the pictures
// are long tests (WRECKDOLL_LONG=1).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Picture.h"
#include "engine/render/Screenshot.h"
#include "game/Simulation.h"
#include "hazards/Map.h"
#include "ragdoll/StickMan.h"
#include "run/GamePlayCTL.h"
#include "vehicles/Vehicle.h"

namespace {

const char* const kHazardKinds[] = {
    "Bomb",  "Dynamite",  "ArrowShotZone", "BowTurret",   "Saw",    "Lever",     "Bouncy",
    "Steam", "SpeedBost", "Conveyor",      "SpeedGround", "Piston", "ChainBall", "BrickWall"};

/// The hazard kind a direct child of the map stands for ("Saw2" -> "Saw", the prop form of a
/// brick wall "Wall" -> "BrickWall"), or empty.
std::string KindOf(const std::string& childName) {
    std::string base = childName;
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
    if (base == "Wall") return "BrickWall";
    for (const char* k : kHazardKinds)
        if (base == k) return k;
    return {};
}

/// The hazard kinds a map copy holds among its direct children.
std::set<std::string> KindsOn(const Map* map) {
    std::set<std::string> out;
    for (size_t i = 0; i < map->node()->ChildCount(); ++i) {
        std::string k = KindOf(map->node()->Child(i)->Name());
        if (!k.empty()) out.insert(k);
    }
    return out;
}

/// Put on every body of the character and the vehicle: notes the hazard kind of whatever they
/// touch (a contact or a trigger), found as the map's direct child above the other collider.
class TouchRecorder : public eng::Component {
  public:
    eng::Node* mapRoot = nullptr;
    std::set<std::string>* touched = nullptr;

    void OnCollisionEnter(const eng::Collision& c) override { Note(c.node); }
    void OnTriggerEnter(eng::Collider* other) override { Note(other ? other->node() : nullptr); }

  private:
    void Note(eng::Node* n) {
        for (; n && mapRoot; n = n->Parent()) {
            if (n->Parent() != mapRoot) continue;
            std::string k = KindOf(n->Name());
            if (!k.empty()) touched->insert(k);
            return;
        }
    }
};

bool Finite(const eng::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct MapRun {
    bool finished = false;
    bool finite = true;
    double gameSeconds = 0;
    int score = 0;
    std::set<std::string> placed, touched;
};

/// One run on `map` at `power`, watched frame by frame.
MapRun Play(int map, int vehicle, float power, uint64_t seed) {
    SimulationOptions o;
    o.map = map;
    o.vehicle = vehicle;
    o.power = power;
    o.seed = seed;
    o.timeLimit = 60;
    MapRun out;
    SimulatedRun sim(o);
    if (!sim.Ready() || !sim.EnterMap()) return out;
    GamePlayCTL* run = GamePlayCTL::_instance;
    Map* copy = run->MapCurrent.get();
    out.placed = KindsOn(copy);
    std::vector<eng::Rigidbody*> bodies;
    auto watch = [&](eng::Node* root) {
        if (!root) return;
        for (eng::Rigidbody* b : root->GetComponentsInChildren<eng::Rigidbody>(true)) {
            auto* rec = b->node()->AddComponent<TouchRecorder>();
            rec->mapRoot = copy->node();
            rec->touched = &out.touched;
            bodies.push_back(b);
        }
    };
    watch(run->_StickManCurrent ? run->_StickManCurrent->node() : nullptr);
    watch(run->_CurrentVehicle ? run->_CurrentVehicle->node() : nullptr);
    if (!sim.Launch()) return out;
    std::vector<eng::Ref<eng::Rigidbody>> refs(bodies.begin(), bodies.end());
    // The time limit, then enough frames for the end panel to count up.
    for (int frame = 0; frame < 90 * 60 && !sim.StepRun(); ++frame)
        for (auto& b : refs)
            if (b && !(Finite(b->Position()) && Finite(b->Velocity()))) out.finite = false;
    SimulationResult r = sim.Result();
    out.finished = r.finished && r.gameSeconds <= o.timeLimit;
    out.gameSeconds = r.gameSeconds;
    out.score = r.score;
    return out;
}

int MapCount() {
    auto catalogue = eng::resources::LoadJson("Data/Map");
    return catalogue ? int(catalogue->size()) : 0;
}

/// `runs` runs per vehicle at seeded random power: all finish, nothing NaN, every placed
/// hazard kind touched at least once.
void Sweep(int map, const std::vector<int>& vehicles, int runs, bool requireEveryKind) {
    SCOPED_TRACE("map " + std::to_string(map));
    std::set<std::string> placed, touched;
    for (int vehicle : vehicles) {
        for (int i = 0; i < runs; ++i) {
            uint64_t seed = uint64_t(1000 * map + 37 * vehicle + i + 1);
            eng::Random pick(seed);
            float power = pick.Range(0.0f, 1.0f);
            MapRun r = Play(map, vehicle, power, seed);
            std::string what = "vehicle " + std::to_string(vehicle) + " seed " +
                               std::to_string(seed) + " power " + std::to_string(power);
            EXPECT_TRUE(r.finished) << what << ": no end panel within 60 s";
            EXPECT_TRUE(r.finite) << what;
            placed.insert(r.placed.begin(), r.placed.end());
            touched.insert(r.touched.begin(), r.touched.end());
        }
    }
    EXPECT_GE(placed.size(), 3u) << "a map places at least three hazard kinds";
    if (!requireEveryKind) return;
    for (const std::string& k : placed) EXPECT_TRUE(touched.count(k)) << k << " was never touched";
}

}  // namespace

TEST(MapRuns, EveryMapFinishesAtLowAndFullPowerWithNothingNaN) {
    int maps = MapCount();
    ASSERT_EQ(maps, 12);
    for (int map = 1; map <= maps; ++map) {
        for (float power : {0.35f, 1.0f}) {
            SCOPED_TRACE("map " + std::to_string(map) + " power " + std::to_string(power));
            MapRun r = Play(map, 0, power, uint64_t(map) * 11 + 3);
            EXPECT_TRUE(r.finished);
            EXPECT_TRUE(r.finite);
            EXPECT_GT(r.score, 0);
            EXPECT_GE(r.placed.size(), 3u);
        }
    }
}

TEST(LongMapRuns, TwentySeedsWithoutAndWithThreeVehiclesTouchEveryHazard) {
    for (int map = 1; map <= MapCount(); ++map) Sweep(map, {0, 1, 7, 14}, 20, true);
}

TEST(LongMapScreens, EveryMapAtSetUpAndMidCrash) {
    std::filesystem::create_directories(WRECKDOLL_BINARY_DIR "/screens");
    auto catalogue = eng::resources::LoadJson("Data/Map");
    ASSERT_TRUE(catalogue);
    for (const auto& entry : *catalogue) {
        std::string name = entry.value("LevelName", "");
        SCOPED_TRACE(name);
        SimulationOptions o;
        o.map = entry.value("ID", 0);
        o.power = 0.9f;
        o.seed = 5;
        SimulatedRun sim(o);
        ASSERT_TRUE(sim.Ready());
        ASSERT_TRUE(sim.EnterMap());
        std::string base = std::string(WRECKDOLL_BINARY_DIR "/screens/map_") + name;
        ASSERT_TRUE(eng::RenderScreenshot(sim.Engine(), base + "_setup.png", 1280, 720, 2));
        ASSERT_TRUE(sim.Launch());
        for (int i = 0; i < 75; ++i) sim.StepRun();
        ASSERT_TRUE(eng::RenderScreenshot(sim.Engine(), base + "_crash.png", 1280, 720, 2));
        for (const char* shot : {"_setup.png", "_crash.png"}) {
            testpic::Picture p;
            ASSERT_TRUE(p.Load(base + shot));
            // Not one flat colour anywhere in the view: sky, backdrop and ground all drawn.
            testpic::Rgb first = p.At(0, p.h - 1);
            int differ = 0;
            for (int y = 0; y < p.h; y += 4)
                for (int x = 0; x < p.w; x += 4) differ += !testpic::Near(p.At(x, y), first, 6);
            EXPECT_GT(differ, p.w * p.h / 16 / 2) << shot;
        }
    }
}
