/*
 * Builds the graph of jointed parts and searches it for a ground contact. RegisterLink puts one
 * shared link into the lists of both ends, the collision callbacks keep each part's own contact
 * state, and CheckForGround walks from part to part over contacts and unbroken links. The visited
 * marks keep that walk from going round in circles.
 */
#include "ragdoll/GroundCheck.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "hazards/Ground.h"

int GroundCheck::GdLink::_lastId = 0;

namespace {
// Part identities count up from 0 so that they never meet the link ids, which count down.
int nextPartId = 0;

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

// The counter is lowered before use, so the first link gets -1 and 0 is left to the parts.
GroundCheck::GdLink::GdLink(eng::Joint* joint, GroundCheck* parent, GroundCheck* child)
    : Id(--_lastId), Joint(joint), Parent(parent), Child(child) {}

GroundCheck::GroundCheck() : partId_(nextPartId++) {
    if (nextPartId < 0) nextPartId = 0;  // wrapped after two billion parts
}

void GroundCheck::Awake() {
    RegisterLink();
}

void GroundCheck::RegisterLink() {
    eng::Joint* joint = GetComponent<eng::Joint>();
    if (!joint) return;
    eng::Rigidbody* connected = joint->ConnectedBody();
    if (!connected) return;
    GroundCheck* parent = connected->node()->GetComponent<GroundCheck>();
    if (!parent) return;
    auto link = std::make_shared<GdLink>(joint, parent, this);
    // The parent takes its copy before the move; in the other order it would receive an empty
    // pointer.
    parent->_links.push_back(link);
    _links.push_back(std::move(link));
}

void GroundCheck::OnCollisionEnter(const eng::Collision& collision) {
    // While grounded every new contact is ignored, the partner included.
    if (_TouchGround) return;
    _TouchGround = OnOther<Ground>(collision) != nullptr;
    _collider = OnOther<GroundCheck>(collision);
}

void GroundCheck::OnCollisionExit(const eng::Collision& collision) {
    _collider = nullptr;
    // Any ground contact ending clears the flag, even if another one persists.
    if (_TouchGround && OnOther<Ground>(collision)) _TouchGround = false;
}

bool GroundCheck::CheckForGround() {
    // Marks left from an earlier search would make this one skip parts and miss their ground
    // contact.
    _CheckedIds.clear();
    return Check(this, _CheckedIds);
}

bool GroundCheck::Check(GroundCheck* groundCheck, std::vector<int>& checkids) {
    if (!groundCheck) return false;
    if (Contains(checkids, groundCheck->partId_)) return false;
    checkids.push_back(groundCheck->partId_);
    if (groundCheck->_TouchGround) return true;
    if (GroundCheck* partner = groundCheck->_collider.get()) {
        if (partner->_TouchGround || Check(partner, checkids)) return true;
    }
    for (const auto& link : groundCheck->_links) {
        // A link stands in the lists of both ends, so the far part meets it again and skips it
        // here.
        if (Contains(checkids, link->Id)) continue;
        checkids.push_back(link->Id);
        if (link->IsBroken()) continue;
        GroundCheck* parent = link->Parent.get();
        GroundCheck* child = link->Child.get();
        // Only the far end is followed: for a link with parent A and child B, a search standing at
        // A goes on to B.
        if (parent != groundCheck && Check(parent, checkids)) return true;
        if (child != groundCheck && Check(child, checkids)) return true;
    }
    return false;
}
