// Conveyor: a belt that carries what rests on it, replacing the body's velocity in every step
// of contact.
//
// A load the belt cannot move (pinned against a wall, a prop or a wreck) would be handed the
// belt's speed in every step for ever: moving on paper, never coming to rest, and a run only
// ends once the doll rests. So once a body has stayed put on the belt for `_JamTime` seconds
// the belt slips under it, leaving its velocity alone until it leaves the belt. A load that keeps
// coming back (a saw at the end of the belt throwing it back up) would ride the belt for ever
// too: the belt carries each body for `_MaxCarryTime` seconds in all, then slips under it.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Rigidbody;
}

class Conveyor : public eng::Component {
  public:
    eng::Vec3 _Dir{1, 0, 0};  ///< carrying direction, world space
    /// Carrying strength: the body moves at _Force x step (1/60 s) units per second along _Dir.
    float _Force = 0;
    /// Seconds a body on the belt may fail to move along it before the belt slips under it.
    float _JamTime = 0.5f;
    /// Seconds the belt carries one body in all (the belt is 1.4 s long at its usual speed).
    float _MaxCarryTime = 4;

    void OnCollisionStay(const eng::Collision& collision) override;
    void OnDisable() override { loads_.clear(); }

    /// The belt slips under this body (it stayed put, or rode the belt, too long).
    bool Slips(const eng::Rigidbody* body) const;

  private:
    struct Load {
        eng::Ref<eng::Rigidbody> body;  ///< gone: the entry is stale
        eng::Vec3 position;
        int64_t step = 0;   ///< physics step of the last contact
        float stuck = 0;    ///< seconds without moving along the belt
        float carried = 0;  ///< seconds carried in all
    };
    std::unordered_map<const eng::Rigidbody*, Load> loads_;
};
