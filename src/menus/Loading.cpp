#include "menus/Loading.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "menus/SceneLoad.h"

namespace {
constexpr float kReady = 0.9f;

/// The loading scene's own root: the topmost node under the engine's scene root.
eng::Node* SceneOf(eng::Node* n) {
    while (n->Parent() && n->Parent()->Parent()) n = n->Parent();
    return n;
}
}  // namespace

Loading::Loading() = default;
Loading::~Loading() = default;

void Loading::Start() {
    LoadLevel(1);
}

void Loading::LoadLevel(int scene) {
    StartRoutine(LoadAsynchronously(scene));
}

eng::Routine Loading::LoadAsynchronously(int scene) {
    operation_ = sceneload::Begin(scene, SceneOf(node()));
    if (!operation_) co_return;
    operation_->allowSceneActivation = false;
    for (;;) {
        if (operation_->isDone()) break;
        float progress = operation_->progress();
        if (loadingImg) loadingImg->fillAmount = progress;
        // At 0.9 or above: a progress of 0.90000004 must not leave the player waiting for ever.
        if (progress >= kReady) {
            if (loadingImg) loadingImg->fillAmount = 1;
            operation_->allowSceneActivation = true;
        }
        // The bar is drawn before each piece of work, so the screen shows before the load.
        co_await eng::NextFrame();
        operation_->Advance();
    }
}
