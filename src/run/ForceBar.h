// ForceBar: the launch gauge. While the gauge button is held a routine sweeps the fill up and
// down between empty and full; the run launches with the fill at the release. The picture grows
// and shifts colour with the fill.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

class ForceBar : public eng::Component {
  public:
    /// The gauge picture; its fill amount (0..1) is the gauge's value.
    eng::Ref<eng::Image> _BarSprite;
    /// Colour of an empty gauge.
    eng::Color _MinColor{75 / 255.0f, 150 / 255.0f, 75 / 255.0f, 1};
    /// Colour of a full gauge.
    eng::Color _MaxColor{200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1};
    /// Uniform scale of the picture at a full gauge (1 when empty).
    float _MaxScale = 1.25f;
    /// Caption of the gauge button: "Start" in set-up, "Reset" after the launch.
    eng::Ref<eng::Label> _TxtStart;
    /// "Tap and hold" hint, shown in set-up only.
    eng::Ref<eng::Label> _TxtTapAndHold;
    /// Signed fill step of the sweep (one step every 0.015 s of game time).
    float _amount = 0.04f;
    /// The running sweep.
    eng::RoutineHandle _CoroClick;

    /// The fill, 0..1 (0 without a picture).
    float Value() const;
    /// Clamps into 0..1 and sets the fill, the picture's scale and its colour.
    void Value(float value);

    /// Starts the sweep.
    void Click();
    /// Stops the sweep where it is and turns the caption into "Reset".
    void UnClick();
    /// Empties the gauge and shows the set-up caption and hint. The sweep keeps its direction.
    void ResetBar();

  private:
    eng::Routine Sweep();
};
