// Clips: WAV decoding of every encoding we accept, refusal of damaged files, the shipped WAV and
// Ogg assets through resource paths, the cache, and clips named in templates.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDecode.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

using namespace eng;
using audiotest::LogCatcher;

namespace {

// Appends the low 16 bits with the low byte first, the order WAV files use. Higher bits are
// dropped, so 0x12345678 adds 78 56.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Writes the low half before the high half, which together with Put16 gives a little-endian 32-bit
// value.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters without the terminator, so `tag` must have at least four, which
// is why "fmt " carries its trailing space.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// Recipe for one test file. The defaults describe a valid mono 16-bit PCM file, so a case names
// only the fields in which it differs.
struct WavSpec {
    int format = 1;  // 1 PCM, 3 float, 0xFFFE extensible (sub-format `subFormat`)
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    int blockAlign = -1;  // -1 = channels x bits / 8
    int subFormat = 1;
    bool listChunkFirst = false;  // an odd-sized chunk before "fmt " exercises the padding
    bool withFormat = true;
    bool withData = true;
    int dataSizeExtra = 0;  // declared data size beyond the bytes present
};

// Builds a WAV image in memory from the recipe and the raw sample bytes. Nothing is checked here:
// contradictory fields are written as given, which is how the refusal cases get their files.
std::vector<uint8_t> MakeWav(const WavSpec& w, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // patched below
    PutTag(b, "WAVE");
    if (w.listChunkFirst) {
        PutTag(b, "LIST");
        // The declared size leaves out the pad byte. A reader that advances by 3 instead of 4
        // lands on the pad and misses the "fmt " tag.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes + pad
    }
    if (w.withFormat) {
        bool ext = w.format == 0xFFFE;
        PutTag(b, "fmt ");
        // The extensible form adds 24 bytes to the basic 16: a 2-byte extension size, then the 22
        // bytes it announces (2 + 4 + 2 + 14).
        Put32(b, ext ? 40 : 16);
        Put16(b, w.format);
        Put16(b, w.channels);
        Put32(b, w.rate);
        // Zero counts as an explicit value, so only a negative blockAlign is derived: stereo
        // 16-bit gives 2 x 16 / 8 = 4.
        int align = w.blockAlign >= 0 ? w.blockAlign : w.channels * w.bits / 8;
        Put32(b, w.rate * align);
        Put16(b, align);
        Put16(b, w.bits);
        if (ext) {
            Put16(b, 22);
            Put16(b, w.bits);
            Put32(b, 0);
            Put16(b, w.subFormat);
            b.insert(b.end(), 14, 0);  // rest of the sub-format GUID
        }
    }
    if (w.withData) {
        PutTag(b, "data");
        // Only the declared size grows with dataSizeExtra. Two bytes with an extra of 100 declare
        // 102 while two follow.
        Put32(b, uint32_t(data.size() + w.dataSizeExtra));
        b.insert(b.end(), data.begin(), data.end());
    }
    // The RIFF size leaves out its own tag and size field. A default file with one sample is 12 +
    // 24 + 8 + 2 = 46 bytes, so 38 is stored. The copy uses the host's byte order, which matches
    // Put32 on a little-endian machine.
    uint32_t riff = uint32_t(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

// Takes each float's bit pattern through memcpy, which avoids an aliasing cast, and stores it as
// little-endian sample bytes.
std::vector<uint8_t> Floats(std::initializer_list<float> v) {
    std::vector<uint8_t> b;
    for (float f : v) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Put32(b, u);
    }
    return b;
}

TEST(WavDecode, EncodingsBecomeSigned16Bit) {
    struct Case {
        const char* what;
        WavSpec spec;
        std::vector<uint8_t> data;
        std::vector<int16_t> expected;
        int channels;
    } cases[] = {
        {"8-bit unsigned", {.bits = 8}, {0, 128, 255}, {-32768, 0, 32512}, 1},
        {"16-bit stereo",
         {.channels = 2},
         {0xE8, 0x03, 0x18, 0xFC, 0xFF, 0x7F, 0x00, 0x80},
         {1000, -1000, 32767, -32768},
         2},
        {"24-bit keeps the top bits", {.bits = 24}, {0x56, 0x34, 0x12}, {0x1234}, 1},
        {"32-bit integer", {.bits = 32}, {0x00, 0x00, 0xFF, 0x7F}, {32767}, 1},
        {"32-bit float, clamped",
         {.format = 3, .bits = 32},
         Floats({0.5f, -1.0f, 2.0f}),
         {16384, -32767, 32767},
         1},
        {"extensible 16-bit", {.format = 0xFFFE}, {0x34, 0x12}, {0x1234}, 1},
        {"chunk before the format", {.listChunkFirst = true}, {0x01, 0x00}, {1}, 1},
        {"data cut short of its declared size", {.dataSizeExtra = 100}, {0x02, 0x00}, {2}, 1},
        {"a trailing partial frame is dropped", {.channels = 2}, {1, 0, 2, 0, 3}, {1, 2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> wav = MakeWav(c.spec, c.data);
        audio::PcmData pcm;
        std::string err;
        ASSERT_TRUE(audio::DecodeWav(wav.data(), wav.size(), pcm, err)) << err;
        EXPECT_EQ(pcm.samples, c.expected);
        EXPECT_EQ(pcm.channels, c.channels);
        // None of the cases changes the rate, so the recipe's default must come back.
        EXPECT_EQ(pcm.sampleRate, 22050);
    }
}

// Several cases set blockAlign by hand to keep the rest of the header plausible: three channels
// with 6-byte frames can only be refused for the channel count, and 12-bit samples get the 2-byte
// container that 12 / 8 would round down to 1.
TEST(WavDecode, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
    std::vector<uint8_t> one = {0x01, 0x00};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"header only", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"no format chunk", MakeWav({.withFormat = false}, one)},
        {"no data chunk", MakeWav({.withData = false}, one)},
        {"three channels", MakeWav({.channels = 3, .blockAlign = 6}, {1, 0, 2, 0, 3, 0})},
        {"no channels", MakeWav({.channels = 0, .blockAlign = 2}, one)},
        {"12-bit samples", MakeWav({.bits = 12, .blockAlign = 2}, one)},
        {"compressed (ADPCM)", MakeWav({.format = 2}, one)},
        {"extensible ADPCM", MakeWav({.format = 0xFFFE, .subFormat = 2}, one)},
        {"block size mismatch", MakeWav({.blockAlign = 4}, {1, 0, 2, 0})},
        {"zero sample rate", MakeWav({.rate = 0}, one)},
        {"no whole frame", MakeWav({}, {0x01})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio::PcmData pcm;
        std::string err;
        EXPECT_FALSE(audio::DecodeSound(c.bytes.data(), c.bytes.size(), pcm, err));
        EXPECT_FALSE(err.empty());
        // A refusal must leave no samples behind in the output.
        EXPECT_TRUE(pcm.samples.empty());
    }
    // A format chunk that claims more bytes than the file has.
    std::vector<uint8_t> cut = MakeWav({}, one);
    // The format chunk's body spans bytes 20 to 36, so 30 bytes leave 10 of the 16 it declares.
    cut.resize(30);
    audio::PcmData pcm;
    std::string err;
    EXPECT_FALSE(audio::DecodeWav(cut.data(), cut.size(), pcm, err));
}

TEST(OggDecode, RefusesGarbageAndSurvivesATruncatedStream) {
    std::ifstream in(resources::AssetRoot() + "/audio/music/music_menu_bounce.ogg",
                     std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // Also stops the test when the file could not be opened, before the iterator arithmetic below
    // needs its bytes.
    ASSERT_GT(bytes.size(), 100000u);

    // Keeping the real capture pattern gets the data past a check of the first four bytes, so the
    // refusal has to come from the stream's contents.
    std::vector<uint8_t> garbage(bytes.begin(), bytes.begin() + 4);  // "OggS"
    garbage.insert(garbage.end(), 5000, 0x5A);
    audio::PcmData pcm;
    std::string err;
    EXPECT_FALSE(audio::DecodeSound(garbage.data(), garbage.size(), pcm, err));
    EXPECT_FALSE(err.empty());

    audio::PcmData full, part;
    ASSERT_TRUE(audio::DecodeOgg(bytes.data(), bytes.size(), full, err)) << err;
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 3);
    // Either outcome is accepted: the frames before the cut, or a refusal with a reason. A third
    // of the bytes need not hold exactly a third of the frames, hence the loose bound of half.
    if (audio::DecodeOgg(cut.data(), cut.size(), part, err)) {
        EXPECT_GT(part.Frames(), 0u);
        EXPECT_LT(part.Frames(), full.Frames() / 2);
        // The track is stereo, so an even count means no frame was split.
        EXPECT_EQ(part.samples.size() % 2, 0u);
    } else {
        EXPECT_FALSE(err.empty());
    }
}

TEST(AudioClipLoad, ShippedWavAndOggByResourcePathAndCached) {
    AudioClipRef click = AudioClip::Load("audio/sfx/ui_click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->Channels(), 1);
    EXPECT_EQ(click->SampleRate(), 22050);
    EXPECT_GT(click->Length(), 0.01f);
    EXPECT_LT(click->Length(), 0.5f);
    EXPECT_EQ(AudioClip::Load("audio/sfx/ui_click"), click);
    EXPECT_EQ(AudioClip::Load("audio/sfx/ui_click.wav"), click);  // same file, same clip

    AudioClipRef music = AudioClip::Load("audio/music/music_menu_bounce");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->IsValid());
    EXPECT_EQ(music->Channels(), 2);
    EXPECT_EQ(music->SampleRate(), 44100);
    EXPECT_NEAR(music->Length(), 32.0f, 0.5f);

    // Created after the successful loads, so it counts just the two failures below, one error line
    // for each.
    LogCatcher log;
    EXPECT_FALSE(AudioClip::Load("audio/sfx/no_such_sound"));
    EXPECT_FALSE(AudioClip::Load("../outside"));
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("audio/sfx/no_such_sound"), std::string::npos);
}

TEST(AudioClipLoad, AFileThatDoesNotDecodeIsLoggedOnceAndInvalid) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("wd_audio_assets_" + std::to_string(getpid()));
    fs::create_directories(root / "audio");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // clip is loaded.
    std::ofstream(root / "audio" / "broken.wav") << "this is not a sound";
    std::string savedRoot = resources::AssetRoot();
    resources::SetAssetRoot(root.string());

    LogCatcher log;
    AudioClipRef clip = AudioClip::Load("audio/broken");
    ASSERT_TRUE(clip);  // the file exists: the reference is fine, the content is not
    EXPECT_FALSE(clip->IsValid());
    EXPECT_FALSE(clip->EnsureDecoded());
    EXPECT_EQ(clip->Length(), 0.0f);
    // Three calls above needed the content, yet one line is logged: the failed decode is
    // remembered and not tried again.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("audio/broken"), std::string::npos);

    // The asset root is shared state, and later tests in this process load shipped sounds through
    // it.
    resources::SetAssetRoot(savedRoot);
    fs::remove_all(root);
}

// The three refusals are samples that do not divide into stereo frames, no samples, and a zero
// rate. Four samples in two channels make 2 frames, which at 8000 Hz last 0.00025 s.
TEST(AudioClipLoad, RejectsBadMemoryClips) {
    LogCatcher log;
    EXPECT_FALSE(AudioClip::FromPcm("odd", {1, 2, 3}, 2, 22050));
    EXPECT_FALSE(AudioClip::FromPcm("none", {}, 1, 22050));
    EXPECT_FALSE(AudioClip::FromPcm("rate", {1}, 1, 0));
    EXPECT_EQ(log.errors.size(), 3u);
    AudioClipRef ok = AudioClip::FromPcm("ok", {1, 2, 3, 4}, 2, 8000);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->Frames(), 2);
    EXPECT_FLOAT_EQ(ok->Length(), 2.0f / 8000);
}

// A component made for this test, with one field for each shape a template can use: a list of
// clips and a single clip.
struct Jukebox : Component {
    std::vector<AudioClipRef> _Clips;
    AudioClipRef _Single;
};

TEST(AudioClipField, TemplatesNameClipsAndListsOfClipsByPath) {
    Engine engine;
    // Registration has to come before BuildTemplate, which finds the type and its fields by these
    // names.
    Register<Jukebox>("Jukebox")
        .Field("_Clips", &Jukebox::_Clips)
        .Field("_Single", &Jukebox::_Single);
    Json tree = Json::parse(R"({"name": "Box", "components": [{"type": "Jukebox",
        "_Clips": ["audio/sfx/wood_hit_1", "audio/sfx/wood_hit_2", "audio/music/music_menu_launch"],
        "_Single": null}]})");
    Node* original = resources::BuildTemplate(tree, "test/Box");
    ASSERT_TRUE(original);
    // Checking the copy rather than the original shows that clip references survive instantiation.
    Node* copy = engine.Instantiate(original);
    const Jukebox* box = copy->GetComponent<Jukebox>();
    ASSERT_EQ(box->_Clips.size(), 3u);
    EXPECT_EQ(box->_Clips[1], AudioClip::Load("audio/sfx/wood_hit_2"));
    EXPECT_EQ(box->_Clips[2]->Name(), "audio/music/music_menu_launch");
    EXPECT_FALSE(box->_Single);

    LogCatcher log;
    Json bad = Json::parse(R"({"name": "Bad", "components": [
        {"type": "Jukebox", "_Single": "audio/sfx/no_such_sound"},
        {"type": "AudioSource", "clip": 12}]})");
    // Makes the AudioSource type known, so the second error concerns its clip value, a number
    // where a path belongs.
    RegisterAudioComponents();
    Node* badOriginal = resources::BuildTemplate(bad, "test/Bad");
    // A bad clip value costs only that field: the template is still built, and the errors name the
    // template, the field and the path.
    ASSERT_TRUE(badOriginal);
    EXPECT_FALSE(badOriginal->GetComponent<Jukebox>()->_Single);
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("test/Bad"), std::string::npos);
    EXPECT_NE(log.errors[0].find("Jukebox._Single"), std::string::npos);
    EXPECT_NE(log.errors[0].find("audio/sfx/no_such_sound"), std::string::npos);
    EXPECT_NE(log.errors[1].find("AudioSource.clip"), std::string::npos);
}

}  // namespace
