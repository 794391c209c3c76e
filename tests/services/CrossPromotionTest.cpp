// The cross-promotion overlay in the game scene: each of its widgets shows by its remote switch,
// with the house pictures until remote settings name others, and nothing shows while
// cross-promotion is off.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Image.h"
#include "game/GameRuntime.h"
#include "services/AdCheo.h"
#include "services/CrossPromotionController.h"
#include "services/ServiceComponents.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct Shown {
    bool menuIcon, endIcon, settingBanner, endBanner;
};

/// The game scene over a service root, with cross-promotion `on` and the switches of `sw`;
/// `endOfRun` also plays the end-of-run promotion. Returns what shows.
Shown Play(bool on, const Shown& sw, bool endOfRun) {
    RuntimeOptions ro;
    ro.memoryProfile = true;
    ro.audio = eng::AudioBackend::Null;
    ro.logFile = false;
    GameRuntime rt(ro);
    eng::PrefsStore& prefs = eng::prefs::Current();
    prefs.SetString("New", "Choi Lan dau ne");  // not a first start: that would erase them
    prefs.SetInt("EnableIconOnMenu", sw.menuIcon ? 1 : 0);
    prefs.SetInt("EnableIconOnEndgame", sw.endIcon ? 1 : 0);
    prefs.SetInt("EnableBannerOnSetting", sw.settingBanner ? 1 : 0);
    prefs.SetInt("EnableBannerOnEndGame", sw.endBanner ? 1 : 0);
    prefs.SetInt("EnableVideoOnStart", 1);  // no video address: logged and skipped
    eng::Node* root = CreateServiceRoot(rt.engine());
    rt.engine().StepFrame(kFrame);
    CrossPromotionController* promo = root->GetComponentInChildren<CrossPromotionController>(true);
    EXPECT_NE(promo, nullptr);
    if (promo) promo->EnableCrossPromotion = on;
    eng::Node* scene = eng::LoadScreen(rt.engine(), "Game");
    EXPECT_NE(scene, nullptr);
    if (!scene) return {};
    rt.engine().StepFrame(kFrame);
    EXPECT_NE(AdCheo::instance, nullptr) << "the overlay is part of the game scene";
    if (!AdCheo::instance) return {};
    AdCheo& overlay = *AdCheo::instance;
    EXPECT_TRUE(overlay._BtnIcon && overlay._BtnIconEndGame && overlay._BtnBanner &&
                overlay._BtnBannerEndGame && overlay.VideoShow && overlay._Video)
        << "every widget is wired";
    if (endOfRun) overlay.ShowVideoEndGame();
    EXPECT_FALSE(overlay.VideoShow->ActiveSelf()) << "no video address: no video panel";
    auto shown = [](const eng::Ref<eng::Image>& w) {
        if (!w || !w->node()->ActiveSelf()) return false;
        EXPECT_TRUE(w->sprite) << w->node()->Name();
        return true;
    };
    Shown out{shown(overlay._BtnIcon), shown(overlay._BtnIconEndGame), shown(overlay._BtnBanner),
              shown(overlay._BtnBannerEndGame)};
    if (out.menuIcon) {
        EXPECT_EQ(overlay._BtnIcon->sprite->Path(), "sprites/shell/promo_icon");
        EXPECT_EQ(overlay._BtnIcon->size, (eng::Vec2{128, 128}));
    }
    if (out.endBanner) {
        EXPECT_EQ(overlay._BtnBannerEndGame->sprite->Path(), "sprites/shell/promo_banner");
        EXPECT_EQ(overlay._BtnBannerEndGame->size, overlay._BtnBannerEndGame->sprite->NativeSize());
    }
    return out;
}

}  // namespace

TEST(CrossPromotionOverlay, EachWidgetShowsByItsSwitchWithTheHousePictures) {
    eng::log::SetQuiet(true);
    struct Case {
        bool on;
        Shown switches;
        bool endOfRun;
        Shown expected;
    };
    const Case cases[] = {
        // At the start: the menu's icon and the settings' banner only.
        {true, {true, true, true, true}, false, {true, false, true, false}},
        // The end of a run: its icon (the menu's is hidden for it) and its banner.
        {true, {true, true, true, true}, true, {false, true, true, true}},
        {true, {false, true, false, false}, true, {false, true, false, false}},
        {true, {true, false, false, true}, true, {true, false, false, true}},
        // Switched off: nothing, whatever the switches say.
        {false, {true, true, true, true}, true, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.on << " end " << c.endOfRun << " switches "
                                        << c.switches.menuIcon << c.switches.endIcon
                                        << c.switches.settingBanner << c.switches.endBanner);
        Shown s = Play(c.on, c.switches, c.endOfRun);
        EXPECT_EQ(s.menuIcon, c.expected.menuIcon);
        EXPECT_EQ(s.endIcon, c.expected.endIcon);
        EXPECT_EQ(s.settingBanner, c.expected.settingBanner);
        EXPECT_EQ(s.endBanner, c.expected.endBanner);
    }
    eng::log::SetQuiet(false);
}
