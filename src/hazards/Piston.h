// Piston: a ground that comes back at its authored size every time it is shown; its stroke is
// the scene's animation (a ping-pong position tween on the head).
//
// A press that kept pumping under the same load would juggle it for ever (a doll lying flat on
// the head is thrown straight up and lands back on it), and a run only ends once the doll
// rests. So the press has a cut-out: after `_MaxLoadedStrokes` strokes with something on the
// head it stops at the bottom of its stroke, and it starts again only once nothing has touched
// the head for `_RestartTime` seconds of game time.
#pragma once

#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "hazards/Ground.h"

namespace eng {
class Tweener;
}

class Piston : public Ground {
  public:
    eng::Vec3 localScaleFirt{1, 1, 1};  ///< local scale at creation
    float Time = 0.4f;                  ///< stroke time (seconds), for the animation's author
    float delay = 0.25f;                ///< pause between strokes (seconds), likewise
    eng::Vec3 Position;                 ///< kept for the animation's author; nothing reads it
    /// Strokes that may lift a load before the press cuts out.
    int _MaxLoadedStrokes = 3;
    /// Game seconds with nothing on the head before a cut-out press pumps again.
    float _RestartTime = 3;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnCollisionStay(const eng::Collision& collision) override;

    /// The press has cut out and waits at the bottom of its stroke.
    bool CutOut() const { return cutOut_; }
    /// Strokes that lifted a load since the head was last left alone.
    int LoadedStrokes() const { return loadedStrokes_; }

  private:
    eng::Tweener* Stroke();
    void NoteLoad(const eng::Collision& collision);
    void Restart();

    eng::Ref<eng::Tweener> stroke_;
    int loadedStrokes_ = 0;
    bool loadedThisStroke_ = false;
    bool wasRising_ = true;
    bool cutOut_ = false;
    double lastLoad_ = -std::numeric_limits<double>::infinity();
};
