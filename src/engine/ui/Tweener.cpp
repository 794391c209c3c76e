/*
 * Advances a progress factor between 0 and 1 and hands its curved value to OnSample, where each
 * kind of tween applies it. Update uses up the delay, steps the factor in the current direction,
 * then lets the style decide whether to finish, wrap or turn round.
 */
#include "engine/ui/Tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace eng {

void Tweener::Play(bool forward) {
    // The factor is kept, so reversing halfway runs back from there.
    direction_ = forward ? 1.0f : -1.0f;
    SetEnabled(true);
}

void Tweener::ResetToBeginning() {
    started_ = false;
    factor_ = direction_ < 0 ? 1.0f : 0.0f;
    Sample(factor_, false);
}

float Tweener::Evaluate(float t) const {
    t = mathf::Clamp01(t);
    switch (curve) {
        case Curve::Linear:
            return t;
        case Curve::EaseIn:
            return 1.0f - std::sin(0.5f * kPi * (1.0f - t));
        case Curve::EaseOut:
            return std::sin(0.5f * kPi * t);
        case Curve::EaseInOut:
            // Slow at both ends: t = 0.25 gives about 0.09, and 0.5 gives 0.5.
            return t - std::sin(2.0f * kPi * t) / (2.0f * kPi);
        case Curve::Custom: {
            if (curveKeys.empty()) return t;
            if (t <= curveKeys.front().x) return curveKeys.front().y;
            for (size_t i = 1; i < curveKeys.size(); ++i) {
                const Vec2 &a = curveKeys[i - 1], &b = curveKeys[i];
                // Two keys at the same time make a jump, and the check avoids dividing by zero.
                if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
            }
            return curveKeys.back().y;
        }
    }
    return t;
}

void Tweener::Sample(float factor, bool finished) {
    OnSample(Evaluate(factor), finished);
}

void Tweener::Update() {
    const Time& time = Engine::Get().time;
    float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // With 0.010 s of delay left and a 0.016 s frame, 0.006 s go into motion.
        dt = -delayLeft_;  // the part of this frame after the delay ran out
        delayLeft_ = 0;
    }
    float step = duration > 0 ? dt / duration : 1.0f;
    factor_ += step * direction_;
    switch (style) {
        case Style::Once:
            if (factor_ >= 1.0f || factor_ <= 0.0f || duration <= 0) {
                factor_ = mathf::Clamp01(factor_);
                // Only the end being travelled towards finishes the play; a forward tween still at
                // 0 carries on.
                bool atEnd = direction_ > 0 ? factor_ >= 1.0f : factor_ <= 0.0f;
                if (atEnd) {
                    Sample(factor_, true);
                    Finish();
                    return;
                }
            }
            break;
        case Style::Loop:
            // Keeps the excess: 1.25 becomes 0.25, and -0.25 becomes 0.75.
            if (factor_ > 1.0f) factor_ -= std::floor(factor_);
            if (factor_ < 0.0f) factor_ += std::ceil(-factor_);
            break;
        case Style::PingPong:
            if (factor_ > 1.0f) {
                // Reflects the excess, 1.2 becoming 0.8; the clamp below catches steps longer than
                // a whole pass.
                factor_ = 2.0f - factor_;
                direction_ = -direction_;
            } else if (factor_ < 0.0f) {
                factor_ = -factor_;
                direction_ = -direction_;
            }
            factor_ = mathf::Clamp01(factor_);
            break;
    }
    Sample(factor_, false);
}

void Tweener::Finish() {
    // Disabled before anyone hears of it, so a listener may start it again.
    SetEnabled(false);
    onFinished.Invoke();
    if (!onFinishedMethod.empty()) {
        Node* to = onFinishedTarget ? onFinishedTarget.get() : node();
        if (to) ComponentRegistry::Instance().Send(*to, onFinishedMethod);
    }
}

}  // namespace eng
