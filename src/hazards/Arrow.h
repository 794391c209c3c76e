// Arrow: a straight-flying projectile that sticks into what it hits. Shot() frees it; while
// flying it moves itself along its local -x (no physics pushes it forward). A hit on a body
// part deals damage in proportion to its speed, hangs the arrow in the part and pushes the
// part's body along the line of flight; a hit on ground or any other body fixes it there.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class Arrow : public eng::Component {
  public:
    bool _isFlying = false;  ///< only a flying arrow moves and hits
    /// Flight speed, units per second; also a factor of damage and push.
    float _speed = 200;
    float _damage = 1;                  ///< damage per unit of speed
    float _Force = 1;                   ///< push factor (the push is 100 x _Force x _speed newtons)
    eng::Vec2 _ShotPosition;            ///< world x, y where the arrow was shot
    eng::Ref<eng::Collider> _collider;  ///< cached when the arrow is created
    eng::Ref<eng::Rigidbody> _Rigi;     ///< cached when the arrow is created; may be absent

    /// Looses the arrow: flying, collider on, body dynamic.
    void Shot();
    /// Returns the arrow to the object pool as its template left it: no joint, body
    /// kinematic and still, collider off, not flying (a recycled arrow must not fly off again
    /// when it is shown).
    void RecycleArrow();
    /// Meeting `other`: see the class comment. Triggers and the arrow's own layer are passed.
    void Hit(eng::Collider* other);

    /// The pool zone arrows come from, and the node recycled copies wait under.
    static eng::ObjectPool& Pool();
    static eng::Node* PoolRoot();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;
};
