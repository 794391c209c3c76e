// Conveyor: a belt that carries what rests on it, replacing the body's velocity in every step
// of contact.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Conveyor : public eng::Component {
  public:
    eng::Vec3 _Dir{1, 0, 0};  ///< carrying direction, world space
    /// Carrying strength: the body moves at _Force x step (1/60 s) units per second along _Dir.
    float _Force = 0;

    void OnCollisionStay(const eng::Collision& collision) override;
};
