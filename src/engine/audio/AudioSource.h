// AudioSource: the component that plays sounds for its node. One main sound (Play, with clip,
// volume, pitch and loop) plus overlapping one-shots (PlayOneShot). Everything it plays stops
// when the node is deactivated or destroyed or the component is disabled.
//
// Template fields: "clip" (resource path), "volume", "pitch", "loop", "playOnAwake", "mute".
// Operations by name: "Play", "Stop", "Pause", "UnPause".
#pragma once

#include <array>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
  public:
    /// One-shots that one source can sound at once; a further one replaces its oldest.
    static constexpr int kMaxOneShots = 8;

    AudioSource() = default;
    ~AudioSource() override;

    // [SECTION] settings (changes reach sounds already playing)
    const AudioClipRef& Clip() const { return clip_; }
    /// A different clip stops the main sound (one-shots play on).
    void SetClip(AudioClipRef clip);
    float Volume() const { return volume_; }
    /// 0..1 (clamped), multiplies the main sound and every one-shot.
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    /// Speed factor of every sound of this source: 1 as recorded, 2 twice as fast and an
    /// octave up, 0 holds the sound still (negative reads as 0). Not tied to the time scale.
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    /// Silences the source without stopping it (positions keep advancing).
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }
    /// Plays the clip each time the component becomes active (off by default).
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    // [SECTION] playback
    /// Plays the clip from its start (or from the position SetTime gave while stopped),
    /// replacing the main sound. Nothing while the component is not active and enabled; a
    /// source without a clip logs an error.
    void Play();
    /// Stops the main sound and every one-shot.
    void Stop();
    /// Holds the main sound and the one-shots where they are; UnPause continues them.
    void Pause();
    void UnPause();
    /// The main sound is sounding (held by Audio::SetPaused counts; Pause does not).
    bool IsPlaying() const;
    bool IsPaused() const;
    /// Position of the main sound in seconds of the clip.
    float Time() const;
    /// Seeks the main sound; while stopped, sets where the next Play starts.
    void SetTime(float seconds);

    /// Plays `clip` once over whatever is playing, at volume x volumeScale (scales above 1
    /// amplify, up to 4x). Logs an error for a missing clip.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1);
    /// One-shots of this source sounding now.
    int PlayingOneShots() const;

    /// The last one-shot asked of this source and how many were asked, kept whether or not a
    /// device sounds them (tests and inspectors).
    struct OneShotRecord {
        AudioClipRef clip;
        float volumeScale = 0;
        int count = 0;
    };
    const OneShotRecord& LastOneShot() const { return lastOneShot_; }
    /// OpenAL source names of the sounding voices, main sound first (tests and inspectors).
    std::vector<unsigned> VoiceSourceNames() const;

    // [SECTION] lifecycle
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend void RegisterAudioComponents();
    float MainGain() const { return mute_ ? 0.0f : volume_; }
    /// Keeps fields read from a template in range.
    void Sanitise();

    AudioClipRef clip_;
    float volume_ = 1;   ///< 0..1
    float pitch_ = 1;    ///< speed factor, >= 0
    bool loop_ = false;  ///< the main sound starts over at its end
    bool playOnAwake_ = false;
    bool mute_ = false;
    float startTime_ = 0;  ///< seconds into the clip where the next Play starts

    VoiceId main_;
    bool paused_ = false;
    struct OneShot {
        VoiceId voice;
        float volumeScale = 1;
    };
    std::array<OneShot, kMaxOneShots> oneShots_{};
    OneShotRecord lastOneShot_;
};

}  // namespace eng
