/*
 * Spreads a hazard's push over physics steps as a coroutine, and wraps the sound and single-point
 * damage calls.
 */
#include "hazards/DecayingPush.h"

#include "engine/audio/AudioSource.h"
#include "ragdoll/RunFlags.h"
#include "ragdoll/StickManPart.h"

namespace hazards {

eng::Routine DecayingPush(eng::Ref<eng::Rigidbody> body, eng::Vec3 f, int n, eng::ForceMode mode) {
    const bool hadBody = bool(body);
    for (int i = 0; i < n; ++i) {
        if (hadBody && !body) co_return;
        // With n = 5 the shares are 1, 0.8, 0.6, 0.4 and 0.2, three full pushes in all; n of 0 or
        // less skips the loop.
        if (body) body->AddForce(f * (1.0f - float(i) / float(n)), mode);
        co_await eng::NextFixedStep();
    }
}

void PlaySound(eng::Node* node) {
    auto* source = node ? node->GetComponent<eng::AudioSource>() : nullptr;
    if (source && runflags::SoundOn() && !runflags::Showcase()) source->Play();
}

void Hurt(StickManPart* part, int dmg, const eng::Vec3& at, float bloodAmount) {
    const eng::Vec3 position[1] = {at};
    part->_TakeDamage(dmg, std::span<const eng::Vec3>(position, 1), bloodAmount);
}

}  // namespace hazards
