/*
 * Ignores contacts other than body parts and divides contact speed by _maxForceToSound for the
 * volume: at 30, a speed of 15 gives 0.5.
 */
#include "ragdoll/SoundHit.h"

#include "ragdoll/GroundCheck.h"
#include "ragdoll/RunFlags.h"
#include "ragdoll/StickManPart.h"

void SoundHit::OnCollisionEnter(const eng::Collision& collision) {
    if (!GroundCheck::OnOther<StickManPart>(collision)) return;
    float v = collision.relativeVelocity.Length();
    if (v >= _minForceToSound && !runflags::Showcase()) Play(_AudioClip, v / _maxForceToSound);
}
