/*
 * Flies a coin along an arc and hides it on arrival with a burst. Jump drives the flight by a
 * routine through `JumpProgress`; EndTween is a separate ending that plays the sound, hides the
 * sprite and retires the node later.
 */
#include "menus/EffectCoin.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"

namespace {
void PlayArrivalBurst() {
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (menu && menu->_EffectTakeCoin) menu->_EffectTakeCoin->Play();
}
}  // namespace

void EffectCoin::OnStart(eng::Vec3 dest, float timeTween, float depth) {
    Jump(dest, depth, timeTween);
}

void EffectCoin::Jump(eng::Vec3 destination, float maxHeight, float time) {
    // Two flights would both advance `JumpProgress` and fight over the position.
    if (activeJumpCoroutine) StopRoutine(activeJumpCoroutine);
    JumpProgress = 0;
    activeJumpCoroutine = StartRoutine(JumpRoutine(destination, maxHeight, time));
}

eng::Routine EffectCoin::JumpRoutine(eng::Vec3 destination, float maxHeight, float time) {
    const eng::Time& clock = eng::Engine::Get().time;
    eng::Vec3 start = node()->LocalPosition();
    // A `time` of zero or less adds 2 at once, so the coin reaches its destination in one step.
    while (JumpProgress <= 1) {
        // Real time: coins fly on while the game is paused or in slow motion.
        JumpProgress += (time > 0 ? clock.unscaledDeltaTime / time : 2.0f);
        // The last step can overshoot 1, where the sine turns negative; the clamp stops the arc
        // from flipping. Halfway with `maxHeight` 10, the offset is (-15, -20).
        float h = std::max(0.0f, std::sin(eng::kPi * JumpProgress) * maxHeight);
        eng::Vec3 p = eng::Vec3::Lerp(start, destination, eng::mathf::Clamp01(JumpProgress));
        node()->SetLocalPosition({p.x - 1.5f * h, p.y - 2.0f * h, p.z});
        co_await eng::NextFrame();
    }
    node()->SetLocalPosition(destination);
    PlayArrivalBurst();
    Recycle();
}

void EffectCoin::Recycle() {
    node()->SetActive(false);
}

void EffectCoin::EndTween() {
    if (_AudioCoin && Func::_instance && Func::_instance->Sound() == 1.0f) _AudioCoin->Play();
    if (_SpriteCoin) _SpriteCoin->node()->SetActive(false);
    // Waiting `timeScale` game seconds lasts about one real second while the scale holds: 0.5 game
    // seconds at half speed.
    StartRoutine(RecycleLater(eng::Engine::Get().time.timeScale));
    PlayArrivalBurst();
}

eng::Routine EffectCoin::RecycleLater(float seconds) {
    co_await eng::WaitSeconds(seconds);
    Recycle();
}
