/*
 * Pushes vehicles that enter the pad's trigger and, independently of that, steps a marker tween
 * through the waypoints.
 */
#include "hazards/SpeedBost.h"

#include "engine/physics/Collider.h"
#include "hazards/DecayingPush.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehiclePart.h"

void SpeedBost::OnTriggerEnter(eng::Collider* other) {
    eng::Node* n = other->node();
    VehiclePart* part = n->GetComponent<VehiclePart>();
    // The part may sit on the collider's own node or one level above it; no higher ancestor is
    // searched.
    if (!part && n->Parent()) part = n->Parent()->GetComponent<VehiclePart>();
    if (!part || part->_IsBroken) return;
    Vehicle* vehicle = part->OwningVehicle();
    if (!vehicle || !vehicle->_pushBody) return;
    hazards::PlaySound(node());
    StartRoutine(
        hazards::DecayingPush(vehicle->_pushBody, {_force, 0, 0}, 10, eng::ForceMode::Force));
}

void SpeedBost::LoopMove() {
    if (!_TransMove || transforms.empty()) return;
    eng::Node* marker = _TransMove->node();
    ++i;
    // With three waypoints `i` runs 1, 2, then 3 wraps to 1: the marker jumps to waypoint 0 and
    // heads for waypoint 1. Waypoint 0 is thus a starting point, not a tween target.
    if (i >= int(transforms.size())) {
        i = 1;
        if (transforms[0]) marker->SetLocalPosition(transforms[0]->LocalPosition());
    }
    _TransMove->from = marker->LocalPosition();
    if (i < int(transforms.size()) && transforms[size_t(i)])
        _TransMove->to = transforms[size_t(i)]->LocalPosition();
    _TransMove->ResetToBeginning();
    _TransMove->PlayForward();
}
