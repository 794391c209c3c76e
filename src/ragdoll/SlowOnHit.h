// SlowOnHit: any contact with its object asks the run controller for the showcase freeze.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

class SlowOnHit : public eng::Component {
  public:
    void OnCollisionEnter(const eng::Collision& collision) override;
};
