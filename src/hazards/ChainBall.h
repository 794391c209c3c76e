// ChainBall: a ball swinging on a chain; every frame its body loses any tilt out of the plane
// and keeps only its turn about z.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

class ChainBall : public eng::Component {
  public:
    eng::Ref<eng::Rigidbody> _rigi;  ///< its body, taken at start

    void Start() override;
    void Update() override;
};
