// RandomAudio: plays one random clip of a list through the audio source on its node, over
// whatever that source is already playing. Body parts, the character and vehicle parts use it
// for hit, bone-break, "ouch" and crash sounds.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RandomAudio : public eng::Component {
  public:
    /// The component's own clips.
    std::vector<eng::AudioClipRef> _AudioClip;
    /// The source it plays through, found on first use.
    eng::Ref<eng::AudioSource> _audio;

    /// The audio source on this node (looked up once).
    eng::AudioSource* _AudioSorce();
    /// One uniformly chosen clip of `audio` at `volumeScale` (above 1 amplifies), unless the
    /// profile's sound is off. An empty list plays nothing.
    void Play(const std::vector<eng::AudioClipRef>& audio, float volumeScale);
};
