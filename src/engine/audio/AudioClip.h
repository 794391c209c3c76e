// Sound clips: decoded 16-bit PCM loaded by resource path ("audio/sfx/ui_click" is
// assets/audio/sfx/ui_click.wav or .ogg), cached and shared. Templates name clips by resource
// path; a clip decodes on first use and is uploaded to the sound device when it first plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace eng {

class AudioClip;
/// The handle that components hold: shared, immutable, null for "no clip".
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    /// The clip of a resource path (tries the path as given, then .wav, then .ogg), cached by
    /// file. Null, with a logged error, when no such file exists. The file decodes on first use.
    static AudioClipRef Load(const std::string& resourcePath);
    /// As Load, without the log line (callers that report the failure themselves).
    static AudioClipRef Find(const std::string& resourcePath);
    /// A clip made in memory (generated tones, tests): interleaved samples, 1 or 2 channels.
    static AudioClipRef FromPcm(std::string name, std::vector<int16_t> samples, int channels,
                                int sampleRate);
    /// Forgets cached clips (ones still held elsewhere live on).
    static void ClearCache();

    AudioClip(std::string name, std::string file);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Resource path the clip was loaded by (or the name given to FromPcm).
    const std::string& Name() const { return name_; }
    /// False when the file could not be decoded (logged once); such a clip plays nothing.
    bool IsValid() const;
    int Channels() const;
    /// Frames per second of the clip itself (the device resamples).
    int SampleRate() const;
    int64_t Frames() const;
    /// Length in seconds at pitch 1.
    float Length() const;

    /// Decodes the file now if it has not been; false (logged once) when it cannot be.
    bool EnsureDecoded() const;
    /// The decoded interleaved samples (empty before decoding and once the device has them).
    const std::vector<int16_t>& Samples() const { return samples_; }

  private:
    friend class Audio;
    /// Drops the decoded samples once the device holds a copy (file clips decode again if a
    /// later device needs them; clips made in memory keep theirs).
    void ReleaseSamples() const;

    std::string name_;
    std::string file_;  ///< empty for clips made in memory
    mutable std::vector<int16_t> samples_;
    mutable int channels_ = 0;
    mutable int sampleRate_ = 0;
    mutable int64_t frames_ = 0;
    mutable bool decoded_ = false;
    mutable bool failed_ = false;
    mutable unsigned buffer_ = 0;         ///< device buffer, valid in bufferSession_ only
    mutable uint64_t bufferSession_ = 0;  ///< the Audio::Open session that made buffer_
};

/// Clip fields in templates: a resource path ("audio/sfx/ui_click") or null. A path with no file
/// is reported with the template, node and field, and leaves the field empty.
template <>
struct FieldCodec<AudioClipRef> {
    static bool Read(const Json& j, AudioClipRef& out, LoadContext& ctx, std::string& err);
    static void Copy(const AudioClipRef& s, AudioClipRef& d, CloneContext&) { d = s; }
};

}  // namespace eng
