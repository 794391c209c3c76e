/*
 * Passes the start of a contact on to the run controller, and does nothing when there is none.
 */
#include "ragdoll/SlowOnHit.h"

#include "run/GamePlayCTL.h"

void SlowOnHit::OnCollisionEnter(const eng::Collision&) {
    if (GamePlayCTL::_instance) GamePlayCTL::_instance->ChangeSlowTime();
}
