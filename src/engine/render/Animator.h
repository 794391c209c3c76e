// Animator: plays named states of a pose file on the node's children. A state is a pose, the
// local position, rotation (and optionally scale) of named child nodes:
//
//   { "states": { "1_Stand_NoVehicleNeck": { "spine1/head": { "position": [0, 0.3], "rotation": 5
//   },
//                                             "spine1/armLU": { "rotation": -80 } } } }
//
// Playing a state sets those transforms at once through the node setters, so the physics module
// sees the new TransformVersion and teleports kinematic bodies there before a launch.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Animator : public Component {
  public:
    /// Resource path of the pose file ("Characters/Poses" is assets/Characters/Poses.json).
    std::string poses;
    /// State played when the component starts; empty plays nothing.
    std::string defaultState;

    /// Applies the pose of `state`; false (logged) when the file or the state is missing.
    bool Play(const std::string& state);
    bool HasState(const std::string& state);
    const std::string& CurrentState() const { return current_; }
    std::vector<std::string> StateNames();

    void Start() override;

  private:
    struct Entry {
        std::string path;
        bool hasPosition = false, hasRotation = false, hasScale = false;
        Vec3 position, scale{1, 1, 1};
        Quat rotation;
    };
    bool Load();

    std::map<std::string, std::vector<Entry>> states_;
    std::string loadedFrom_;
    bool loaded_ = false;
    std::string current_;
};

}  // namespace eng
