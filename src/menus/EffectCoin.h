// EffectCoin: one flying coin of the interface. It leaps in an arc (in its parent's interface
// units, on real time) to the balance icon, bursts there and deactivates itself, which frees it
// for the main menu's coin pool.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class AudioSource;
class Image;
class TweenPosition;
}  // namespace eng

class EffectCoin : public eng::Component {
  public:
    /// A scene-set move of the coin; when it finishes it calls EndTween.
    eng::Ref<eng::TweenPosition> TweenPosition;
    /// Coin sound, played by EndTween.
    eng::Ref<eng::AudioSource> _AudioCoin;
    /// The coin picture.
    eng::Ref<eng::Image> _SpriteCoin;
    /// The last jump started.
    eng::RoutineHandle activeJumpCoroutine;
    /// Share of the jump done: 0 at its start, past 1 on its last step.
    float JumpProgress = 0;

    /// A jump to the local position `dest` lasting `timeTween` real seconds with arc height
    /// `depth` (interface units; 0 or less flies straight).
    void OnStart(eng::Vec3 dest, float timeTween, float depth);
    /// Starts a jump, cancelling a running one (it restarts from where the coin is).
    void Jump(eng::Vec3 destination, float maxHeight, float time);
    /// Deactivates the coin: it is free for the next flight.
    void Recycle();
    /// End of the position tween: sound, hide, burst, then free the coin.
    void EndTween();

  private:
    eng::Routine JumpRoutine(eng::Vec3 destination, float maxHeight, float time);
    eng::Routine RecycleLater(float seconds);
};
