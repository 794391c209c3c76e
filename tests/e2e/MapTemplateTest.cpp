// The authored maps as the run reads them: the catalogue names each template, the root carries
// the map's ID and view values, every solid collider counts as ground (a surface without it
// keeps the rag doll "in the air" forever), and the prop places sit where Map.PropPlace finds
// them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "game/GameRuntime.h"
#include "hazards/Ground.h"
#include "hazards/Map.h"
#include "run/PropHolder.h"

namespace {

struct MapCase {
    const char* level;
    int id;
    bool inCatalogue;
};

RuntimeOptions Quiet() {
    RuntimeOptions o;
    o.memoryProfile = true;
    o.audio = eng::AudioBackend::Null;
    o.logFile = false;
    return o;
}

}  // namespace

TEST(MapTemplates, RootsGroundAndPropPlaces) {
    GameRuntime rt(Quiet());
    auto catalogue = eng::resources::LoadJson("Data/Map");
    ASSERT_TRUE(catalogue);
    for (const MapCase& c : {MapCase{"Playground", 1, true}, MapCase{"Test", 0, false}}) {
        SCOPED_TRACE(c.level);
        eng::Node* root = eng::resources::LoadTemplate(std::string("Level/") + c.level);
        ASSERT_TRUE(root);
        Map* map = root->GetComponent<Map>();
        ASSERT_TRUE(map);
        EXPECT_EQ(map->ID, c.id);
        bool listed = false;
        for (const auto& e : *catalogue)
            listed |= e.value("ID", -1) == c.id && e.value("LevelName", "") == c.level;
        EXPECT_EQ(listed, c.inCatalogue);

        ASSERT_TRUE(map->_PosiCenterToCreateBG);
        EXPECT_GT(map->_ZoonBornQuadBG.x, 0);
        EXPECT_GT(map->_ZoonBornQuadBG.y, 0);
        EXPECT_GT(map->_CameraPropOrthoSize, 0);

        int solid = 0;
        for (eng::Collider* col : root->GetComponentsInChildren<eng::Collider>(true)) {
            if (col->IsTrigger()) continue;
            ++solid;
            EXPECT_TRUE(col->node()->GetComponent<Ground>()) << col->node()->PathFrom(root);
        }
        EXPECT_GT(solid, 0);

        int places = 0;
        for (size_t i = 0; i < root->ChildCount(); ++i) {
            eng::Node* child = root->Child(i);
            if (!child->GetComponent<PropHolder>()) continue;
            ++places;
            // Hidden until the player enters placement mode.
            EXPECT_FALSE(child->ActiveSelf()) << child->Name();
        }
        EXPECT_GE(places, 1);
        EXPECT_EQ(root->GetComponentsInChildren<PropHolder>(true).size(), size_t(places))
            << "a prop place below the map's direct children is never found";
    }
}
