/*
 * Maps template keys and operation names to members of the two audio components; the fields are
 * private, reachable because each class declares the function below a friend, and Sanitise runs as
 * the after-load hook to bring loaded values back into range.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/Registry.h"

namespace eng {

void RegisterAudioComponents() {
    Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("mute", &AudioSource::mute_)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .AfterLoad([](AudioSource& s) { s.Sanitise(); });
    // MusicPlayer::Play has two overloads, so the cast picks the one without arguments, which
    // plays the clip field.
    Register<MusicPlayer>("MusicPlayer")
        .Field("clip", &MusicPlayer::clip_)
        .Field("volume", &MusicPlayer::volume_)
        .Field("fadeSeconds", &MusicPlayer::fadeSeconds_)
        .Field("playOnAwake", &MusicPlayer::playOnAwake_)
        .Method("Play", static_cast<void (MusicPlayer::*)()>(&MusicPlayer::Play))
        .Method("Stop", &MusicPlayer::Stop)
        .AfterLoad([](MusicPlayer& m) { m.Sanitise(); });
}

}  // namespace eng
