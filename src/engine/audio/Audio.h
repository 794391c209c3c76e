// The sound device: one OpenAL device and context, the master volume and a fixed pool of voices
// that every AudioSource and the MusicPlayer share. Without a device the game runs silent: Open
// logs one line and every call below becomes a no-op.
//
//   eng::Audio audio;  // one at a time, like the Engine
//   eng::AudioDef def;
//   def.backend = eng::AudioBackend::Null;  // headless
//   audio.Open(def);
//
// Sounds are not positional (a side-view game): every voice plays centred, at its own gain and
// pitch. The game's time scale does not touch audio; code that wants slow-motion sound sets the
// pitch itself (pitch = time scale x its own pitch), and SetPaused holds everything at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

enum class AudioBackend {
    Default,   ///< the system's sound device
    Null,      ///< OpenAL's null output: plays in real time, heard nowhere (headless runs)
    Loopback,  ///< mixes only when Render is called (tests: exact, no real-time waits)
};

struct AudioDef {
    AudioBackend backend = AudioBackend::Default;
    std::string deviceName;  ///< empty = the default device of the backend
    int sampleRate = 44100;  ///< Loopback: frames per second that Render produces
    int voices = 48;         ///< sounds that can play at once, shared by all sources
};

/// A voice as its owner sees it: the voice's slot and the start it belongs to. Once the voice
/// is stopped, finished and reused or stolen, the serial no longer matches and the id reads as
/// gone, so an owner never drives a sound that is no longer its own.
struct VoiceId {
    uint32_t index = 0;
    uint64_t serial = 0;  ///< 0 = none
    explicit operator bool() const { return serial != 0; }
};

enum class VoiceState { None, Playing, Paused };

/// What a voice plays with. Gain 1 is the clip as recorded; pitch 2 plays twice as fast and an
/// octave up.
struct VoiceParams {
    float gain = 1;   ///< linear, 0..4 (above 1 amplifies)
    float pitch = 1;  ///< speed factor, >= 0 (0 holds the sound still)
    bool loop = false;
    float startSeconds = 0;  ///< position in the clip to start from
};

class Audio {
  public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// The live Audio, or nullptr (sources are silent then).
    static Audio* TryGet();

    // [SECTION] device
    /// Opens the device and its voices. False (one log line) when there is no device: the
    /// game then runs silent. The Null backend must be chosen before OpenAL first starts in
    /// the process (it is read from ALSOFT_DRIVERS once).
    bool Open(const AudioDef& def = {});
    /// Stops every voice and closes the device; clips keep their decoded data. Idempotent.
    void Shutdown();
    bool IsOpen() const;
    /// Name of the open device ("" when closed).
    const std::string& DeviceName() const;
    /// Voices in the pool (0 when closed) and how many are sounding or paused now.
    int VoiceCount() const;
    int ActiveVoiceCount() const;

    /// Volume of everything, 0..1 (the listener gain).
    void SetMasterVolume(float volume);
    float MasterVolume() const;
    /// Holds every sounding voice (the app going to the background) and resumes them. Sources
    /// keep reading as playing while held.
    void SetPaused(bool paused);
    bool IsPaused() const;

    /// Loopback only: mixes `frames` frames of interleaved stereo float samples into `out`
    /// (2 x frames floats). False when the device is not a loopback device.
    bool Render(float* out, int frames);

    // [SECTION] voices (AudioSource and MusicPlayer use these)
    /// Starts `clip` on a free voice. One-shots may be stolen, oldest first, when the pool is
    /// full; other voices are kept until their owner stops them or the clip ends. Returns none
    /// when nothing can play (no device, a clip that does not decode, every voice held).
    VoiceId StartVoice(const AudioClipRef& clip, const VoiceParams& params, bool oneShot);
    void StopVoice(VoiceId id);
    void SetVoiceGain(VoiceId id, float gain);
    void SetVoicePitch(VoiceId id, float pitch);
    void SetVoiceLoop(VoiceId id, bool loop);
    /// Pauses or resumes one voice (a paused voice keeps its place and is never reused).
    void PauseVoice(VoiceId id, bool paused);
    /// None once the voice stopped, finished or went to another sound.
    VoiceState GetVoiceState(VoiceId id) const;
    /// Playback position in seconds of the clip (0 for none).
    float VoiceTime(VoiceId id) const;
    void SetVoiceTime(VoiceId id, float seconds);
    /// OpenAL source name behind a voice (0 for none), for tests and inspectors.
    unsigned VoiceSourceName(VoiceId id) const;

    /// Frees a clip's device buffer if it belongs to the open session (clip destructors).
    static void ReleaseBuffer(unsigned buffer, uint64_t session);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
