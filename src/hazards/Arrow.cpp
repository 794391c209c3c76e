/*
 * Flies an arrow by moving its node directly, frame by frame, until its first accepted contact.
 * Shot() starts the flight, both contact callbacks lead to Hit(), and Hit() clears _isFlying
 * first, so one shot strikes once. RecycleArrow() undoes flight and impact before the copy goes
 * back to the shared pool.
 */
#include "hazards/Arrow.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "hazards/DecayingPush.h"
#include "hazards/Ground.h"
#include "ragdoll/StickManPart.h"

namespace {

// The pool lives on a node of the scene, so that it goes with the engine that made it.
class ArrowPoolHolder : public eng::Component {
  public:
    eng::ObjectPool pool;
};

eng::Ref<ArrowPoolHolder> holder;

ArrowPoolHolder& Holder() {
    if (!holder) {
        eng::Node* n = eng::Engine::Get().CreateNode("ArrowPool");
        holder = n->AddComponent<ArrowPoolHolder>();
    }
    return *holder;
}

}  // namespace

eng::ObjectPool& Arrow::Pool() {
    return Holder().pool;
}

eng::Node* Arrow::PoolRoot() {
    return Holder().node();
}

void Arrow::Awake() {
    _collider = GetComponent<eng::Collider>();
    _Rigi = GetComponent<eng::Rigidbody>();
}

void Arrow::Shot() {
    _isFlying = true;
    if (_collider) _collider->SetEnabled(true);
    eng::Vec3 p = node()->Position();
    _ShotPosition = {p.x, p.y};
    if (_Rigi) _Rigi->SetKinematic(false);
}

void Arrow::RecycleArrow() {
    _isFlying = false;
    // Joints added by Hit() would otherwise still hold the copy to its last target when it is shot
    // again.
    for (eng::FixedJoint* j : node()->GetComponents<eng::FixedJoint>())
        eng::Engine::Get().Destroy(j);
    if (_Rigi) {
        _Rigi->SetVelocity({});
        _Rigi->SetAngularVelocity({});
        _Rigi->SetKinematic(true);
    }
    if (_collider) _collider->SetEnabled(false);
    // Takes the copy out of the tree it was spawned or shot in, so that it does not go when that
    // tree is destroyed.
    node()->SetParent(PoolRoot());
    Pool().Recycle(node());
}

void Arrow::Update() {
    if (!_isFlying) return;
    float d = _speed * eng::Engine::Get().time.deltaTime;
    node()->SetPosition(node()->Position() + node()->TransformDirection({-d, 0, 0}));
}

void Arrow::OnTriggerEnter(eng::Collider* other) {
    Hit(other);
}

void Arrow::OnCollisionEnter(const eng::Collision& collision) {
    if (_collider && !_collider->IsTrigger()) Hit(collision.collider);
}

void Arrow::Hit(eng::Collider* other) {
    if (!other || other->IsTrigger() || !_isFlying) return;
    if (other->node()->Layer() == node()->Layer()) return;
    _isFlying = false;
    hazards::PlaySound(node());
    eng::Rigidbody* body = other->AttachedRigidbody();
    auto fix = [&] {
        if (!_Rigi) return;  // nothing to hold without a body of its own
        node()->AddComponent<eng::FixedJoint>()->SetConnectedBody(body);
    };
    if (auto* part = other->node()->GetComponent<StickManPart>()) {
        // The defaults give int(200 * 1) = 200 damage; a fraction is dropped.
        hazards::Hurt(part, int(_speed * _damage), part->node()->Position(), 1);
        fix();
    } else if (other->node()->GetComponent<Ground>() || body) {
        fix();
    }
    if (body) {
        eng::Vec3 p = node()->Position();
        eng::Vec2 d = eng::Vec2{p.x, p.y} - _ShotPosition;
        float len = d.Length();
        // Dividing by len keeps only the direction from the shooting point, so the push does not
        // grow with distance: 100 * 1 * 200 = 20000 by default. An arrow that hits where it was
        // shot has no direction and pushes nothing.
        if (len > 0) body->AddForce(eng::Vec3(d / len) * (100 * _Force * _speed));
    }
}
