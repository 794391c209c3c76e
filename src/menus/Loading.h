// Loading: the controller of the loading scene. At start it loads the game scene in the
// background while its bar fills, and lets the game scene in once the load is ready.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class Image;
}
class SceneLoadOperation;

class Loading : public eng::Component {
  public:
    /// The progress bar: its fill amount (0..1) follows the load.
    eng::Ref<eng::Image> loadingImg;

    /// Starts loading the scene with build index `scene` (the game scene is 1).
    void LoadLevel(int scene);

    Loading();
    ~Loading() override;
    void Start() override;

  private:
    eng::Routine LoadAsynchronously(int scene);
    std::unique_ptr<SceneLoadOperation> operation_;
};
