// Pictures of the screens in each language, into the build folder (screens/lang_*.png), staged
// from a first launch on a device set to that language. No label may ask for a key its language
// file lacks while the screen is reached and drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Picture.h"
#include "engine/render/Screenshot.h"
#include "game/GameRuntime.h"
#include "game/ShellScreens.h"
#include "menus/GameLanguage.h"
#include "profile/Func.h"

namespace {

constexpr int kW = 1280, kH = 720;

/// Stages `screen` in `language`, draws it to screens/<prefix><language>_<screen>.png, and
/// returns the keys that were missing on the way. The two suites use their own prefixes: run
/// side by side they would write the same file at once.
std::vector<std::string> Shoot(const std::string& language, const std::string& screen,
                               const std::string& prefix = "lang_") {
    std::vector<std::string> missing;
    eng::log::SetSink([&missing](bool isError, std::string_view text) {
        if (isError && text.find("Error text at nameID=") != std::string_view::npos)
            missing.emplace_back(text);
    });
    auto systemLanguage = Func::SystemLanguageSource;
    Func::SystemLanguageSource = [language] { return language; };
    GameLanguage::Forget();
    {
        RuntimeOptions ro;
        ro.memoryProfile = true;
        ro.audio = eng::AudioBackend::Null;
        ro.logFile = false;
        ro.seed = 4;
        GameRuntime rt(ro);
        EXPECT_NE(StageShellScreen(rt.engine(), screen), nullptr) << screen;
        EXPECT_EQ(Func::_instance ? Func::_instance->Language() : "", language);
        std::filesystem::create_directories(WRECKDOLL_BINARY_DIR "/screens");
        std::string file = std::string(WRECKDOLL_BINARY_DIR "/screens/") + prefix + language + "_" +
                           screen + ".png";
        EXPECT_TRUE(eng::RenderScreenshot(rt.engine(), file, kW, kH, 2));
        testpic::Picture p;
        EXPECT_TRUE(p.Load(file) && p.w == kW) << file;
    }
    eng::log::SetSink({});
    Func::SystemLanguageSource = systemLanguage;
    GameLanguage::Forget();
    return missing;
}

}  // namespace

TEST(LanguageScreens, RussianDailyGiftMissionBannerAndEndPanelHaveEveryText) {
    for (const char* screen : {"Daily", "MissionBanner", "EndPanel"}) {
        SCOPED_TRACE(screen);
        EXPECT_EQ(Shoot("Russian", screen, "lang_check_"), std::vector<std::string>{});
    }
}

TEST(LongLanguageScreens, EveryLanguageOnEveryScreen) {
    for (const char* language : {"English", "Spanish", "Russian"})
        for (const char* screen : {"Menu", "Settings", "VehicleShop", "MissionBanner", "Daily",
                                   "EndPanel", "LevelSelect", "Pause"}) {
            SCOPED_TRACE(std::string(language) + " " + screen);
            EXPECT_EQ(Shoot(language, screen), std::vector<std::string>{});
        }
}
