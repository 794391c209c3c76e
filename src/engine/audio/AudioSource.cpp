/*
 * Plays one main voice and a fixed set of one-shot voices on the shared audio device. Settings
 * live in the component's own fields and are pushed to the running voices when they change, so
 * they persist while no device is open and apply to the next voice started. Play, Stop, Pause and
 * UnPause act on the main voice and the one-shots together, with paused_ remembering the hold.
 * Disabling or destroying the component goes through Stop, and the destructor stops the voices
 * once more.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Null unless the device exists and is open, so callers need a single test before touching voices.
Audio* Device() {
    Audio* a = Audio::TryGet();
    return a && a->IsOpen() ? a : nullptr;
}

std::string Where(const Component& c) {
    if (!c.node()) return "a detached audio source";
    Engine* e = Engine::TryGet();
    return Str("audio source of node \"", c.node()->PathFrom(e ? e->Root() : nullptr), "\"");
}

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

AudioSource::~AudioSource() {
    if (Audio* a = Device()) {
        a->StopVoice(main_);
        for (OneShot& s : oneShots_) a->StopVoice(s.voice);
    }
}

// [SECTION] settings

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (Audio* a = Device()) a->StopVoice(main_);
    main_ = {};
}

// A NaN or infinite volume becomes 1, not a clamped value. Passing the unchanged mute flag to
// SetMute then sends the new gain to the running voices.
void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(Finite(volume, 1), 0.0f, 1.0f);
    SetMute(mute_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    Audio* a = Device();
    if (!a) return;
    a->SetVoiceGain(main_, MainGain());
    // Each one-shot keeps its own scale: volume 0.5 with scale 2 gives a gain of 1, and mute gives
    // 0 for any scale.
    for (OneShot& s : oneShots_) a->SetVoiceGain(s.voice, MainGain() * s.volumeScale);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::max(Finite(pitch, 1), 0.0f);
    Audio* a = Device();
    if (!a) return;
    a->SetVoicePitch(main_, pitch_);
    for (OneShot& s : oneShots_) a->SetVoicePitch(s.voice, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (Audio* a = Device()) a->SetVoiceLoop(main_, loop_);
}

// Applies the limits of SetVolume and SetPitch to the fields alone, without touching any voice.
void AudioSource::Sanitise() {
    volume_ = std::clamp(Finite(volume_, 1), 0.0f, 1.0f);
    pitch_ = std::max(Finite(pitch_, 1), 0.0f);
}

// [SECTION] playback

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;
    if (!clip_) {
        log::Error(Str(Where(*this), ": Play without a clip"));
        return;
    }
    // The offset from SetTime serves one Play only. It is taken and cleared before the device
    // test, so it is used up even when nothing can sound.
    float start = startTime_;
    startTime_ = 0;
    Audio* a = Device();
    if (!a) return;
    a->StopVoice(main_);
    main_ = a->StartVoice(clip_, {MainGain(), pitch_, loop_, start}, false);
    // The new main voice starts unpaused, so the flag has to be cleared; otherwise a later Pause
    // would return early and do nothing.
    if (paused_) {
        paused_ = false;  // a fresh Play continues the held one-shots too
        for (OneShot& s : oneShots_) a->PauseVoice(s.voice, false);
    }
}

void AudioSource::Stop() {
    // The flag and the start offset are reset even without a device, so the next Play begins at
    // the start of the clip.
    paused_ = false;
    startTime_ = 0;
    Audio* a = Device();
    if (!a) return;
    a->StopVoice(main_);
    main_ = {};
    for (OneShot& s : oneShots_) {
        a->StopVoice(s.voice);
        s.voice = {};
    }
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    Audio* a = Device();
    if (!a) return;
    a->PauseVoice(main_, true);
    for (OneShot& s : oneShots_) a->PauseVoice(s.voice, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Audio* a = Device();
    if (!a) return;
    a->PauseVoice(main_, false);
    for (OneShot& s : oneShots_) a->PauseVoice(s.voice, false);
}

bool AudioSource::IsPlaying() const {
    Audio* a = Device();
    return a && a->GetVoiceState(main_) == VoiceState::Playing;
}

bool AudioSource::IsPaused() const {
    Audio* a = Device();
    return a && a->GetVoiceState(main_) == VoiceState::Paused;
}

// With no main voice this reports where the next Play will start.
float AudioSource::Time() const {
    Audio* a = Device();
    if (a && a->GetVoiceState(main_) != VoiceState::None) return a->VoiceTime(main_);
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    seconds = std::max(Finite(seconds, 0), 0.0f);
    Audio* a = Device();
    // A paused voice also counts as present, so seeking moves it directly instead of setting the
    // start offset.
    if (a && a->GetVoiceState(main_) != VoiceState::None)
        a->SetVoiceTime(main_, seconds);
    else
        startTime_ = seconds;
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip) {
        log::Error(Str(Where(*this), ": PlayOneShot without a clip"));
        return;
    }
    if (!IsActiveAndEnabled()) return;
    volumeScale = std::max(Finite(volumeScale, 0), 0.0f);
    // Recorded before the device test so that the request shows up even without sound output. The
    // old count is read before the assignment replaces the record.
    lastOneShot_ = {clip, volumeScale, lastOneShot_.count + 1};
    Audio* a = Device();
    if (!a) return;
    // A free slot, else this source's oldest one-shot makes way.
    OneShot* slot = nullptr;
    // The first free slot ends the search. If the slots are all taken, the lowest serial wins: of
    // the serials 12, 9 and 15 the voice with 9 is replaced.
    for (OneShot& s : oneShots_) {
        if (a->GetVoiceState(s.voice) == VoiceState::None) {
            slot = &s;
            break;
        }
        if (!slot || s.voice.serial < slot->voice.serial) slot = &s;
    }
    a->StopVoice(slot->voice);
    // Stored so that later volume and mute changes can work out this voice's gain again.
    slot->volumeScale = volumeScale;
    slot->voice = a->StartVoice(clip, {MainGain() * volumeScale, pitch_, false, 0}, true);
}

int AudioSource::PlayingOneShots() const {
    Audio* a = Device();
    if (!a) return 0;
    int n = 0;
    // Adds 1 for each voice that still exists, paused ones included.
    for (const OneShot& s : oneShots_) n += a->GetVoiceState(s.voice) != VoiceState::None;
    return n;
}

std::vector<unsigned> AudioSource::VoiceSourceNames() const {
    std::vector<unsigned> out;
    Audio* a = Device();
    if (!a) return out;
    if (a->GetVoiceState(main_) != VoiceState::None) out.push_back(a->VoiceSourceName(main_));
    for (const OneShot& s : oneShots_)
        if (a->GetVoiceState(s.voice) != VoiceState::None)
            out.push_back(a->VoiceSourceName(s.voice));
    return out;
}

// [SECTION] lifecycle

void AudioSource::OnEnable() {
    // The clip test keeps a source without a clip from logging Play's error each time it is
    // enabled.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace eng
