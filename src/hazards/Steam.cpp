/*
 * Starts a new decaying push on each trigger step, so pushes overlap, and in showcase mode asks
 * once for the time change, with `_isSlow` as the latch.
 */
#include "hazards/Steam.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "hazards/DecayingPush.h"
#include "ragdoll/RunFlags.h"

void Steam::OnTriggerStay(eng::Collider* other) {
    if (runflags::Showcase() && !_isSlow) {
        _isSlow = true;
        GamePlayCTL::_instance->ChangeSlowTime();
    }
    StartRoutine(hazards::DecayingPush(other->AttachedRigidbody(), VectorForce * _SteamFoece,
                                       _BounceFrames, _ForceMode));
}
