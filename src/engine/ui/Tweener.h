// Tweens: a value moving from `from` to `to` over `duration` seconds after a start `delay`, shaped
// by a curve, once, looping or ping-ponging. A tween plays while its component is enabled and
// disables itself when a one-shot play ends (then onFinished fires, and the optional finish
// message goes out), so "is it playing?" is "is it enabled?".
//
//   tween->ResetToBeginning(); tween->PlayForward();   // restart from `from`
//   tween->PlayReverse();                              // run back towards `from`
#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class Tweener : public Component {
  public:
    enum class Curve : uint8_t { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, Custom = 4 };
    enum class Style : uint8_t { Once = 0, Loop = 1, PingPong = 2 };

    /// Seconds from `from` to `to` (0 jumps at once).
    float duration = 1;
    /// Seconds to wait before moving, counted again after each reset or re-enable.
    float delay = 0;
    Curve curve = Curve::Linear;
    /// Custom curve: (time 0..1, value) keys, straight between keys; values may overshoot 1.
    std::vector<Vec2> curveKeys;
    Style style = Style::Once;
    /// Run on real time (interface animations that play while the game is paused).
    bool ignoreTimeScale = true;
    /// Optional message when a one-shot play finishes: operation `onFinishedMethod` on
    /// `onFinishedTarget` (none: this node).
    Ref<Node> onFinishedTarget;
    std::string onFinishedMethod;

    /// Sent when a one-shot play reaches its end (either direction).
    Event<> onFinished;

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    /// Back to the start of the current direction (`from` forward, `to` in reverse), applied
    /// at once; the delay counts again.
    void ResetToBeginning();
    /// Plays in the other direction.
    void Toggle() { Play(direction_ < 0); }
    /// Progress 0..1 before the curve.
    float Factor() const { return factor_; }
    bool IsForward() const { return direction_ > 0; }
    /// Applies the tween at `factor` (0..1) without changing its state.
    void Sample(float factor, bool finished);
    /// The curve at t (0..1).
    float Evaluate(float t) const;

    void Update() override;
    void OnDisable() override { started_ = false; }

  protected:
    /// Applies the curved value (0 at `from`, 1 at `to`, may overshoot).
    virtual void OnSample(float value, bool finished) = 0;

  private:
    void Finish();

    float factor_ = 0;
    float direction_ = 1;
    bool started_ = false;
    float delayLeft_ = 0;
};

inline constexpr const char* kCurveNames[] = {"linear", "easeIn", "easeOut", "easeInOut", "custom"};
inline constexpr const char* kStyleNames[] = {"once", "loop", "pingPong"};
template <>
struct FieldCodec<Tweener::Curve>
    : NamedEnumCodec<Tweener::Curve, kCurveNames, std::size(kCurveNames)> {};
template <>
struct FieldCodec<Tweener::Style>
    : NamedEnumCodec<Tweener::Style, kStyleNames, std::size(kStyleNames)> {};

}  // namespace eng
