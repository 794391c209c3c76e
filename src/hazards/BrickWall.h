// BrickWall: one brick of a wall. Struck by the character or a vehicle (layers 8 and 9) it
// releases every brick under the same parent at once: their freezes drop to the plane's own
// rule and the wall collapses. It stays released for the life of the map copy.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

class BrickWall : public eng::Component {
  public:
    eng::Ref<eng::Rigidbody> _rigi;  ///< its body, taken at start
    bool _isHit = false;             ///< released

    void Start() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

  private:
    void Release();
};
