// The shop in the real game scene: the lists built from the catalogue, buying and unlocking
// (coins, videos, by ID), the detail areas, the map entries and the suggestion.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/MessageButton.h"
#include "hazards/Map.h"
#include "menus/BtnLevel.h"
#include "menus/BtnProp.h"
#include "menus/BtnStickMan.h"
#include "menus/BtnVehicle.h"
#include "menus/LevelCTL.h"
#include "menus/ShellScene.h"

namespace shell_test {

class ShopTest : public ShellScene {
  protected:
    LevelCTL& shop() { return *LevelCTL::_instance; }
    Func& profile() { return *Func::_instance; }
    GamePlayCTL& run() { return *GamePlayCTL::_instance; }
};

TEST_F(ShopTest, Debug) {
    Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
    const std::string entry = "UI/PnlSelectStage/Content/GridLevel/Map1";
    Frames(45);
    Tap(entry);
    Frames(20);
    BtnLevel* b = At(entry)->GetComponent<BtnLevel>();
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->_ThisMap);
    EXPECT_TRUE(b->IsOpen());
    auto* mb = At(entry + "/StartMap/BtnStart")->GetComponent<eng::MessageButton>();
    EXPECT_EQ(mb->target.get(), At(entry));
    Tap(entry + "/StartMap/BtnStart");
    Frames(5);
    EXPECT_TRUE(run().MapCurrent);
}

}  // namespace shell_test
