// Registers the audio module's components (AudioSource, MusicPlayer) with the component
// registry, so templates can carry them and message buttons can call their operations.
#pragma once

namespace eng {

void RegisterAudioComponents();

}  // namespace eng
