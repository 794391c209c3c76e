// Anchors a node of the interface to a point of the visible interface rectangle (a corner, an
// edge, the centre), so corner buttons stay in their corners on every window shape. With
// `stretch` the picture on the node is sized to cover the whole visible rectangle (backdrops and
// dimming overlays).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class UiAnchor : public Component {
  public:
    /// Point of the visible rectangle, 0..1: [0, 0] bottom-left, [1, 1] top-right.
    Vec2 side{0.5f, 0.5f};
    /// Offset from that point, interface units.
    Vec2 offset{0, 0};
    /// Also size the Image on this node to the visible rectangle.
    bool stretch = false;

    /// Places the node now (done on enable and after every frame's updates).
    void Apply();
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

}  // namespace eng
