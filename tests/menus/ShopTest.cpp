// The shop in the real game scene: the lists built from the catalogue, buying and unlocking
// (coins, videos, by ID), the detail areas, the map entries and the suggestion.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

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
#include "run/Prop.h"
#include "run/PropHolder.h"
#include "services/FakeNetwork.h"
#include "services/ServiceComponents.h"
#include "vehicles/Vehicle.h"

namespace shell_test {

namespace {
const char* const kPropDetail = "UI/PnlUiGamePlay/PnlProp/Sheet/Detail";
const char* const kVehicleDetail = "UI/PnlUiGamePlay/PnlVehicle/Sheet/Detail";
const char* const kSelect = "UI/PnlSelectStage";

// Counts occurrences rather than testing for presence, because an unlock list may hold the same ID
// twice and some tests check exactly how often it was stored.
int Count(const std::vector<int>& ids, int id) {
    return int(std::count(ids.begin(), ids.end(), id));
}
}  // namespace

// Each test boots the "Game" screen through the default ShellScene constructor, so it starts with
// a fresh in-memory profile. The accessors read the `_instance` pointers on every call and
// dereference them unchecked, so they need the booted scene.
class ShopTest : public ShellScene {
  protected:
    LevelCTL& shop() { return *LevelCTL::_instance; }
    Func& profile() { return *Func::_instance; }
    GamePlayCTL& run() { return *GamePlayCTL::_instance; }
    // A missing label comes back as "<no label>", so the caller's comparison fails with readable
    // text instead of a crash. A missing node has already been reported by At.
    std::string Text(const std::string& path) {
        eng::Node* n = At(path);
        auto* l = n ? n->GetComponent<eng::Label>() : nullptr;
        return l ? l->text : std::string("<no label>");
    }
    /// Rewarded videos the player watches to the end.
    FakeNetwork* Videos() {
        // The network is made on first use, so tests without videos run without it. Ownership
        // moves into CreateServiceRoot and `net_` stays behind as a plain observer, which is why
        // the pointer is taken before the move.
        if (!net_) {
            auto fake = std::make_unique<FakeNetwork>();
            net_ = fake.get();
            CreateServiceRoot(engine(), std::move(fake));
            Frames(1);
        }
        return net_;
    }
    void WatchVideo(const std::string& button) {
        // The ad has to be reported as loaded before the button is pressed, and this is repeated
        // for each video. The call also fills `net_`, which is used directly two lines further
        // down.
        Videos()->Loaded(AdKind::Rewarded);
        Tap(button);
        net_->WatchRewarded();
        Frames(1);
    }
    /// Map 1 in set-up through the level select.
    void EnterRun() {
        Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
        StartMap(1);
        ASSERT_TRUE(run().MapCurrent);
        // A third of a second passes before a test taps the run's buttons, since Tap fails on a
        // button that is hidden or covered.
        Frames(20);
    }
    FakeNetwork* net_ = nullptr;
};

// The lists show pictures: a map, prop or vehicle template (thousands of nodes for a map) is
// built only when a run or a placement uses it.
TEST_F(ShopTest, ListsBuildNoTemplateUntilAnItemIsUsed) {
    // `kind` only carries the type: callers pass a null pointer that is not dereferenced. The
    // count covers direct children of the prefab root that are alive and have a T on the node
    // itself, so components deeper in a template don't add to it.
    auto built = [this](auto* kind) {
        using T = std::remove_pointer_t<decltype(kind)>;
        int n = 0;
        eng::Node* root = engine().PrefabRoot();
        for (size_t i = 0; i < root->ChildCount(); ++i)
            if (root->Child(i)->IsAlive() && root->Child(i)->GetComponent<T>()) ++n;
        return n;
    };
    // The showcase behind the menu rides one vehicle.
    EXPECT_EQ(built((Map*)nullptr), 0);
    EXPECT_LE(built((Vehicle*)nullptr), 1);
    // Both shops are shown before the counts are taken again, so a list that built its templates
    // on opening would push the numbers up.
    run().ShowPnlVehicle();
    Frames(5);
    run().ShowPnlVehicle();
    run().ShowStickShop();
    Frames(5);
    run().ShowStickShop();
    Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
    Frames(30);
    EXPECT_EQ(built((Map*)nullptr), 0) << "the map list built its maps";
    EXPECT_LE(built((Vehicle*)nullptr), 1) << "the vehicle shop built its vehicles";
    StartMap(1);
    // Starting map 1 is the first real use of a map, so its template, and no other, now exists.
    EXPECT_EQ(built((Map*)nullptr), 1);
    ASSERT_TRUE(run().MapCurrent);
    EXPECT_EQ(run().MapCurrent->ID, 1);
}

TEST_F(ShopTest, ListsFollowTheCatalogueAndTheProfile) {
    ASSERT_EQ(int(shop()._AllLevels.size()), profile()._AllMapCount());
    ASSERT_EQ(int(shop()._AllBtnVehicle.size()), profile()._AllVehicleCount());
    ASSERT_EQ(int(shop()._AllBtnStick.size()), profile()._AllStickShopCount());
    ASSERT_EQ(shop()._AllBtnProps.size(), size_t(profile()._AllPropCount()));
    // A fresh profile owns map 1, skin 1, vehicle 0 and prop 0.
    EXPECT_FALSE(shop()._AllLevels[0]->Lock->ActiveSelf());
    // Maps and skins are numbered from 1, so index 1 holds map 2 and index 2 holds skin 3.
    // Vehicles and props are numbered from 0, and there the index equals the ID.
    EXPECT_TRUE(shop()._AllLevels[1]->Lock->ActiveSelf());
    EXPECT_EQ(shop()._AllLevels[1]->_TxtCost->text,
              std::to_string(Func::EntryInt(profile().NodeMap(2), "Coin")));
    BtnVehicle& none = *shop()._AllBtnVehicle[0];
    BtnVehicle& cart = *shop()._AllBtnVehicle[1];
    EXPECT_EQ(none.nameVehicle, "None");
    EXPECT_FALSE(none._Lock->ActiveSelf());
    EXPECT_TRUE(cart._Lock->ActiveSelf());
    EXPECT_FLOAT_EQ(cart._ImgVehicle->color.a, 80 / 255.0f) << "a dark silhouette";
    EXPECT_EQ(cart._ImgVehicle->sprite->Name(), "Cart");
    // This price is written out rather than read from the catalogue, so changing the cost of prop
    // 13 there means changing it here too.
    EXPECT_EQ(shop()._AllBtnProps[13]->_TxtCost->text, "1350");
    // The template of a prop that exists is found by its name.
    for (const auto& p : shop()._AllBtnProps) {
        if (p->ItemName() == "Bomb") {
            EXPECT_TRUE(p->PropTemplate());
        }
    }
}

TEST_F(ShopTest, SuggestionNeverOffersTheLastMap) {
    const int count = profile()._AllMapCount();
    // With fewer than three maps the range from 2 to count - 1 would be empty and there would be
    // nothing to offer in the second half.
    ASSERT_GE(count, 3);
    std::vector<int> almostAll;
    // Owns everything but the last map: with a count of 5 the list is 1, 2, 3, 4 and only map 5
    // stays locked.
    for (int id = 1; id < count; ++id) almostAll.push_back(id);
    profile().MapUnLock(almostAll);
    shop().SetSuggestMap();
    EXPECT_FALSE(shop()._PnlSuggestMap->ActiveSelf()) << "only the last map is locked";

    // Setting the list replaces it instead of adding to it, so maps 2 and up are locked again.
    profile().MapUnLock({1});
    std::set<std::string> offered;
    // One call offers one map, so the names are gathered over many calls. The comparison below
    // passes only if each candidate came up at least once and the last map did not.
    for (int i = 0; i < 200; ++i) {
        shop().SetSuggestMap();
        offered.insert(shop()._TxtNameMapSuggest->text);
    }
    EXPECT_TRUE(shop()._PnlSuggestMap->ActiveSelf());
    std::set<std::string> expected;
    for (int id = 2; id < count; ++id)
        expected.insert(Func::EntryText(profile().NodeMap(id), "LevelName"));
    EXPECT_EQ(offered, expected) << "maps 2 to count - 1, never the last";
}

TEST_F(ShopTest, PositionTextsParse) {
    struct Case {
        const char* text;
        eng::Vec3 want;
    } cases[] = {{"5:7:9", {5, 7, 0}},
                 {"12.5:-3", {12.5f, -3, 0}},
                 {"4", {4, 0, 0}},
                 {"x:2", {0, 2, 0}},
                 {"", {0, 0, 0}}};
    // Parts are split at colons; only the first two count. A missing or unreadable part becomes 0,
    // so "x:2" gives (0, 2, 0), "4" gives (4, 0, 0), and the 9 in "5:7:9" is dropped.
    for (const Case& c : cases) {
        eng::Vec3 v = LevelCTL::ConvertStringToVecTor3(c.text);
        EXPECT_EQ(v.x, c.want.x) << c.text;
        EXPECT_EQ(v.y, c.want.y) << c.text;
        EXPECT_EQ(v.z, 0) << c.text;
    }
}

TEST_F(ShopTest, UnlockingByIdTwiceStoresItTwiceAndTheListStillShowsRight) {
    // Unlocking by ID appends without looking for an earlier entry, so two calls leave ID 1 in the
    // list twice. Code that reads the list has to tolerate duplicates.
    shop().UnLockPropWithID(1);
    shop().UnLockPropWithID(1);
    EXPECT_EQ(Count(profile().PropUnLock(), 1), 2);
    EXPECT_FALSE(shop()._AllBtnProps[1]->_Lock->ActiveSelf());
    // The next prop to buy skips it.
    shop().CheckShowNextBuyProp();
    // Prop 0 is owned from the start and prop 1 was just unlocked, so the first one still for sale
    // is at index 2.
    EXPECT_EQ(Text(std::string(kPropDetail) + "/Name"), shop()._AllBtnProps[2]->ItemName());
    EXPECT_EQ(profile().Coin(), 0) << "no coins change";

    shop().UnLockMapWithID(2);
    EXPECT_FALSE(shop()._AllLevels[1]->Lock->ActiveSelf());
    shop().UnLockStickShopWithID(3);
    EXPECT_FALSE(shop()._AllBtnStick[2]->_Lock->ActiveSelf());
    shop().UnLockVehicleWithID(4);
    EXPECT_FALSE(shop()._AllBtnVehicle[4]->_Lock->ActiveSelf());
}

TEST_F(ShopTest, VideosButtonShowsOnlyForItemsVideosUnlock) {
    BtnProp& withVideos = *shop()._AllBtnProps[1];  // "Ads" 1
    BtnProp* noVideos = nullptr;
    // The loop runs on after a match, so this ends up with the last locked prop that has no video
    // price.
    for (const auto& p : shop()._AllBtnProps)
        if (p->_CostWatchVideo == 0 && !p->IsUnlocked()) noVideos = p.get();
    ASSERT_TRUE(noVideos);
    const std::string ads = std::string(kPropDetail) + "/BtnBuyAds";
    withVideos.Click();
    // No run has been entered, so the test reads the button's own flag. Shown would also require
    // all the parents to be active.
    EXPECT_TRUE(At(ads)->ActiveSelf());
    EXPECT_EQ(Text(ads + "/Text"), "1 times");
    noVideos->Click();
    EXPECT_FALSE(At(ads)->ActiveSelf()) << "right after an entry with videos";
    EXPECT_TRUE(At(std::string(kPropDetail) + "/BtnBuyCoin")->ActiveSelf());
    // The coin and videos buttons are aimed at the entry shown.
    EXPECT_EQ(shop()._BtnBuyCoinPropShop->target.get(), noVideos->node());
}

TEST_F(ShopTest, CoinsBuyAtExactlyThePriceAndNotOneShort) {
    EnterRun();
    Tap("UI/PnlUiGamePlay/ButtonLeft/Slide/BtnVehicle");
    Frames(30);  // the sheet slides in
    ASSERT_TRUE(Shown(kVehicleDetail));
    BtnVehicle& cart = *shop()._AllBtnVehicle[1];
    // The sheet opens on the first vehicle not yet owned: 0 is owned from the start, which leaves
    // 1, the cart.
    ASSERT_EQ(Text(std::string(kVehicleDetail) + "/Name"), "Cart") << "the next item to buy";
    EXPECT_TRUE(At("UI/PnlUiGamePlay/PnlVehicle/Sheet/List/Content/Vehicle1/Mark")->ActiveSelf());
    const int price = cart._CostCoin;
    // The price is read from the entry, so the test follows the catalogue, but a price of 0 would
    // make the "one short" balance negative.
    ASSERT_GT(price, 0);

    profile().Coin(float(price - 1));
    Tap(std::string(kVehicleDetail) + "/BtnBuyCoin");
    EXPECT_EQ(profile().Coin(), price - 1) << "one coin short buys nothing";
    EXPECT_FALSE(cart.IsUnlocked());

    profile().Coin(float(price));
    Tap(std::string(kVehicleDetail) + "/BtnBuyCoin");
    EXPECT_EQ(profile().Coin(), 0);
    EXPECT_TRUE(cart.IsUnlocked());
    EXPECT_FALSE(cart._Lock->ActiveSelf());
    EXPECT_EQ(run()._idStringPose, 1) << "a bought vehicle is selected at once";
    EXPECT_FALSE(Shown(std::string(kVehicleDetail) + "/BtnBuyCoin"));
}

TEST_F(ShopTest, AnItemUnlockedElsewhereIsSelectedNotCharged) {
    EnterRun();
    Tap("UI/PnlUiGamePlay/ButtonLeft/Slide/BtnVehicle");
    Frames(30);  // the sheet slides in
    ASSERT_EQ(Text(std::string(kVehicleDetail) + "/Name"), "Cart");
    profile().Coin(1000);
    shop().UnLockVehicleWithID(1);  // the daily gift, while the buy button still aims at it
    Tap(std::string(kVehicleDetail) + "/BtnBuyCoin");
    EXPECT_EQ(profile().Coin(), 1000) << "owned items are never paid for";
    // A count of 1 shows that the press did not store the ID a second time.
    EXPECT_EQ(Count(profile().VehicleUnLock(), 1), 1);
    EXPECT_EQ(run()._idStringPose, 1);

    // The same by videos: no video is spent on an owned item.
    Tap("UI/PnlUiGamePlay/ButtonLeft/Slide/BtnSkin");
    BtnStickMan& skin = *shop()._AllBtnStick[1];
    ASSERT_FALSE(skin.IsUnlocked());
    shop().UnLockStickShopWithID(skin.ID);
    // Called directly and with no video fed in, so the skin has to become the current one from
    // this call alone.
    skin.BuyWatchAds();
    EXPECT_EQ(int(profile().StickManCurrent()), skin.ID);
    EXPECT_EQ(profile().Coin(), 1000);
}

TEST_F(ShopTest, VideosCountDownAndUnlockOnTheLast) {
    BtnProp* three = nullptr;
    // Chosen by its catalogue value instead of a fixed ID, because the steps below need a count
    // that starts at exactly 3.
    for (const auto& p : shop()._AllBtnProps)
        if (Func::EntryInt(profile().NodeProp(p->Id), "Ads") == 3) three = p.get();
    ASSERT_TRUE(three);
    EXPECT_EQ(profile().GetWatchVideoPropShop(three->Id), 3) << "stored when first shown";
    EnterRun();
    run().ClickPropBt();
    // Choosing a place first gives the purchase somewhere to go; that is why the last video can
    // both unlock the prop and stand it there.
    run().GetPosiSetProp(run()._PropHolder.front().get());
    Frames(30);
    three->Click();
    const std::string ads = std::string(kPropDetail) + "/BtnBuyAds";
    // Two finished videos take the stored count from 3 to 2 to 1, and the button text follows it.
    WatchVideo(ads);
    WatchVideo(ads);
    EXPECT_EQ(Text(ads + "/Text"), "1 times");
    EXPECT_EQ(profile().GetWatchVideoPropShop(three->Id), 1);
    EXPECT_FALSE(three->IsUnlocked());
    // A video closed early grants nothing.
    Videos()->Loaded(AdKind::Rewarded);
    // The ad is opened and then closed without the reward being reported, so the count must stay
    // at 1. The next full video brings it to 0 and unlocks the prop.
    Tap(ads);
    Videos()->listener->OnAdClosed(AdKind::Rewarded);
    Frames(1);
    EXPECT_EQ(profile().GetWatchVideoPropShop(three->Id), 1);
    WatchVideo(ads);
    EXPECT_TRUE(three->IsUnlocked());
    EXPECT_EQ(profile().GetWatchVideoPropShop(three->Id), 0);
    EXPECT_FALSE(At(ads)->ActiveSelf());
    ASSERT_TRUE(run()._PropHolder.front()->_PropCurrent) << "unlocked and placed at once";
}

TEST_F(ShopTest, OpeningASecondMapClosesTheFirst) {
    Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
    Frames(45);
    BtnLevel& one = *shop()._AllLevels[0];
    BtnLevel& two = *shop()._AllLevels[1];
    Tap("UI/PnlSelectStage/Content/GridLevel/Map1");
    Frames(20);
    EXPECT_TRUE(one.IsOpen());
    // `_BtnCurrentLevel` follows the single open entry: it moves to map 2 when that opens and is
    // empty once map 2 is closed again.
    EXPECT_EQ(shop()._BtnCurrentLevel.get(), &one);
    Tap("UI/PnlSelectStage/Content/GridLevel/Map2");
    Frames(20);
    EXPECT_FALSE(one.IsOpen());
    EXPECT_TRUE(two.IsOpen());
    EXPECT_EQ(shop()._BtnCurrentLevel.get(), &two);
    Tap("UI/PnlSelectStage/Content/GridLevel/Map2");
    Frames(20);
    EXPECT_FALSE(two.IsOpen()) << "pressing an open entry closes it";
    EXPECT_FALSE(shop()._BtnCurrentLevel);
}

TEST_F(ShopTest, AMapWithoutTemplateNeverEntersARun) {
    Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
    Frames(45);
    // An entry whose map template is missing (as maps still to come are).
    BtnLevel* missing = shop()._AllLevels[1].get();
    // Keeps the entry's ID and cost but gives it an unknown name and no template. The trial, the
    // entry's own press and the suggestion's play button are then tried in turn, and each must
    // leave the player on the list.
    missing->SetLevel(missing->ID, "NoSuchMap", missing->_Cost, nullptr);
    missing->PlayTest();
    missing->Click();
    shop().ThisMapSuggest = nullptr;
    shop().PlayNowSuggest();
    Frames(5);
    EXPECT_FALSE(run().MapCurrent);
    EXPECT_TRUE(Shown(kSelect)) << "the player stays on the map list";
    EXPECT_FALSE(Shown("GamePlay"));
}

TEST_F(ShopTest, BuyingAMapChargesItsPriceOnce) {
    Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
    Frames(45);
    BtnLevel& two = *shop()._AllLevels[1];
    // Five coins more than the price make a second charge visible, and also a purchase that simply
    // empties the balance.
    profile().Coin(float(two._Cost + 5));
    Tap("UI/PnlSelectStage/Content/GridLevel/Map2/Lock/GridBtnBuy/BtnBuy");
    EXPECT_EQ(profile().Coin(), 5);
    EXPECT_TRUE(two.IsUnlocked());
    EXPECT_FALSE(two.Lock->ActiveSelf());
    EXPECT_EQ(two._SpriteDot->sprite->Name(), "zc");
    // Called directly because the buy button sits under `Lock`, which is now inactive, and Tap
    // would refuse a hidden button.
    two.BuyUnLock();  // a stale press
    EXPECT_EQ(profile().Coin(), 5);
    EXPECT_EQ(Count(profile().MapUnLock(), 2), 1);
}

// [SECTION] prop placement

class PropPlacementTest : public ShopTest {
  protected:
    void SetUp() override {
        EnterRun();
        ASSERT_FALSE(run()._PropHolder.empty()) << "map 1 has prop places";
        // Takes the first two props in list order that have a template, leaving out prop 0. The
        // pointers refer to entries the shop's list holds, so they are only good while that list
        // stands.
        for (const auto& p : shop()._AllBtnProps)
            if (p->PropTemplate() && p->Id != 0) {
                if (!first)
                    first = p.get();
                else if (!second)
                    second = p.get();
            }
        ASSERT_TRUE(first && second) << "two prop templates";
        // Both are unlocked up front so that a click places the prop at once; a click on a locked
        // one only shows its details and buy buttons.
        shop().UnLockPropWithID(first->Id);
        shop().UnLockPropWithID(second->Id);
    }
    float Ortho() { return eng::Camera::Main()->orthographicSize; }
    BtnProp* first = nullptr;
    BtnProp* second = nullptr;
};

TEST_F(PropPlacementTest, APropStandsOnItsPlaceAndASecondReplacesIt) {
    EXPECT_TRUE(Shown("UI/PnlUiGamePlay/ButtonLeft/Slide/ButtonProp"));
    Tap("UI/PnlUiGamePlay/ButtonLeft/Slide/ButtonProp");
    PropHolder& place = *run()._PropHolder.front();
    EXPECT_TRUE(place.node()->ActiveSelf()) << "places show in placement mode";
    EXPECT_FALSE(Shown("UI/PnlUiGamePlay/StartAnchor/ButtonStart"));
    // The map carries props of its own (bombs, walls): count only what the place adds.
    auto countProps = [&] {
        int n = 0;
        for (size_t i = 0; i < place.node()->Parent()->ChildCount(); ++i)
            if (place.node()->Parent()->Child(i)->GetComponent<Prop>()) ++n;
        return n;
    };
    // Taken before anything is placed, so later counts can be compared with the map's own props.
    const int authored = countProps();
    auto markerShown = [&] { return place.node()->Find("Marker")->ActiveInHierarchy(); };
    EXPECT_TRUE(markerShown()) << "an empty place shows its marker";
    run().GetPosiSetProp(&place);
    ASSERT_TRUE(Shown("UI/PnlUiGamePlay/PnlProp"));
    first->Click();
    EXPECT_FALSE(Shown("UI/PnlUiGamePlay/PnlProp")) << "the choice closes the shop";
    ASSERT_TRUE(place._PropCurrent);
    eng::Node* a = place._PropCurrent->node();
    // A world position is compared with a local one, which works only while the parent they share
    // adds no offset, turn or scale.
    EXPECT_EQ(a->Position(), place.node()->LocalPosition());
    EXPECT_EQ(a->Parent(), place.node()->Parent());
    EXPECT_FALSE(markerShown()) << "the marker hides under a standing prop";

    run().GetPosiSetProp(&place);
    second->Click();
    // The replaced prop gets a frame to disappear before the siblings are counted.
    Frames(1);
    ASSERT_TRUE(place._PropCurrent);
    EXPECT_EQ(place._PropPrefabs.get(), second->_PropPrefabs.get());
    EXPECT_EQ(countProps(), authored + 1) << "the second prop replaced the first";

    // Knocked away by a crash, it stands on its place again after a reset.
    place._PropCurrent->node()->SetPosition({90, 30, 0});
    // A Ref turns false once its object is destroyed, so it can be tested after the reset, where a
    // plain pointer would dangle. It proves the prop was built anew and not just moved back.
    eng::Ref<Prop> knocked = place._PropCurrent;
    run().ResetGame(true);
    Frames(1);
    EXPECT_FALSE(knocked);
    ASSERT_TRUE(place._PropCurrent);
    // Where the place stands (it has settled on its feet by a hair since).
    EXPECT_LT((place._PropCurrent->node()->Position() - place.node()->LocalPosition()).Length(),
              0.1f);
    EXPECT_FALSE(markerShown());
    place.Reset(true);
    EXPECT_TRUE(markerShown()) << "a place left empty shows its marker again";

    // Another map loses it.
    Map* map = run().MapCurrent.get();
    // The template is map 1's again, but a new instance is made from it. The old pointer is only
    // compared afterwards, and `place` belongs to the old map, so the place is fetched again from
    // the list.
    run()._CreMap(shop()._AllLevels[0]->ThisMap(), false);
    Frames(1);
    EXPECT_NE(run().MapCurrent.get(), map);
    EXPECT_FALSE(run()._PropHolder.front()->_PropCurrent);
}

TEST_F(PropPlacementTest, ATapThroughTheInterfaceOpensNothing) {
    run().ClickPropBt();
    Frames(50);
    PropHolder& place = *run()._PropHolder.front();
    // The pointer over the done button: the tap belongs to the interface.
    eng::Vec2 p = ScreenPoint(At("UI/PnlUiGamePlay/StartAnchor/ButtonPropDone"));
    // A Move without a Down only puts the pointer there. GetPosiSetProp looks at where the pointer
    // is, so this is enough to make it refuse the place.
    eng::input::FeedPointer({eng::input::PointerPhase::Move, p});
    Frames(1);
    ASSERT_TRUE(run().CheckClickUi());
    run().GetPosiSetProp(&place);
    EXPECT_FALSE(Shown("UI/PnlUiGamePlay/PnlProp"));
    EXPECT_FALSE(run()._PropCurrent);
}

TEST_F(PropPlacementTest, LeavingPlacementRestoresTheZoomOverOneSecond) {
    const float before = Ortho();
    const float fovBefore = run()._1->fieldOfView;
    run().ClickPropBt();
    Frames(60);
    // After 60 frames, one second, the camera has reached the size the map sets for placement.
    EXPECT_NEAR(Ortho(), run().MapCurrent->_CameraPropOrthoSize, 1e-3f);
    run().DoneProp();
    Frames(30);
    EXPECT_GT(std::abs(Ortho() - before), 0.05f) << "half way";
    // Entered again while gliding back, and left again: the zoom from before the first entry.
    run().ClickPropBt();
    Frames(20);
    run().DoneProp();
    // The glide back ends on the size from before; from then on the camera follow zooms.
    float closest = 1e9f;
    int frame = 0;
    // Ten frames more than the glide needs are watched, because the camera follow may change the
    // size again afterwards. The strict comparison keeps the first frame with the smallest gap,
    // which should be 60, give or take one.
    for (int i = 1; i <= 70; ++i) {
        Frames(1);
        if (std::abs(Ortho() - before) < closest) {
            closest = std::abs(Ortho() - before);
            frame = i;
        }
    }
    EXPECT_LT(closest, 1e-3f);
    EXPECT_GE(frame, 59) << "over one second";
    EXPECT_LE(frame, 61);
    EXPECT_NEAR(run()._1->fieldOfView, fovBefore, 1e-3f);
    // The saved size is still the one from before the first entry, so entering again in mid-glide
    // did not overwrite it with a half-way value.
    EXPECT_NEAR(run()._CameraPropOrthoSizeOld, before, 1e-3f);
    EXPECT_TRUE(Shown("UI/PnlUiGamePlay/StartAnchor/ButtonStart"));
    EXPECT_FALSE(run()._PropHolder.front()->node()->ActiveSelf());
}

TEST_F(ShopTest, AMapWithoutPropPlacesNeverShowsThePropsButton) {
    EnterRun();
    eng::Node* bare = engine().CreateNode("Bare");
    Map* map = bare->AddComponent<Map>();
    // The bare map serves only as a template for `_CreMap`, so it is switched off to keep it out
    // of the running scene.
    bare->SetActive(false);
    run()._CreMap(map, false);
    Frames(1);
    EXPECT_TRUE(run()._PropHolder.empty());
    EXPECT_FALSE(Shown("UI/PnlUiGamePlay/ButtonLeft/Slide/ButtonProp"));
    // A reset sets up the run's buttons again, so the missing places have to be respected there as
    // well as when the map is created.
    run().ResetGame(false);
    EXPECT_FALSE(Shown("UI/PnlUiGamePlay/ButtonLeft/Slide/ButtonProp"));
}

}  // namespace shell_test
