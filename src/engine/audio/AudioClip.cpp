/*
 * Finds sound files by resource path and holds their decoded samples until the device has them.
 * Find resolves a path to a file and shares one clip per file; nothing is decoded until a property
 * or the samples are needed, when EnsureDecoded reads the file. After an upload ReleaseSamples
 * drops the samples of file clips, while the channel count, rate and length stay known, and a
 * later session decodes again. Clips from FromPcm have no file and therefore keep their samples.
 */
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDecode.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
namespace {

std::map<std::string, AudioClipRef>& Cache() {
    static std::map<std::string, AudioClipRef> cache;  // by file, so a new asset root misses
    return cache;
}

// Maps an asset root and resource path to the file found; an empty string records that there was
// none.
std::map<std::pair<std::string, std::string>, std::string>& Resolved() {
    static std::map<std::pair<std::string, std::string>, std::string> resolved;
    return resolved;
}

bool EndsWith(const std::string& s, const char* suffix) {
    std::string_view x(suffix);
    // The size test comes first, as the subtraction would wrap around for a string shorter than
    // the suffix.
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

// A path that names its extension is looked up as given. Otherwise .wav is tried before .ogg, so
// "audio/sfx/ui_click" gives ui_click.wav if both exist.
std::string ResolveFile(const std::string& resourcePath) {
    if (EndsWith(resourcePath, ".wav") || EndsWith(resourcePath, ".ogg"))
        return resources::FindFile(resourcePath);
    for (const char* ext : {".wav", ".ogg"}) {
        std::string f = resources::FindFile(resourcePath + ext);
        if (!f.empty()) return f;
    }
    return {};
}

}  // namespace

AudioClipRef AudioClip::Find(const std::string& resourcePath) {
    // Every part of a character names the same few sounds: resolve each path once (by asset
    // root, so a new root looks again).
    auto& resolved = Resolved();
    auto key = std::make_pair(resources::AssetRoot(), resourcePath);
    auto it = resolved.find(key);
    // Misses are stored too, so a file added later is not seen under this root until ClearCache.
    if (it == resolved.end()) it = resolved.emplace(key, ResolveFile(resourcePath)).first;
    const std::string& file = it->second;
    if (file.empty()) return nullptr;
    // Keyed by file, so "ui_click" and "ui_click.wav" can share one clip, named after whichever
    // path was asked for first.
    AudioClipRef& slot = Cache()[file];
    if (!slot) slot = std::make_shared<const AudioClip>(resourcePath, file);
    return slot;
}

AudioClipRef AudioClip::Load(const std::string& resourcePath) {
    AudioClipRef clip = Find(resourcePath);
    if (!clip) log::Error(Str("audio clip not found: ", resourcePath));
    return clip;
}

AudioClipRef AudioClip::FromPcm(std::string name, std::vector<int16_t> samples, int channels,
                                int sampleRate) {
    // The channel range is tested before the modulo, which would otherwise divide by zero. Seven
    // samples in stereo are refused, as they end in half a frame.
    if (channels < 1 || channels > 2 || sampleRate <= 0 || samples.empty() ||
        samples.size() % size_t(channels) != 0) {
        log::Error(Str("audio clip ", name, ": bad sound data (", samples.size(), " samples, ",
                       channels, " channels, ", sampleRate, " Hz)"));
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::move(name), std::string());
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    // A frame is one sample per channel: 88200 stereo samples are 44100 frames.
    clip->frames_ = int64_t(samples.size() / size_t(channels));
    clip->samples_ = std::move(samples);
    clip->decoded_ = true;
    return clip;
}

void AudioClip::ClearCache() {
    // The cache gives up only its own references. A clip still in use lives on, and the next Find
    // of its file makes a second object.
    Cache().clear();
    Resolved().clear();
}

AudioClip::AudioClip(std::string name, std::string file)
    : name_(std::move(name)), file_(std::move(file)) {}

AudioClip::~AudioClip() {
    if (buffer_) Audio::ReleaseBuffer(buffer_, bufferSession_);
}

bool AudioClip::EnsureDecoded() const {
    // A failure is final for this clip, so a broken file is read and logged once, however often it
    // is asked for.
    if (failed_) return false;
    if (!samples_.empty()) return true;
    if (file_.empty()) return decoded_;  // made in memory: the samples were given

    std::ifstream in(file_, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::string err = in.bad() ? "cannot read the file" : "";
    audio::PcmData pcm;
    if (err.empty() && !audio::DecodeSound(bytes.data(), bytes.size(), pcm, err)) pcm = {};
    if (!err.empty()) {
        failed_ = true;
        log::Error(Str("audio clip ", name_, " (", file_, "): ", err));
        return false;
    }
    channels_ = pcm.channels;
    sampleRate_ = pcm.sampleRate;
    frames_ = int64_t(pcm.Frames());
    samples_ = std::move(pcm.samples);
    decoded_ = true;
    return true;
}

void AudioClip::ReleaseSamples() const {
    // Swapping with an empty vector gives the memory back, which clear() need not do. In-memory
    // clips are left out because they could not be decoded again.
    if (!file_.empty()) std::vector<int16_t>().swap(samples_);
}

bool AudioClip::IsValid() const {
    // Once decoded, the answer comes from the flags, so asking for the length after ReleaseSamples
    // does not read the file again.
    return decoded_ ? !failed_ : EnsureDecoded();
}

int AudioClip::Channels() const {
    return IsValid() ? channels_ : 0;
}

int AudioClip::SampleRate() const {
    return IsValid() ? sampleRate_ : 0;
}

int64_t AudioClip::Frames() const {
    return IsValid() ? frames_ : 0;
}

float AudioClip::Length() const {
    // Divided in double and then narrowed: 66150 frames at 44100 Hz give 1.5 s.
    return IsValid() && sampleRate_ > 0 ? float(double(frames_) / sampleRate_) : 0.0f;
}

bool FieldCodec<AudioClipRef>::Read(const Json& j, AudioClipRef& out, LoadContext&,
                                    std::string& err) {
    out = nullptr;
    // Null and an empty string both mean no sound, which is a valid value and leaves the reference
    // empty.
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return true;
    if (!j.is_string()) {
        err = "expected a sound's resource path (\"audio/sfx/ui_click\") or null";
        return false;
    }
    const std::string& path = j.get_ref<const std::string&>();
    // Find is used, not Load, so a missing sound is reported through err and not logged here as
    // well. The file is not decoded yet, so a damaged one shows up only at first use.
    out = AudioClip::Find(path);
    if (!out) {
        err = Str("audio clip not found: ", path);
        return false;
    }
    return true;
}

}  // namespace eng
