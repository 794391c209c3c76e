// Prop: the marker of a movable prop, on every prop object and prop template. Maps collect
// their own props by it; prop places hold the player's chosen prop by it.
#pragma once

#include "engine/core/Component.h"

class Prop : public eng::Component {};
