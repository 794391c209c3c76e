/*
 * Plays looping music in two track slots, so that an old track can fade out while a new one fades
 * in. current_ names the slot in charge; Play and Stop set fade targets and swap the slots, and
 * Update moves each level towards its target in real time and frees a track that reaches silence.
 * A voice's gain is the player's volume times the track's level.
 */
#include "engine/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

Audio* Device() {
    Audio* a = Audio::TryGet();
    return a && a->IsOpen() ? a : nullptr;
}

}  // namespace

// The clip is taken by value, so passing Current() works even though the slot holding it may be
// dropped on the way.
void MusicPlayer::Play(AudioClipRef clip) {
    if (!IsActiveAndEnabled()) return;
    if (!clip) {
        log::Error(Str("music player of node \"", name(), "\": Play without a clip"));
        return;
    }
    Audio* a = Device();
    auto sounding = [a](const Track& t) {
        return a && a->GetVoiceState(t.voice) != VoiceState::None;
    };
    bool fadeIn = false;
    if (fadeSeconds_ > 0 && sounding(tracks_[current_])) {
        // The playing track fades out in the other slot; a third track still fading there
        // goes at once.
        Drop(tracks_[1 - current_]);
        // With A playing, Play(B) sends A towards 0 and puts B in the other slot. Play(C) before A
        // has faded drops A, fades B out and gives C the slot that A had.
        tracks_[current_].target = 0;
        current_ = 1 - current_;
        fadeIn = true;
    } else {
        Drop(tracks_[current_]);
        if (fadeSeconds_ <= 0) Drop(tracks_[1 - current_]);
        fadeIn = sounding(tracks_[1 - current_]);  // over a track still fading out
    }
    Track& next = tracks_[current_];
    next.clip = std::move(clip);
    next.level = fadeIn ? 0.0f : 1.0f;
    next.target = 1;
    // Without a device the slot still records the clip, so Current() reports it although nothing
    // sounds.
    if (a) next.voice = a->StartVoice(next.clip, {volume_ * next.level, 1, true, 0}, false);
}

void MusicPlayer::Stop() {
    Track& t = tracks_[current_];
    Audio* a = Device();
    // There is nothing to fade in these cases, so the current slot is emptied at once.
    if (fadeSeconds_ <= 0 || !a || a->GetVoiceState(t.voice) == VoiceState::None) {
        Drop(t);
        return;
    }
    // The fading track moves to the other slot so that Current() reads as none at once.
    Drop(tracks_[1 - current_]);
    t.target = 0;
    current_ = 1 - current_;
}

void MusicPlayer::StopImmediately() {
    Drop(tracks_[0]);
    Drop(tracks_[1]);
}

bool MusicPlayer::IsPlaying() const {
    const Track& t = tracks_[current_];
    Audio* a = Device();
    return a && t.target > 0 && a->GetVoiceState(t.voice) != VoiceState::None;
}

std::vector<unsigned> MusicPlayer::VoiceSourceNames() const {
    std::vector<unsigned> out;
    Audio* a = Device();
    for (int i : {current_, 1 - current_})
        if (a && a->GetVoiceState(tracks_[i].voice) != VoiceState::None)
            out.push_back(a->VoiceSourceName(tracks_[i].voice));
    return out;
}

void MusicPlayer::SetVolume(float volume) {
    volume_ = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    if (Audio* a = Device())
        for (Track& t : tracks_) a->SetVoiceGain(t.voice, volume_ * t.level);
}

void MusicPlayer::SetFadeSeconds(float seconds) {
    fadeSeconds_ = std::max(std::isfinite(seconds) ? seconds : 0.0f, 0.0f);
}

void MusicPlayer::Sanitise() {
    SetVolume(volume_);
    SetFadeSeconds(fadeSeconds_);
}

// Resetting the whole slot also clears the clip and both levels, and the empty voice makes Update
// skip it.
void MusicPlayer::Drop(Track& t) {
    if (Audio* a = Device()) a->StopVoice(t.voice);
    t = Track{};
}

void MusicPlayer::Update() {
    Audio* a = Device();
    if (!a) return;
    // Real time: music fades the same in slow motion and on the pause screen.
    float dt = Engine::Get().time.unscaledDeltaTime;
    // A 2 second fade with a 0.1 second frame moves the level by 0.05. With no fade time the step
    // is 1, which finishes a running fade in one frame.
    float step = fadeSeconds_ > 0 ? dt / fadeSeconds_ : 1.0f;
    for (Track& t : tracks_) {
        if (!t.voice || t.level == t.target) continue;
        // min and max stop the level exactly on the target, so the equality test above ends the
        // fade.
        t.level = t.target > t.level ? std::min(t.level + step, t.target)
                                     : std::max(t.level - step, t.target);
        if (t.target == 0 && t.level <= 0)
            Drop(t);
        else
            a->SetVoiceGain(t.voice, volume_ * t.level);
    }
}

void MusicPlayer::OnEnable() {
    if (playOnAwake_ && clip_) Play(clip_);
}

// Fades advance only in Update, which does not run while the component is disabled, so the tracks
// are cut at once.
void MusicPlayer::OnDisable() {
    StopImmediately();
}

void MusicPlayer::OnDestroy() {
    StopImmediately();
}

}  // namespace eng
