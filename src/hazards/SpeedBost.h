// SpeedBost: a speed pad. Every intact vehicle collider that enters its trigger starts a
// push of the vehicle's push body along +x over 10 steps. A marker runs along the pad's
// waypoints (LoopMove, bound to the marker tween's finish message).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/TweenPosition.h"

class SpeedBost : public eng::Component {
  public:
    float _force = 1000;                          ///< push along world +x, newtons
    std::vector<eng::Ref<eng::Node>> transforms;  ///< marker waypoints (local positions)
    eng::Ref<eng::TweenPosition> _TransMove;      ///< moves the marker
    int i = 0;                                    ///< current waypoint

    /// Sends the marker on to the next waypoint, back to the first after the last.
    void LoopMove();

    void OnTriggerEnter(eng::Collider* other) override;
};
