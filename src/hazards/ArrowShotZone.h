// ArrowShotZone: a volley of arrows waiting in a rectangle. When a body part of the character
// enters the zone's trigger, the zone switches its trigger off and looses the arrows one by
// one; the map reset re-arms it with a fresh volley from the object pool.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

class Arrow;

class ArrowShotZone : public eng::Component {
  public:
    eng::Ref<Arrow> _ArrowPrefabs;  ///< template of the zone's arrows
    float _ArrowAngle = 0;          ///< z rotation (degrees) of every waiting arrow
    /// Centre of the waiting rectangle; its world x, y are used as the zone's local x, y.
    eng::Ref<eng::Node> _TargetZone;
    eng::Vec3 Zone;               ///< width (x) and height (y) of the rectangle
    float _TimeDelayShot = 0.1f;  ///< game seconds between two arrows
    int _ArrowCount = 0;
    std::vector<eng::Ref<Arrow>> _AllArrow;  ///< the volley, in creation order
    eng::Ref<eng::Collider> Collider;        ///< the trigger; the zone's own when unset

    /// Arms the zone: trigger on and a fresh volley waiting.
    void CreateArrow();
    /// Stops the volley, returns every arrow to the pool and arms the zone again.
    void ResetArrowZone();

    void Start() override;
    void OnTriggerEnter(eng::Collider* other) override;

  private:
    eng::Routine Volley();
};
