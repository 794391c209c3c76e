// Prop: the marker of a movable prop, on every prop object and prop template. Maps collect
// their own props by it; prop places hold the player's chosen prop by it.
#pragma once

#include "engine/core/Component.h"

class Prop : public eng::Component {
  public:
    /// A prop standing on a place covers the place's own collider: in placement mode a tap on
    /// it opens the prop shop for that place, as a tap on the place does.
    void OnPointerClick() override;
};
