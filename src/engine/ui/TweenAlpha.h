// Fades alpha from `from` to `to`: the graphic on its node, else the panel on its node (the whole
// subtree fades as one), else every graphic below it.
#pragma once

#include <vector>

#include "engine/render/Graphic.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Tweener.h"

namespace eng {

class TweenAlpha : public Tweener {
  public:
    float from = 1;  ///< 0..1
    float to = 1;

  protected:
    void OnSample(float value, bool finished) override;

  private:
    std::vector<Ref<Graphic>> graphics_;
    Ref<Panel> panel_;
    bool found_ = false;
};

}  // namespace eng
