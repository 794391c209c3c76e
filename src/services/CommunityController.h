// CommunityController: rating (the store page in the system's browser) and sharing (a picture
// of the screen, the store page as subject and the game's title as text, handed to the
// desktop's share sheet).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "services/ServiceController.h"

class CommunityController : public eng::Component {
  public:
    /// The game's store page and title (settings of the build).
    std::string storeUrl = ServiceController::BuildSetting("storeUrl");
    std::string gameTitle = ServiceController::BuildSetting("gameTitle");
    /// Name of the picture written to the cache folder.
    static constexpr const char* kSharedPicture = "shared img.png";

    void OpenStorePage();
    /// Waits for the end of the frame, captures the screen and shares it.
    void StartShare();
    /// Full path of the shared picture ("" without a cache folder).
    static std::string SharedPicturePath();

  private:
    eng::Routine Share();
};
