// Lever: a swatter. A contact above its height mark swings it (its rotation tween) and pushes
// the other body away, reflected about the other object's position; it then stays locked
// while the swing plays and for _TimeDelay seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/ui/TweenRotation.h"

class Lever : public eng::Component {
  public:
    eng::Ref<eng::TweenRotation> tweenRotation;  ///< the swing, on this node (taken at start)
    float _Force = 1000;                         ///< push strength
    eng::ForceMode _ForceMode = eng::ForceMode::Force;
    int _BounceFrames = 5;  ///< push steps
    float _TimeDelay = 2;   ///< game seconds of lock-out after a swat
    bool _Ishit = false;    ///< locked out
    bool _IsLeft = false;   ///< a left-facing lever pushes with x negated
    /// Height mark: only contacts above its world y are swatted (none: any height).
    eng::Ref<eng::Node> _1;

    void Start() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

  private:
    eng::Routine Unlock();
};
