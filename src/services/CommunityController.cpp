/*
 * Opens the store page and shares a screenshot, logging an analytics event for each. StartShare
 * only starts the Share routine, which waits for the end of the frame and gives up when there is
 * no cache folder or the capture fails.
 */
#include "services/CommunityController.h"

#include "engine/core/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/Share.h"
#include "services/Analytics.h"
#include "services/ServiceController.h"

void CommunityController::OpenStorePage() {
    analytics::LogEvent("rate");
    eng::platform::OpenUrl(storeUrl);
}

std::string CommunityController::SharedPicturePath() {
    const std::string& folder = ServiceController::CacheFolder();
    // The two are joined without a separator, so the folder has to end with one.
    return folder.empty() ? "" : folder + kSharedPicture;
}

void CommunityController::StartShare() {
    StartRoutine(Share());
}

eng::Routine CommunityController::Share() {
    co_await eng::EndOfFrame();
    std::string path = SharedPicturePath();
    if (path.empty()) {
        eng::log::Error("share: no cache folder for the picture");
        co_return;
    }
    int w = 0, h = 0;
    if (!eng::platform::CaptureScreen(path, &w, &h)) co_return;
    eng::log::Info(eng::Str("share: ", w, " x ", h, " picture in ", path));
    analytics::LogEvent("share");
    eng::platform::ShareFile(path, storeUrl, gameTitle);
}
