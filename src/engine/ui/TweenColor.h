// Blends the colour of the graphic on its node (sprite, picture, label) from `from` to `to`; with
// no graphic on the node, every graphic below it (damage flashes of a whole sprite tree).
#pragma once

#include <vector>

#include "engine/render/Graphic.h"
#include "engine/ui/Tweener.h"

namespace eng {

class TweenColor : public Tweener {
  public:
    Color from = Color::White();
    Color to = Color::White();

  protected:
    void OnSample(float value, bool finished) override;

  private:
    std::vector<Ref<Graphic>> targets_;
};

}  // namespace eng
