// Decoders that turn sound files (RIFF WAV, Ogg Vorbis) into interleaved 16-bit PCM. The bytes
// come from asset files, so every size and offset is checked before it is trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::audio {

/// Decoded sound: interleaved signed 16-bit samples (left, right, left, ... for stereo).
struct PcmData {
    std::vector<int16_t> samples;
    int channels = 0;    ///< 1 or 2
    int sampleRate = 0;  ///< frames per second, e.g. 22050 or 44100
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

/// RIFF WAVE: integer PCM of 8, 16, 24 or 32 bits, 32- or 64-bit float, plain or extensible
/// headers, mono or stereo. On failure `err` says why and `out` is left empty.
bool DecodeWav(const uint8_t* data, size_t size, PcmData& out, std::string& err);
/// Ogg Vorbis, mono or stereo, held in memory.
bool DecodeOgg(const uint8_t* data, size_t size, PcmData& out, std::string& err);
/// Picks the decoder by the file's magic bytes ("RIFF" or "OggS"), whatever its extension.
bool DecodeSound(const uint8_t* data, size_t size, PcmData& out, std::string& err);

}  // namespace eng::audio
