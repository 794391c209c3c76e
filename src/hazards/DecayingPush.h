// What the hazards share: the decaying push of levers, bouncy pads, steam vents and speed
// pads (a vector applied to a body over a number of physics steps, falling off linearly: full
// at the first step, a 1/n share at the last; pushes started in consecutive steps add up), the
// one-point hit on a body part, and their sounds.
#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

class StickManPart;

namespace hazards {

/// Applies f x (1 - i/n) for i = 0..n-1, one term per physics step, in `mode`. A body that
/// goes away ends the push; with no body at all the routine still runs its steps.
eng::Routine DecayingPush(eng::Ref<eng::Rigidbody> body, eng::Vec3 f, int n, eng::ForceMode mode);

/// Plays the AudioSource on `node` (if any) unless sound is off or the showcase plays.
void PlaySound(eng::Node* node);

/// One hazard hit on a body part: `dmg` with blood at one world point.
void Hurt(StickManPart* part, int dmg, const eng::Vec3& at, float bloodAmount);

}  // namespace hazards
