// Shared helpers of the audio tests: a generated tone clip, a log catcher and a loopback
// device fixture that mixes only when a test asks it to (no real-time waits).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace audiotest {

constexpr double kPi = 3.14159265358979323846;

/// A mono sine of `hz` that loops seamlessly when `seconds` holds whole cycles.
inline eng::AudioClipRef Tone(double hz, double seconds = 1.0, int rate = 22050,
                              const char* name = "tone") {
    std::vector<int16_t> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(std::lround(16000.0 * std::sin(2 * kPi * hz * double(i) / rate)));
    return eng::AudioClip::FromPcm(name, std::move(s), 1, rate);
}

inline eng::AudioDef Def(eng::AudioBackend backend, int voices = 48, std::string device = "") {
    eng::AudioDef def;
    def.backend = backend;
    def.voices = voices;
    def.deviceName = std::move(device);
    return def;
}

/// Collects log lines for one scope and keeps stderr quiet.
class LogCatcher {
  public:
    LogCatcher() {
        eng::log::SetQuiet(true);
        eng::log::SetSink([this](bool isError, std::string_view text) {
            (isError ? errors : infos).emplace_back(text);
        });
    }
    ~LogCatcher() {
        eng::log::SetSink({});
        eng::log::SetQuiet(false);
    }
    std::vector<std::string> errors, infos;
};

/// An engine and an audio device with the audio components registered.
class AudioFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { eng::RegisterAudioComponents(); }
    void OpenLoopback(int voices = 48) {
        ASSERT_TRUE(audio.Open(Def(eng::AudioBackend::Loopback, voices)));
    }
    /// Mixes `frames` frames and returns the left channel.
    std::vector<float> RenderLeft(int frames) {
        std::vector<float> mix(size_t(frames) * 2);
        EXPECT_TRUE(audio.Render(mix.data(), frames));
        std::vector<float> left(mix.size() / 2);
        for (size_t i = 0; i < left.size(); ++i) left[i] = mix[2 * i];
        return left;
    }

    eng::Engine engine;
    eng::Audio audio;
};

}  // namespace audiotest
