// The profile switches and the showcase flag as the rag doll reads them. Without a profile
// store or run controller in the scene (tools, tests) sound and slow motion count as on and no
// showcase plays.
#pragma once

#include "profile/Func.h"
#include "run/GamePlayCTL.h"

namespace runflags {

/// The profile's sound switch is not off (-1). Reads the store on every call.
inline bool SoundOn() {
    return !Func::_instance || Func::_instance->Sound() != -1.0f;
}
/// The profile's slow-motion switch is not off (-1).
inline bool SlowOn() {
    return !Func::_instance || Func::_instance->Slow() != -1.0f;
}
/// The main-menu showcase is playing.
inline bool Showcase() {
    return GamePlayCTL::_instance && GamePlayCTL::_instance->_IsAnimMainMenuIsPlay;
}

}  // namespace runflags
