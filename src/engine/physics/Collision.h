// What a contact callback receives: the other collider and body, the contact points and the
// relative velocity of the two bodies before the step. Always seen from the receiving side.
#pragma once

#include <span>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class Node;
class Rigidbody;

struct ContactPoint {
    Vec3 point;            ///< world position, midway between the two surfaces
    Vec3 normal;           ///< unit, pointing from the other collider toward this one
    float separation = 0;  ///< negative when the surfaces overlap, world units
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;      ///< the other collider
    Rigidbody* rigidbody = nullptr;    ///< the other collider's body, none for static colliders
    Node* node = nullptr;              ///< the other collider's node
    Collider* thisCollider = nullptr;  ///< which of the receiver's colliders is touched
    /// Velocity of the other body minus this body's, both taken before the step (units/s).
    /// Static colliders count as still; z is always 0.
    Vec3 relativeVelocity;
    int contactCount = 0;  ///< 0 in exit events
    ContactPoint contacts[kMaxContacts];

    std::span<const ContactPoint> Contacts() const { return {contacts, size_t(contactCount)}; }
    const ContactPoint& GetContact(int index) const { return contacts[index]; }
};

}  // namespace eng
