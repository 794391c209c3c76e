// Shared set-up of the fuzz targets: a quiet log and, for targets that build game objects, one
// headless runtime for the whole session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/GameRuntime.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Silences the log: hostile input logs an error line per input, by design.
inline void Quiet() {
    eng::log::SetQuiet(true);
}

/// A headless runtime (memory profile, no sound) kept for the whole session.
inline GameRuntime& Runtime() {
    static std::unique_ptr<GameRuntime> rt = [] {
        Quiet();
        RuntimeOptions ro;
        ro.memoryProfile = true;
        ro.audio = eng::AudioBackend::Null;
        ro.logFile = false;
        return std::make_unique<GameRuntime>(ro);
    }();
    return *rt;
}

}  // namespace fuzz
