/*
 * Lifts the freezes of a struck brick and its sibling bricks together. Release() sets _isHit on
 * each brick it frees, so their own later contacts return early instead of sounding and releasing
 * the wall again.
 */
#include "hazards/BrickWall.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "hazards/DecayingPush.h"

namespace {
// Replaces the whole mask, so movement and turning about z become free.
constexpr int kReleased =
    eng::RigidbodyConstraints::FreezeRotationX | eng::RigidbodyConstraints::FreezeRotationY;  // 48
}

void BrickWall::Start() {
    _rigi = GetComponent<eng::Rigidbody>();
}

void BrickWall::Release() {
    _isHit = true;
    // A sibling may release this brick before its own Start() has filled _rigi.
    eng::Rigidbody* body = _rigi ? _rigi.get() : GetComponent<eng::Rigidbody>();
    if (body) body->SetConstraints(kReleased);
}

void BrickWall::OnCollisionEnter(const eng::Collision& collision) {
    int layer = collision.node->Layer();
    if (_isHit || (layer != 8 && layer != 9)) return;
    eng::Node* parent = node()->Parent();
    // A brick straight under the scene root stands alone.
    if (!parent || parent == eng::Engine::Get().Root()) {
        hazards::PlaySound(node());
        Release();
        return;
    }
    hazards::PlaySound(parent);
    for (size_t c = 0; c < parent->ChildCount(); ++c) {
        auto* brick = parent->Child(c)->GetComponent<BrickWall>();
        if (brick && brick->GetComponent<eng::Rigidbody>()) brick->Release();
    }
}
