// MusicPlayer: background music on its own voices. A track loops from its start; changing the
// track cross-fades from the old one over fadeSeconds of real time (so it works while the game
// is paused), and stopping fades out the same way.
//
// Template fields: "clip", "volume", "fadeSeconds", "playOnAwake". Operations: "Play", "Stop".
#pragma once

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class MusicPlayer : public Component {
  public:
    /// Plays `clip` looping from its start. A track already playing (even the same clip) fades
    /// out while this one fades in; from silence the track starts at full volume.
    void Play(AudioClipRef clip);
    /// Plays the "clip" field.
    void Play() { Play(clip_); }
    /// Fades the music out (at once when fadeSeconds is 0).
    void Stop();
    /// Silences both tracks at once.
    void StopImmediately();
    /// A track is playing and not fading out (false without a device).
    bool IsPlaying() const;
    /// The track last started (null after Stop).
    const AudioClipRef& Current() const { return tracks_[current_].clip; }

    /// OpenAL source names of the sounding tracks, current first (tests and inspectors).
    std::vector<unsigned> VoiceSourceNames() const;

    float Volume() const { return volume_; }
    /// 0..1, the level of a fully faded-in track.
    void SetVolume(float volume);
    float FadeSeconds() const { return fadeSeconds_; }
    /// Real seconds of a cross-fade or fade-out; 0 switches at once.
    void SetFadeSeconds(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    friend void RegisterAudioComponents();
    struct Track {
        VoiceId voice;
        AudioClipRef clip;
        float level = 0;   ///< fade position, 0..1 of volume
        float target = 0;  ///< 1 fading in or playing, 0 fading out
    };
    void Sanitise();
    void Drop(Track& t);

    AudioClipRef clip_;
    float volume_ = 1;          ///< 0..1
    float fadeSeconds_ = 1;     ///< real seconds
    bool playOnAwake_ = false;  ///< plays "clip" whenever the component becomes active
    Track tracks_[2];
    int current_ = 0;
};

}  // namespace eng
