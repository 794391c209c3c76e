// The authored maps and props as the run and the shop read them: the catalogue names a template
// for every map and prop, each loads without a single error (no unknown component, field or
// reference), a map's root carries its ID and view values, every solid collider of the map's
// own floors, ramps and walls counts as ground (a surface without it keeps the rag doll "in the
// air" forever), the prop places sit where Map.PropPlace finds them, and the maps place at
// least three hazard kinds each and every kind between them.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameRuntime.h"
#include "hazards/ArrowShotZone.h"
#include "hazards/Ground.h"
#include "hazards/Map.h"
#include "hazards/Spawner.h"
#include "run/Prop.h"
#include "run/PropHolder.h"

namespace {

const char* const kHazardKinds[] = {
    "Bomb",  "Dynamite",  "ArrowShotZone", "BowTurret",   "Saw",    "Lever",     "Bouncy",
    "Steam", "SpeedBost", "Conveyor",      "SpeedGround", "Piston", "ChainBall", "BrickWall"};

RuntimeOptions Quiet() {
    RuntimeOptions o;
    o.memoryProfile = true;
    o.audio = eng::AudioBackend::Null;
    o.logFile = false;
    return o;
}

/// Counts error lines while it lives.
struct Errors {
    Errors() {
        eng::log::SetSink([this](bool isError, std::string_view line) {
            if (isError && count++ == 0) first = std::string(line);
        });
    }
    ~Errors() { eng::log::SetSink({}); }
    int count = 0;
    std::string first;
};

/// "Saw2" -> "Saw"; empty for anything that is not a hazard placement.
std::string KindOf(const std::string& name) {
    std::string base = name;
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
    for (const char* k : kHazardKinds)
        if (base == k) return k;
    return {};
}

/// The hazard kind of a map's own prop template ("@Props/Wall" is the brick wall).
std::string PropKind(const std::string& name) {
    if (name == "Wall") return "BrickWall";
    return KindOf(name);
}

/// A collider of the map's own scenery: not inside a hazard placement or a movable body.
bool Scenery(eng::Collider* col, eng::Node* root) {
    for (eng::Node* n = col->node(); n && n != root; n = n->Parent()) {
        if (n->GetComponent<eng::Rigidbody>()) return false;
        if (n->Parent() == root && !KindOf(n->Name()).empty()) return false;
    }
    return true;
}

}  // namespace

TEST(MapTemplates, EveryMapLoadsCleanlyWithGroundPropPlacesAndHazards) {
    GameRuntime rt(Quiet());
    auto catalogue = eng::resources::LoadJson("Data/Map");
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->size(), 12u);
    std::set<std::string> everyKind;
    std::vector<std::pair<std::string, int>> maps;
    for (const auto& e : *catalogue) maps.push_back({e.value("LevelName", ""), e.value("ID", -1)});
    maps.push_back({"Test", 0});
    for (const auto& [level, id] : maps) {
        SCOPED_TRACE(level);
        Errors errors;
        eng::Node* root = eng::resources::LoadTemplate("Level/" + level);
        ASSERT_TRUE(root) << "no template for a map of the catalogue";
        EXPECT_EQ(errors.count, 0) << errors.first;
        Map* map = root->GetComponent<Map>();
        ASSERT_TRUE(map);
        EXPECT_EQ(map->ID, id);
        EXPECT_EQ(root->Name(), level);
        ASSERT_TRUE(map->_PosiCenterToCreateBG);
        EXPECT_GT(map->_ZoonBornQuadBG.x, 0);
        EXPECT_GT(map->_ZoonBornQuadBG.y, 0);
        EXPECT_GT(map->_CameraPropOrthoSize, 0);

        int solid = 0;
        for (eng::Collider* col : root->GetComponentsInChildren<eng::Collider>(true)) {
            if (col->IsTrigger() || !Scenery(col, root)) continue;
            ++solid;
            EXPECT_TRUE(col->node()->GetComponent<Ground>()) << col->node()->PathFrom(root);
        }
        EXPECT_GT(solid, 0);

        int places = 0;
        for (size_t i = 0; i < root->ChildCount(); ++i) {
            eng::Node* child = root->Child(i);
            if (!child->GetComponent<PropHolder>()) continue;
            ++places;
            EXPECT_FALSE(child->ActiveSelf()) << child->Name() << " shows outside placement";
        }
        EXPECT_GE(places, 1);
        EXPECT_EQ(root->GetComponentsInChildren<PropHolder>(true).size(), size_t(places))
            << "a prop place below the map's direct children is never found";

        // The map's own props: a placement (a direct child) for every template.
        ASSERT_EQ(map->_ListTranForm.size(), map->_PropPrefabs.size());
        std::set<std::string> kinds;
        for (size_t i = 0; i < map->_PropPrefabs.size(); ++i) {
            ASSERT_TRUE(map->_PropPrefabs[i]);
            ASSERT_TRUE(map->_ListTranForm[i]);
            EXPECT_EQ(map->_ListTranForm[i]->Parent(), root);
            std::string k = PropKind(map->_PropPrefabs[i]->node()->Name());
            if (!k.empty()) kinds.insert(k);
        }
        for (size_t i = 0; i < root->ChildCount(); ++i) {
            eng::Node* child = root->Child(i);
            std::string k = KindOf(child->Name());
            if (!k.empty()) kinds.insert(k);
            if (Spawner* s = child->GetComponent<Spawner>()) {
                EXPECT_FALSE(s->_PrefabsSpawner.empty()) << child->Name();
                for (auto& body : s->_PrefabsSpawner) EXPECT_TRUE(body) << child->Name();
            }
        }
        for (auto& zone : map->_AllArrowShotZone)
            EXPECT_TRUE(zone && zone->node()->Parent() == root);
        if (id == 0) continue;  // the flat test map has no hazards
        EXPECT_GE(kinds.size(), 3u);
        everyKind.insert(kinds.begin(), kinds.end());
    }
    for (const char* k : kHazardKinds) EXPECT_TRUE(everyKind.count(k)) << k << " is on no map";
}

TEST(MapTemplates, EveryPropOfTheShopHasItsTemplate) {
    GameRuntime rt(Quiet());
    auto catalogue = eng::resources::LoadJson("Data/Props");
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->size(), 14u);
    for (const auto& e : *catalogue) {
        std::string name = e.value("Name", "");
        SCOPED_TRACE(name);
        Errors errors;
        eng::Node* root = eng::resources::LoadTemplate("Props/" + name);
        ASSERT_TRUE(root);
        EXPECT_EQ(errors.count, 0) << errors.first;
        EXPECT_EQ(root->Name(), name) << "the shop finds a prop by its name";
        EXPECT_TRUE(root->GetComponent<Prop>());
        EXPECT_FALSE(root->GetComponentsInChildren<eng::Collider>(true).empty());
    }
}
