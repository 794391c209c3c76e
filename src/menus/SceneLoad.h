// Loading a scene behind the loading screen: the scenes in build order (0 the loading scene, 1
// the game), an operation that reports its progress from 0 to 1, holds at 0.9 until its
// activation switch is on, and then replaces the scene it was started from with the new one.
// The operation is advanced one piece of work per frame by whoever waits on it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace eng {
class Node;
}

class SceneLoadOperation {
  public:
    virtual ~SceneLoadOperation() = default;
    /// 0..1; stops at 0.9 while the activation switch is off.
    virtual float progress() const = 0;
    virtual bool isDone() const = 0;
    /// One frame's worth of loading (the engine would do this in the background).
    virtual void Advance() = 0;
    bool allowSceneActivation = false;
};

namespace sceneload {

/// Scene template names in build order ("Loading", "Game").
const std::string& SceneName(int index);
int SceneCount();

/// Starts loading scene `index`; once activated it replaces the scene tree `replace` (none:
/// nothing is removed). nullptr (logged) for an unknown index.
std::unique_ptr<SceneLoadOperation> LoadSceneAsync(int index, eng::Node* replace);

/// The factory the loading screen uses; tests put their own operations here. Reset with {}.
using Factory = std::function<std::unique_ptr<SceneLoadOperation>(int index, eng::Node* replace)>;
void SetFactory(Factory factory);
std::unique_ptr<SceneLoadOperation> Begin(int index, eng::Node* replace);

/// Sent with the new scene's root when a load has replaced the old scene.
void SetOnLoaded(std::function<void(eng::Node*)> onLoaded);

}  // namespace sceneload
