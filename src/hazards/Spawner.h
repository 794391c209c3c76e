// Spawner: a map component that, once the run is launched, drops a number of randomly chosen
// bodies from a rectangle above the track at random intervals. The map starts it at the launch
// and stops it, and clears what it dropped, on every reset.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "hazards/MinMaxRangeAttribute.h"

namespace eng {
class Rigidbody;
}

class Spawner : public eng::Component {
  public:
    /// Width (x) and height (y) of the drop rectangle, centred on the spawner.
    eng::Vec2 _zone{1, 1};
    /// Bodies dropped per launch.
    int _amount = 10;
    /// Bodies to choose from (templates); at least one.
    std::vector<eng::Ref<eng::Rigidbody>> _PrefabsSpawner;
    /// Pause after each body, game seconds, drawn from [_minDelay, _maxDelay].
    float _minDelay = 0;
    float _maxDelay = 1;
    static constexpr MinMaxRangeAttribute kDelayRange{0, 10};
    /// Downward speed of each new body, units per second, drawn from the pair below.
    float _minStartSpeed = 0;
    float _maxStartSpeed = 10;
    static constexpr MinMaxRangeAttribute kStartSpeedRange{0, 50};
    /// Every body this spawner created, in creation order.
    std::vector<eng::Ref<eng::Node>> _ListSpawn;
    /// The dropping routine, if one was started.
    eng::RoutineHandle _DoSpwawn;

    /// Starts dropping (the map calls it at the launch).
    void Spawn();
    /// Stops dropping and removes the bodies dropped so far, so that a replay starts from the
    /// map as authored.
    void ResetSpawn();

  private:
    eng::Routine DoSpawn();
};
