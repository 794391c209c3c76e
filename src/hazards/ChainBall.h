// ChainBall: a ball swinging on a chain; every frame its body loses any tilt out of the plane
// and keeps only its turn about z.
//
// A doll (or a wreck) left draped over the ball would ride the pendulum for ever, never slow
// enough for the run to end: once something has lain on the ball for `_LoadTime` seconds, the
// ball swings against `_LoadedDrag` until it is free again.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

class ChainBall : public eng::Component {
  public:
    eng::Ref<eng::Rigidbody> _rigi;  ///< its body, taken at start
    /// Seconds of unbroken contact with a loose body before the ball is braked.
    float _LoadTime = 1.5f;
    /// Linear drag per second of the braked ball.
    float _LoadedDrag = 2;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionStay(const eng::Collision& collision) override;
    void OnDisable() override;

    /// The ball carries a load and is braked.
    bool Braked() const { return braked_; }

  private:
    void Brake(bool on);

    float drag_ = 0;  ///< the authored drag, restored when the load leaves
    float loadedFor_ = 0;
    int64_t lastLoadStep_ = -1000;
    bool braked_ = false;
};
