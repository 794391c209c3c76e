// The shop played by the buttons from a fresh profile on disk with coins given: buy and select
// the cheapest vehicle and a skin, put a prop on map 1, replay, buy map 2 and start it, then
// start the program again: every purchase is still there.
#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "hazards/Map.h"
#include "menus/BtnLevel.h"
#include "menus/BtnProp.h"
#include "menus/BtnStickMan.h"
#include "menus/BtnVehicle.h"
#include "menus/LevelCTL.h"
#include "menus/ShellScene.h"
#include "ragdoll/StickMan.h"
#include "run/ForceBar.h"
#include "run/Prop.h"
#include "run/PropHolder.h"
#include "vehicles/Vehicle.h"

namespace shell_test {

namespace {
const std::string kUp = "UI/PnlUiGamePlay";
const std::string kSetUp = kUp + "/ButtonLeft/Slide";
bool Has(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

class ShopFlowTest : public ShellScene {
  protected:
    ShopFlowTest() : ShellScene(Unbooted{}) {
        dir_ = std::filesystem::temp_directory_path() /
               ("wreckdoll-shopflow-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Boot("Game", dir_.string());
    }
    ~ShopFlowTest() override {
        eng::input::ResetRouter();
        runtime.reset();
        std::filesystem::remove_all(dir_);
    }
    LevelCTL& shop() { return *LevelCTL::_instance; }
    Func& profile() { return *Func::_instance; }
    GamePlayCTL& run() { return *GamePlayCTL::_instance; }

    /// Opens a shop panel by its set-up button and waits for it to slide in.
    void OpenPanel(const std::string& button) {
        Tap(kSetUp + "/" + button);
        Frames(30);
    }
    /// Taps a world point where the main camera shows it.
    void TapWorld(const eng::Vec3& world) {
        eng::Vec2 p = eng::Camera::Main()->WorldToScreenPoint(world);
        eng::input::FeedPointer({eng::input::PointerPhase::Down, p});
        Frames(1);
        eng::input::FeedPointer({eng::input::PointerPhase::Up, p});
        Frames(1);
    }
    /// Launches at a good fill and waits for the end panel's replay button, then replays.
    void PlayAndReplay() {
        Tap(kUp + "/StartAnchor/ButtonStart", 50);
        ASSERT_TRUE(run()._isClick);
        for (int i = 0; i < 60 * 40 && !(run().BtnReplay && run().BtnReplay->ActiveSelf()); ++i)
            Frames(1);
        ASSERT_TRUE(run().BtnReplay->ActiveSelf()) << "the end panel offers a replay";
        Tap(kUp + "/PnlEndGame/Body/GridButtonBottom/BtnReplay");
        Frames(30);
        ASSERT_FALSE(run()._isClick) << "back in set-up";
    }

    std::filesystem::path dir_;
};

TEST_F(ShopFlowTest, PurchasesAreUsedAndOutliveARestart) {
    ASSERT_FALSE(runtime->profileDir().empty()) << "a profile on disk";
    profile().Coin(5000);
    Frames(60);
    Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
    StartMap(1);
    ASSERT_TRUE(run().MapCurrent);
    Frames(30);

    // The cheapest vehicle: its panel opens on it (the first locked one), bought and selected.
    OpenPanel("BtnVehicle");
    BtnVehicle* cheapest = nullptr;
    for (const auto& v : shop()._AllBtnVehicle)
        if (!v->IsUnlocked() && (!cheapest || v->_CostCoin < cheapest->_CostCoin))
            cheapest = v.get();
    ASSERT_TRUE(cheapest);
    const int vehicle = cheapest->ID;
    float coins = profile().Coin();
    Tap(kUp + "/PnlVehicle/Sheet/Detail/BtnBuyCoin");
    EXPECT_EQ(profile().Coin(), coins - float(cheapest->_CostCoin));
    EXPECT_EQ(run()._idStringPose, vehicle);
    const bool vehicleBuilt = run()._CurrentVehicle;
    if (!vehicleBuilt)
        std::printf("vehicle %d has no template yet: the run goes without\n", vehicle);

    // A skin: pressed in the list, bought in the detail area, worn at once.
    OpenPanel("BtnSkin");
    ASSERT_FALSE(shop()._AllBtnStick[1]->IsUnlocked());
    const int skin = shop()._AllBtnStick[1]->ID;
    Tap(kUp + "/PnlStickShop/Sheet/List/Content/Stick" + std::to_string(skin));
    Tap(kUp + "/PnlStickShop/Sheet/Detail/BtnBuyCoin");
    EXPECT_EQ(int(profile().StickManCurrent()), skin);
    ASSERT_TRUE(run()._StickManCurrent);
    EXPECT_EQ(run()._StickManCurrent->ID, skin);
    EXPECT_FALSE(Shown(kUp + "/PnlStickShop")) << "choosing a skin closes its panel";

    // A prop on the first place of map 1.
    Tap(kSetUp + "/ButtonProp");
    Frames(60);  // the camera glides to the overview
    PropHolder& place = *run()._PropHolder.front();
    TapWorld(place.node()->Position());
    ASSERT_TRUE(Shown(kUp + "/PnlProp")) << "tapping the place opens the prop shop";
    Frames(30);
    BtnProp* prop = nullptr;
    for (const auto& p : shop()._AllBtnProps)
        if (!p->IsUnlocked() && p->PropTemplate() && p->_CostCoin <= profile().Coin()) {
            prop = p.get();
            break;
        }
    ASSERT_TRUE(prop) << "a prop with a template to buy";
    const int propId = prop->Id;
    Tap(kUp + "/PnlProp/Sheet/List/Content/Prop" + std::to_string(propId));
    Tap(kUp + "/PnlProp/Sheet/Detail/BtnBuyCoin");
    ASSERT_TRUE(place._PropCurrent) << "bought and placed";
    Frames(10);
    TapWorld(place.node()->Position());
    EXPECT_TRUE(Shown(kUp + "/PnlProp")) << "a tap on the standing prop opens its place's shop";
    Frames(30);
    Tap(kUp + "/PnlProp/Sheet/BtnClose");
    EXPECT_FALSE(Shown(kUp + "/PnlProp"));
    Tap(kUp + "/StartAnchor/ButtonPropDone");
    Frames(70);

    // Replay: the vehicle, the skin and the prop are back.
    PlayAndReplay();
    EXPECT_EQ(run()._idStringPose, vehicle);
    if (vehicleBuilt) {
        ASSERT_TRUE(run()._CurrentVehicle);
        EXPECT_EQ(run()._CurrentVehicle->ID, vehicle);
    }
    ASSERT_TRUE(run()._StickManCurrent);
    EXPECT_EQ(run()._StickManCurrent->ID, skin);
    ASSERT_TRUE(place._PropCurrent);
    // Rebuilt at its place; a loose prop may have settled a little onto the ground below.
    const eng::Vec3 offset = place._PropCurrent->node()->Position() - place.node()->LocalPosition();
    EXPECT_LT(std::fabs(offset.x), 0.3f) << "it stands on its place";
    EXPECT_LT(std::fabs(offset.y), 0.5f) << "it stands on its place";

    // Map 2: bought on the level select and started.
    Tap(kUp + "/Pause/BtnPause");
    Tap("UI/PnlPause/Body/BtnMenu");
    ASSERT_TRUE(Shown("UI/PnlSelectStage"));
    Frames(45);
    BtnLevel& two = *shop()._AllLevels[1];
    coins = profile().Coin();
    Tap("UI/PnlSelectStage/Content/GridLevel/Map2/Lock/GridBtnBuy/BtnBuy");
    EXPECT_EQ(profile().Coin(), coins - float(two._Cost));
    EXPECT_TRUE(two.IsUnlocked());
    if (two.ThisMap()) {
        StartMap(2);
        ASSERT_TRUE(run().MapCurrent);
        EXPECT_EQ(run().MapCurrent->ID, 2);
    } else {
        std::printf("map 2 has no template yet: its start logs and stays on the map list\n");
        StartMap(2);
        EXPECT_TRUE(Shown("UI/PnlSelectStage"));
    }
    const float left = profile().Coin();

    // The program again, on the same profile.
    Boot("Game", dir_.string());
    Frames(30);
    EXPECT_EQ(profile().Coin(), left);
    EXPECT_TRUE(Has(profile().VehicleUnLock(), vehicle));
    EXPECT_TRUE(Has(profile().StickUnLock(), skin));
    EXPECT_TRUE(Has(profile().PropUnLock(), propId));
    EXPECT_TRUE(Has(profile().MapUnLock(), 2));
    EXPECT_EQ(int(profile().StickManCurrent()), skin) << "the skin is still selected";
    EXPECT_FALSE(shop()._AllBtnVehicle[size_t(vehicle)]->_Lock->ActiveSelf());
    EXPECT_FALSE(shop()._AllLevels[1]->Lock->ActiveSelf());
    Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
    StartMap(1);
    ASSERT_TRUE(run()._StickManCurrent);
    EXPECT_EQ(run()._StickManCurrent->ID, skin) << "the next run wears it";
}

// A prop's video counter is kept in the profile: after a restart the stored count rules.
TEST_F(ShopFlowTest, VideoCounterOutlivesARestart) {
    BtnProp* three = nullptr;
    for (const auto& p : shop()._AllBtnProps)
        if (Func::EntryInt(profile().NodeProp(p->Id), "Ads") == 3) three = p.get();
    ASSERT_TRUE(three);
    const int id = three->Id;
    profile().SetWatchVideoPropShop(id, 2);  // two of three videos watched
    Boot("Game", dir_.string());
    Frames(2);
    BtnProp& again = *shop()._AllBtnProps[size_t(id)];
    EXPECT_EQ(again._CostWatchVideo, 2) << "not the catalogue's 3";
    again.Click();
    eng::Node* text = At(kUp + "/PnlProp/Sheet/Detail/BtnBuyAds/Text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetComponent<eng::Label>()->text, "2 times");
}

}  // namespace shell_test
