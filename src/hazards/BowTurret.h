// BowTurret: a turret with one nocked arrow at a time. While the character's camera target is
// within its radius it turns to face it and shoots one arrow per reload time until its stock
// is used up. Its arrows are plain copies that stay where they end; the map reset leaves
// turrets alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Arrow;

class BowTurret : public eng::Component {
  public:
    eng::Ref<Arrow> _ArrowPrefabs;  ///< template of the turret's arrows
    /// Where the nocked arrow sits; inside the turret's tree so that it turns with it.
    eng::Ref<eng::Node> _ArrowPos;
    int _NumArrowCanShot = 3;       ///< arrows left to shoot
    float _radius = 10;             ///< reach in the x-y plane, world units (equal is in reach)
    float TimeReload = 1;           ///< game seconds after each shot
    eng::Ref<Arrow> _ArrowCurrent;  ///< the nocked arrow (after the last shot, the last one)
    eng::RoutineHandle _CoroShot;   ///< the shot routine while it runs

    void Start() override;
    void Update() override;

  private:
    void Nock();
    eng::Routine Shoot();
};
