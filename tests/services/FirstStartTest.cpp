// A player's very first start with a cached remote answer (the cache folder outlived the
// profile): the answer is applied while the loading screen shows, before the game scene's
// first-launch step erases the brand-new profile, and must survive that step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/render/Screenshot.h"
#include "game/GameRuntime.h"
#include "services/AdmobController.h"

namespace {

TEST(FirstStart, CachedRemoteSettingsOutliveTheFirstLaunchStep) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(WRECKDOLL_BINARY_DIR) / "test-first-start";
    fs::remove_all(dir);
    fs::create_directories(dir / "cache");
    nlohmann::json fileData = {{"timeIntersitialDefault", 30}, {"firstTime", 1}};
    std::ofstream(dir / "cache" / "remote_config.json")
        << nlohmann::json{{"mobile_ads_android", fileData.dump()}}.dump();

    eng::log::SetQuiet(true);
    {
        RuntimeOptions ro;
        ro.profileDir = dir.string();
        ro.audio = eng::AudioBackend::Null;
        ro.logFile = false;
        GameRuntime rt(ro);
        rt.engine().StepFrame(1.0 / 60);  // the loading screen's frame: the cached answer applies
        ASSERT_FLOAT_EQ(AdmobController::TimeShowAdDefault(), 30);
        ASSERT_TRUE(eng::LoadScreen(rt.engine(), "Game"));
        eng::PrefsStore& prefs = eng::prefs::Current();
        EXPECT_EQ(prefs.GetString("New", ""), "Choi Lan dau ne") << "the first-launch step ran";
        EXPECT_FLOAT_EQ(AdmobController::TimeShowAdDefault(), 30);
        EXPECT_EQ(AdmobController::OpenAdsOnAwake(), 1);
    }
    eng::log::SetQuiet(false);
    fs::remove_all(dir);
}

}  // namespace
