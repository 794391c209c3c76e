/*
 * Compares a body's move in each dynamic physics step with a size measured once in Awake, and
 * casts a ray only when the move was longer. FixedUpdate relies on Awake having stored the body,
 * the distances and a first previousPosition.
 */
#include "ragdoll/DontGoThroughThings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void DontGoThroughThings::Awake() {
    myRigidbody = GetComponent<eng::Rigidbody>();
    if (!myRigidbody) {
        eng::log::Error(eng::Str("DontGoThroughThings on node ", name(), " has no Rigidbody"));
        return;
    }
    // Set before the first step, so that the first move is measured from where the body starts.
    previousPosition = myRigidbody->Position();
    eng::Collider* collider = GetComponent<eng::Collider>();
    if (!collider) collider = GetComponentInChildren<eng::Collider>(true);
    if (!collider) {
        eng::log::Error(eng::Str("DontGoThroughThings on node ", name(), " has no collider"));
        return;
    }
    eng::Vec3 e = collider->WorldBounds().extents;
    minimumExtent = std::min({e.x, e.y, e.z});
    // With a smallest half-size of 0.5 and a skin of 0.1 this gives 0.45.
    partialExtent = minimumExtent * (1.0f - skinWidth);
    sqrMinimumExtent = minimumExtent * minimumExtent;
}

void DontGoThroughThings::FixedUpdate() {
    eng::Rigidbody* body = myRigidbody.get();
    // Kinematic bodies go where they are put; the next dynamic step measures from the last
    // dynamic position.
    if (!body || body->IsKinematic()) return;
    eng::Vec3 position = body->Position();
    eng::Vec3 m = position - previousPosition;
    // Strictly above a square, so d is greater than zero and the division by d below is defined.
    if (m.SqrLength() > sqrMinimumExtent) {
        float d = m.Length();
        eng::RaycastHit hit;
        if (eng::Physics::Raycast(previousPosition, m, d, hit, layerMask) &&
            hit.rigidbody != body) {
            // A body moving along +x that hits at x = 5 with a partialExtent of 0.45 is put at x =
            // 4.55.
            position = hit.point - (m / d) * partialExtent;
            body->SetPosition(position);
        }
    }
    previousPosition = position;
}
