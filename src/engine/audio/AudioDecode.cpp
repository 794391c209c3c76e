/*
 * Turns sound files held in memory into interleaved 16-bit samples. DecodeSound looks at the first
 * four bytes and hands the whole buffer to the WAV or the Ogg path. The WAV path walks the chunks
 * itself and converts with ReadSample; the Ogg path lets vorbisfile read the buffer through the
 * MemoryFile callbacks and collects its output block by block. Both report problems through Fail,
 * so a false result comes with an error text and no samples.
 */
#include "engine/audio/AudioDecode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace eng::audio {
namespace {

constexpr int kMaxSampleRate = 384000;
// Vorbis packs silence very tightly: cap what a small file may expand to (20 minutes at 48 kHz).
constexpr size_t kMaxFrames = size_t(48000) * 60 * 20;

uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Returns false so that a decoder can set the error, empty the output and leave in one statement.
bool Fail(std::string& err, std::string message, PcmData& out) {
    err = std::move(message);
    out = PcmData{};
    return false;
}

// Full scale maps symmetrically: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives 16384, because
// lround rounds halves away from zero. Louder values clip instead of wrapping.
int16_t FloatToS16(double v) {
    // Tested first because clamp would let a NaN through and lround has no defined result for one.
    if (!(v == v)) return 0;  // NaN
    v = std::clamp(v, -1.0, 1.0);
    return int16_t(std::lround(v * 32767.0));
}

// One sample of `bytes` bytes at p, in the file's encoding, to signed 16 bits.
int16_t ReadSample(const uint8_t* p, int bytes, bool isFloat) {
    if (isFloat) {
        if (bytes == 4) {
            // The bits are assembled as an integer and then copied, so neither the alignment of p
            // nor the byte order of the host matters.
            uint32_t u = Le32(p);
            float f;
            std::memcpy(&f, &u, 4);
            return FloatToS16(f);
        }
        uint64_t u = uint64_t(Le32(p)) | (uint64_t(Le32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, 8);
        return FloatToS16(d);
    }
    switch (bytes) {
        case 1:
            // Silence is 128, so 128 becomes 0, 0 becomes -32768 and 255 becomes 32512.
            return int16_t((int(p[0]) - 128) * 256);  // 8-bit WAV is unsigned
        case 2:
            return int16_t(Le16(p));
        case 3:
            return int16_t(Le16(p + 1));  // keep the top 16 of 24 bits
        default:
            return int16_t(Le16(p + 2));  // the top 16 of 32 bits
    }
}

}  // namespace

bool DecodeWav(const uint8_t* data, size_t size, PcmData& out, std::string& err) {
    out = PcmData{};
    // The size test comes first so that the comparisons stay inside the buffer.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(err, "not a RIFF WAVE file", out);

    bool haveFormat = false;
    int format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;

    size_t pos = 12;
    // A whole 8-byte chunk header must fit, which also keeps the subtraction for available from
    // wrapping.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        size_t chunkSize = Le32(chunk + 4);
        size_t body = pos + 8;
        size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below take up the first 16 bytes of the chunk, so a shorter or
            // cut-off one is refused.
            if (chunkSize < 16 || chunkSize > available)
                return Fail(err, "damaged format chunk", out);
            const uint8_t* f = data + body;
            format = Le16(f);
            channels = Le16(f + 2);
            rate = Le32(f + 4);
            blockAlign = Le16(f + 12);
            bits = Le16(f + 14);
            if (format == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real tag opens the sub-format
                if (chunkSize < 40) return Fail(err, "damaged extensible format chunk", out);
                format = Le16(f + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = data + body;
            // Writers that stream leave the size unset or too large: take what is there.
            sampleBytes = std::min(chunkSize, available);
            // The walk ends at the first data chunk, so the format chunk has to come before it.
            break;
        }
        // Stopping here keeps pos from running past the buffer on an oversized chunk; after this
        // test body + chunkSize is at most size.
        if (chunkSize > available) break;
        // A chunk with 5 bytes of body starting at 44 puts the next header at 50, not 49.
        pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }

    if (!haveFormat) return Fail(err, "no format chunk", out);
    if (!samples) return Fail(err, "no data chunk", out);
    bool isFloat = format == 3;
    if (format != 1 && !isFloat)
        return Fail(err, Str("unsupported encoding ", format, " (only PCM and float)"), out);
    if (channels < 1 || channels > 2)
        return Fail(err, Str("unsupported channel count ", channels, " (mono or stereo)"), out);
    // Compared as unsigned, before the conversion to int, so a huge rate cannot turn negative and
    // slip by.
    if (rate < 1 || rate > uint32_t(kMaxSampleRate))
        return Fail(err, Str("unsupported sample rate ", rate), out);
    bool bitsOk = isFloat ? (bits == 32 || bits == 64)
                          : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk) return Fail(err, Str("unsupported sample size of ", bits, " bits"), out);
    int bytes = bits / 8;
    // For 16-bit stereo this must be 2 * 2 = 4. Since bytes and channels are at least 1 here, it
    // also rules out a zero divisor below.
    if (blockAlign != bytes * channels)
        return Fail(err, Str("block size ", blockAlign, " does not match the format"), out);

    // Whole frames only: 10 bytes at 4 bytes a frame give 2 frames, and the last 2 bytes are
    // ignored.
    size_t frames = sampleBytes / size_t(blockAlign);
    if (frames == 0) return Fail(err, "no samples", out);
    out.channels = channels;
    out.sampleRate = int(rate);
    out.samples.resize(frames * size_t(channels));
    for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = ReadSample(samples + i * size_t(bytes), bytes, isFloat);
    return true;
}

namespace {

// A read cursor over the caller's bytes, which it does not own. pos stays at or below size:
// MemRead advances only over what is left, and MemSeek refuses targets outside the buffer.
struct MemoryFile {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// Follows fread: it copies whole items and returns their number, 0 at the end. With 10 bytes left,
// 3 items of 4 bytes yield 2 items, and pos moves by 8.
size_t MemRead(void* dst, size_t size, size_t count, void* src) {
    auto* m = static_cast<MemoryFile*>(src);
    if (size == 0) return 0;
    size_t n = std::min(count, (m->size - m->pos) / size);
    std::memcpy(dst, m->data + m->pos, n * size);
    m->pos += n * size;
    return n;
}

// Follows fseek: 0 on success, -1 for a target outside the buffer, in which case the position
// stays as it was. Seeking exactly to the end is allowed.
int MemSeek(void* src, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryFile*>(src);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(m->pos)
                                            : ogg_int64_t(m->size);
    ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(m->size)) return -1;
    m->pos = size_t(to);
    return 0;
}

long MemTell(void* src) {
    return long(static_cast<MemoryFile*>(src)->pos);
}

}  // namespace

bool DecodeOgg(const uint8_t* data, size_t size, PcmData& out, std::string& err) {
    out = PcmData{};
    MemoryFile file{data, size, 0};
    // There is no close callback because the bytes belong to the caller. vorbisfile keeps the
    // pointer to file, so file must live until ov_clear.
    ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0)
        return Fail(err, "not an Ogg Vorbis stream", out);

    const vorbis_info* info = ov_info(&vf, -1);
    std::string problem;
    if (!info)
        problem = "no stream information";
    else if (info->channels < 1 || info->channels > 2)
        problem = Str("unsupported channel count ", info->channels, " (mono or stereo)");
    else if (info->rate < 1 || info->rate > kMaxSampleRate)
        problem = Str("unsupported sample rate ", info->rate);
    // Without a problem Fail is not called and ok is true; otherwise Fail stores the text and
    // makes ok false.
    bool ok = problem.empty() || Fail(err, problem, out);
    if (ok) {
        out.channels = info->channels;
        out.sampleRate = int(info->rate);
        // The total is only a hint for reserving memory. It can be negative on error, so the real
        // length limit is enforced in the loop.
        ogg_int64_t total = ov_pcm_total(&vf, -1);
        if (total > 0 && size_t(total) <= kMaxFrames)
            out.samples.reserve(size_t(total) * size_t(out.channels));
        char buffer[16384];
        int section = 0;
        for (;;) {
            // Asks for signed 16-bit samples. The result is a byte count that may be less than the
            // buffer holds, 0 at the end and negative on error.
            long got = ov_read(&vf, buffer, sizeof buffer, 0 /*little endian*/, 2, 1, &section);
            if (got == 0) break;
            if (got == OV_HOLE) continue;  // a gap in the stream: keep going after it
            if (got < 0) {
                ok = Fail(err, Str("damaged Vorbis data (", got, ")"), out);
                break;
            }
            // A chained file can change format from one section to the next, but PcmData has a
            // single channel count and rate for the whole clip.
            const vorbis_info* now = ov_info(&vf, section);
            if (!now || now->channels != out.channels || now->rate != out.sampleRate) {
                ok = Fail(err, "chained streams change format", out);
                break;
            }
            // n counts samples over both channels: 4096 bytes of stereo are 2048 samples, or 1024
            // frames.
            size_t n = size_t(got) / 2;
            size_t at = out.samples.size();
            // Checked before the resize, so the output does not grow past the limit.
            if ((at + n) / size_t(out.channels) > kMaxFrames) {
                ok = Fail(err, "longer than 20 minutes", out);
                break;
            }
            out.samples.resize(at + n);
            for (size_t i = 0; i < n; ++i)
                out.samples[at + i] = int16_t(Le16(reinterpret_cast<uint8_t*>(buffer) + 2 * i));
        }
        // A stream cut mid-frame ends on a partial frame: drop it.
        out.samples.resize(out.Frames() * size_t(std::max(out.channels, 1)));
        // Tested only while ok holds, so that an earlier error text is not overwritten.
        if (ok && out.samples.empty()) ok = Fail(err, "no samples", out);
    }
    // Reached on success and on failure alike once the stream has opened, which is why the loop
    // breaks out instead of returning.
    ov_clear(&vf);
    return ok;
}

// The size tests guard the four-byte comparisons; anything shorter falls through to the unknown
// format error.
bool DecodeSound(const uint8_t* data, size_t size, PcmData& out, std::string& err) {
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(data, size, out, err);
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeOgg(data, size, out, err);
    out = PcmData{};
    err = "unknown sound format (expected WAV or Ogg Vorbis)";
    return false;
}

}  // namespace eng::audio
