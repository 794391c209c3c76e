/*
 * Draws a clip index and plays that clip as a one-shot through a source that is looked up again
 * whenever the stored reference is empty.
 */
#include "ragdoll/RandomAudio.h"

#include "engine/core/Engine.h"
#include "ragdoll/RunFlags.h"

eng::AudioSource* RandomAudio::_AudioSorce() {
    if (!_audio) _audio = GetComponent<eng::AudioSource>();
    return _audio.get();
}

void RandomAudio::Play(const std::vector<eng::AudioClipRef>& audio, float volumeScale) {
    if (!runflags::SoundOn()) return;
    if (audio.empty()) return;
    // Drawn after the early returns, so a muted or empty play uses up no random number.
    int index = eng::Engine::Get().random.Range(0, int(audio.size()));
    if (eng::AudioSource* source = _AudioSorce())
        source->PlayOneShot(audio[size_t(index)], volumeScale);
}
