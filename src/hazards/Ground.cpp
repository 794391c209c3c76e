/*
 * Turns first contacts with a surface into dust bursts scaled by the impact, and lasting contacts
 * into pushes on vehicles. The push request is repeated on each stay callback while a run is on.
 */
#include "hazards/Ground.h"

#include <algorithm>

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "hazards/Bomb.h"
#include "hazards/ParticleElement.h"
#include "hazards/ParticlesManager.h"
#include "run/GamePlayCTL.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehiclePart.h"

void Ground::OnCollisionEnter(const eng::Collision& collision) {
    eng::Rigidbody* body = collision.rigidbody;
    if (!body) return;
    float s = collision.relativeVelocity.Length() + body->Velocity().Length();
    ParticleElement* dust = ParticlesManager::Get(_particleName);
    if (!dust) return;
    float whole = float(int(s));
    if (_minForceToParticle > whole) return;
    // A body of mass 4 at impact value 50 gives (4 x 0.75 + 1) x 50 / 200 = 1, the strength at
    // which ParticleElement::Emit leaves a burst unscaled.
    float strength = (body->Mass() * 0.75f + 1) * whole / 200;
    if (collision.node->GetComponentInParent<Bomb>()) strength *= 0.1f;
    for (int i = 0; i < std::min(collision.contactCount, 3); ++i)
        dust->Emit(collision.contacts[i].point, 0, strength);
}

void Ground::OnCollisionStay(const eng::Collision& collision) {
    if (!_UseSpeedUp) return;
    auto* part = collision.node->GetComponent<VehiclePart>();
    if (!part || part->_IsBroken) return;
    if (!GamePlayCTL::_instance || !GamePlayCTL::_instance->_IsStartGame) return;
    if (Vehicle* vehicle = part->OwningVehicle()) vehicle->PushForce(_force, frame, time);
}
