// AudioSource and MusicPlayer on real OpenAL devices: the null output for settings that must
// reach OpenAL, the loopback device (mixed only on request) wherever playback has to advance.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

using namespace eng;
using audiotest::AudioFixture;
using audiotest::LogCatcher;
using audiotest::Tone;

namespace {

// Checks AudioSource and MusicPlayer from two sides: by reading gain, pitch, looping and state
// back from the OpenAL source behind a voice, and by measuring the samples a loopback device
// mixes. VoiceSourceNames links the two layers, since it gives the OpenAL names that the query
// helpers take. On the loopback device playback moves only through RenderLeft, while fades and
// deferred destruction move only through engine.StepFrame, so each test drives the clock it needs.
// The last test runs the same calls with no device open and expects silence without errors.
float SourceF(unsigned source, ALenum param) {
    // A failed OpenAL query leaves its output untouched, so the -1 survives and cannot match an
    // expected gain, pitch or state.
    ALfloat v = -1;
    alGetSourcef(source, param, &v);
    return v;
}
ALint SourceI(unsigned source, ALenum param) {
    ALint v = -1;
    alGetSourcei(source, param, &v);
    return v;
}

/// Peak of the second half (OpenAL ramps gain changes in over the first part of a mix).
float Peak(const std::vector<float>& s) {
    // Gains set just before a render are still ramping at its start, so only the settled half
    // counts. Of 8192 frames, the last 4096 are scanned.
    size_t skip = s.size() / 2;
    float p = 0;
    for (size_t i = skip; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

/// Cycles per second of a rendered tone, from its upward zero crossings.
double Frequency(const std::vector<float>& s, int rate = 44100) {
    int up = 0;
    // Each comparison adds 0 or 1. One second of a 440 Hz tone gives about 440 crossings. A cycle
    // cut by the edge of the buffer can be missed, which is why callers compare with a tolerance.
    for (size_t i = 1; i < s.size(); ++i) up += s[i - 1] < 0 && s[i] >= 0;
    return up / (double(s.size()) / rate);
}

class NullOutput : public AudioFixture {
  protected:
    void SetUp() override { ASSERT_TRUE(audio.Open(audiotest::Def(AudioBackend::Null))); }
};

class Loopback : public AudioFixture {
  protected:
    void SetUp() override { OpenLoopback(); }
    // The node belongs to the fixture's engine, and the returned pointer is only borrowed from it.
    AudioSource* MakeSource(const char* name = "src") {
        return engine.CreateNode(name)->AddComponent<AudioSource>();
    }
};

// [SECTION] null output

TEST_F(NullOutput, SettingsReachTheOpenAlSourceWhilePlaying) {
    AudioSource* src = engine.CreateNode("engine")->AddComponent<AudioSource>();
    src->SetClip(Tone(220));
    src->SetLoop(true);
    src->SetVolume(0.8f);
    src->SetPitch(1.25f);
    src->Play();
    ASSERT_TRUE(src->IsPlaying());
    std::vector<unsigned> names = src->VoiceSourceNames();
    ASSERT_EQ(names.size(), 1u);
    // The name is read once and used for the rest of the test, so every later change has to reach
    // this same voice and not a restarted one.
    unsigned al = names[0];
    EXPECT_EQ(SourceI(al, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_FLOAT_EQ(SourceF(al, AL_GAIN), 0.8f);
    EXPECT_FLOAT_EQ(SourceF(al, AL_PITCH), 1.25f);
    EXPECT_EQ(SourceI(al, AL_LOOPING), AL_TRUE);

    // Rows run in order on one source and build on each other, so gain and pitch are the full
    // state expected after the row. The "quieter" row still expects the pitch of 2 set before it,
    // and "unmuted" expects 0.3 back, which shows that muting keeps the stored volume.
    struct Change {
        const char* what;
        void (*apply)(AudioSource&);
        float gain, pitch;
    } changes[] = {
        {"pitch up an octave", [](AudioSource& s) { s.SetPitch(2.0f); }, 0.8f, 2.0f},
        {"quieter", [](AudioSource& s) { s.SetVolume(0.3f); }, 0.3f, 2.0f},
        {"muted keeps playing", [](AudioSource& s) { s.SetMute(true); }, 0.0f, 2.0f},
        {"unmuted", [](AudioSource& s) { s.SetMute(false); }, 0.3f, 2.0f},
        {"volume clamps to 1", [](AudioSource& s) { s.SetVolume(7.0f); }, 1.0f, 2.0f},
        {"negative pitch holds still", [](AudioSource& s) { s.SetPitch(-1.0f); }, 1.0f, 0.0f},
        {"slow motion", [](AudioSource& s) { s.SetPitch(0.2f); }, 1.0f, 0.2f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(*src);
        EXPECT_FLOAT_EQ(SourceF(al, AL_GAIN), c.gain);
        EXPECT_FLOAT_EQ(SourceF(al, AL_PITCH), c.pitch);
        // Neither a gain of 0 nor a pitch of 0 may count as stopped.
        EXPECT_TRUE(src->IsPlaying());
    }
    src->SetLoop(false);
    EXPECT_EQ(SourceI(al, AL_LOOPING), AL_FALSE);

    // Master volume is applied to the OpenAL listener, which scales all sources at once, so the
    // gains of single sources need no rewrite.
    audio.SetMasterVolume(0.5f);
    ALfloat listener = -1;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.5f);
}

TEST_F(NullOutput, AMissingClipIsLoggedAndPlaysNothing) {
    LogCatcher log;
    Json tree = Json::parse(R"({"name": "Crate", "components": [
        {"type": "AudioSource", "clip": "audio/sfx/no_such_sound", "playOnAwake": true}]})");
    // Building the template already tries to load the clip. The one error must name both the asset
    // path and the field that asked for it, so that bad data can be found from the log.
    Node* original = resources::BuildTemplate(tree, "test/Crate");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("audio/sfx/no_such_sound"), std::string::npos);
    EXPECT_NE(log.errors[0].find("AudioSource.clip"), std::string::npos);

    // The copy is made despite the failed clip: the component exists with an empty Clip, and its
    // playOnAwake starts nothing.
    AudioSource* src = engine.Instantiate(original)->GetComponent<AudioSource>();
    EXPECT_FALSE(src->Clip());
    src->Play();
    src->PlayOneShot(nullptr, 1);
    // This line logs twice, once for the failed Load and once for the empty one-shot it leads to.
    src->PlayOneShot(AudioClip::Load("audio/sfx/no_such_sound"));
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
    // Requests without a clip are not counted as one-shots.
    EXPECT_EQ(src->LastOneShot().count, 0);
    // The template line, Play, the two empty one-shots and the failed Load.
    ASSERT_EQ(log.errors.size(), 5u);
    // Index 0 is the template's message, so index 1 is the one from Play, which has to name the
    // node.
    EXPECT_NE(log.errors[1].find("node \"Crate\""), std::string::npos);
}

// [SECTION] loopback: playback that advances only when the test mixes

TEST_F(Loopback, TemplateSourcesPlayOnAwakeAndStopWithTheirNode) {
    Json tree = Json::parse(R"({"name": "Moto", "children": [{"name": "engine", "components": [
        {"type": "AudioSource", "clip": "audio/sfx/engine_moto_idle_loop", "volume": 0.5,
         "pitch": 1.5, "loop": true, "playOnAwake": true, "mute": false}]}]})");
    Node* original = resources::BuildTemplate(tree, "test/Moto");
    ASSERT_TRUE(original);
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);  // template originals never sound

    Node* moto = engine.Instantiate(original);
    Node* node = moto->Find("engine");
    AudioSource* src = node->GetComponent<AudioSource>();
    ASSERT_TRUE(src->IsPlaying());
    // Loading the same path again must compare equal to the clip the template resolved.
    EXPECT_EQ(src->Clip(), AudioClip::Load("audio/sfx/engine_moto_idle_loop"));
    // Kept for later: once the voice is released, its name can no longer be fetched through the
    // source.
    unsigned al = src->VoiceSourceNames().at(0);
    EXPECT_FLOAT_EQ(SourceF(al, AL_GAIN), 0.5f);
    EXPECT_FLOAT_EQ(SourceF(al, AL_PITCH), 1.5f);
    EXPECT_EQ(SourceI(al, AL_LOOPING), AL_TRUE);

    // Message operations by name.
    EXPECT_TRUE(ComponentRegistry::Instance().Send(*node, "Stop"));
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(ComponentRegistry::Instance().Send(*node, "Play"));
    EXPECT_TRUE(src->IsPlaying());

    src->PlayOneShot(Tone(441));
    // One voice for the restarted loop and one for the one-shot.
    EXPECT_EQ(audio.ActiveVoiceCount(), 2);
    moto->SetActive(false);  // an ancestor going inactive silences everything
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->PlayingOneShots(), 0);
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
    // The saved name is still a valid OpenAL source after the release, so its state can prove that
    // the sound itself ended and not just the bookkeeping.
    EXPECT_EQ(SourceI(al, AL_SOURCE_STATE), AL_STOPPED);
    src->Play();  // inactive: nothing
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);

    moto->SetActive(true);  // play on awake again, as a pooled object would
    EXPECT_TRUE(src->IsPlaying());
    // Disabling the component alone has the same effect as deactivating the node: it stops, and
    // enabling it triggers play on awake again.
    src->SetEnabled(false);
    EXPECT_FALSE(src->IsPlaying());
    src->SetEnabled(true);
    EXPECT_TRUE(src->IsPlaying());

    engine.Destroy(moto);
    // Destroy is deferred to the end of a frame, so the voice is checked only after one has run.
    engine.StepFrame(1.0 / 60);
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
}

TEST_F(Loopback, PitchScalesTheFrequencyHeard) {
    AudioSource* src = MakeSource();
    // 440 whole cycles fit the one-second clip, so the loop seam adds no false crossing even at
    // pitch 2, where one second of output runs through the clip twice.
    src->SetClip(Tone(440));  // 22050 Hz clip on a 44100 Hz device: the rate is honoured
    src->SetLoop(true);
    struct Case {
        float pitch;
        double hz;
    } cases[] = {{1.0f, 440}, {2.0f, 880}, {0.5f, 220}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        src->SetPitch(c.pitch);
        src->Play();
        // 44100 frames are one second of output, so the crossing count is the frequency itself. At
        // pitch 0.5 the tone must lie within 2.2 of 220.
        EXPECT_NEAR(Frequency(RenderLeft(44100)), c.hz, c.hz * 0.01);
    }
}

TEST_F(Loopback, VolumeMuteAndMasterScaleTheMix) {
    AudioSource* src = MakeSource();
    src->SetClip(Tone(441));
    src->SetLoop(true);
    src->Play();
    // Later peaks are divided by this one, so the test does not depend on how loud OpenAL renders
    // a mono clip in the left channel.
    float full = Peak(RenderLeft(8192));
    ASSERT_GT(full, 0.1f);
    src->SetVolume(0.5f);
    EXPECT_NEAR(Peak(RenderLeft(8192)) / full, 0.5f, 0.02f);
    src->SetMute(true);
    EXPECT_LT(Peak(RenderLeft(8192)), 1e-4f);
    src->SetMute(false);
    audio.SetMasterVolume(0.5f);
    // Source volume 0.5 times master 0.5 gives 0.25. Unmuting had to bring the 0.5 back for this
    // to hold.
    EXPECT_NEAR(Peak(RenderLeft(8192)) / full, 0.25f, 0.02f);
}

TEST_F(Loopback, TimeFollowsPitchPausesAndEnds) {
    AudioSource* src = MakeSource();
    // Two seconds long and not looping, so the test can reach the end.
    src->SetClip(Tone(440, 2.0));
    src->Play();
    RenderLeft(11025);  // a quarter second
    EXPECT_NEAR(src->Time(), 0.25f, 0.01f);
    src->SetPitch(2.0f);
    RenderLeft(11025);
    // Time counts seconds of the clip, not of the output: 0.25 so far plus a quarter second at
    // pitch 2 gives 0.25 + 0.5 = 0.75.
    EXPECT_NEAR(src->Time(), 0.75f, 0.01f);

    src->SetPitch(0.0f);  // time scale 0 x pitch: held still, still playing
    RenderLeft(11025);
    EXPECT_NEAR(src->Time(), 0.75f, 0.01f);
    EXPECT_TRUE(src->IsPlaying());
    src->SetPitch(2.0f);

    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(src->IsPaused());
    RenderLeft(11025);
    EXPECT_NEAR(src->Time(), 0.75f, 0.01f);
    src->UnPause();
    EXPECT_TRUE(src->IsPlaying());

    // The game's time scale leaves audio alone; the app-wide hold does not.
    engine.time.timeScale = 0;
    engine.StepFrame(0.25);
    RenderLeft(11025);
    // StepFrame does not mix, so the advance comes from the render alone: 0.75 + 0.25 * 2 = 1.25,
    // although timeScale is 0.
    EXPECT_NEAR(src->Time(), 1.25f, 0.01f);
    audio.SetPaused(true);
    EXPECT_TRUE(src->IsPlaying());  // held, still playing as far as the game knows
    RenderLeft(11025);
    EXPECT_NEAR(src->Time(), 1.25f, 0.01f);
    audio.SetPaused(false);

    // 0.75 s of clip remain, which take 0.375 s at pitch 2, so one second of output is more than
    // enough. Ending by itself resets Time to 0 and gives the voice back.
    RenderLeft(44100);  // past the end
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->Time(), 0.0f);
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);

    // Pitch was still 2. With 1, the 4410 frames below add exactly 0.1 s to the start at 1.5.
    src->SetPitch(1.0f);
    src->SetTime(1.5f);  // while stopped: where the next Play starts
    src->Play();
    RenderLeft(4410);
    EXPECT_NEAR(src->Time(), 1.6f, 0.01f);
}

TEST_F(Loopback, OneShotsOverlapEachOtherAndTheMainSound) {
    AudioClipRef tone = Tone(441);
    AudioSource* solo = MakeSource("solo");
    solo->PlayOneShot(tone);
    // The peak of one one-shot at full volume is the unit for the overlap check. It is stopped
    // before the next source starts, or it would add to that mix.
    float single = Peak(RenderLeft(8192));
    solo->Stop();
    ASSERT_GT(single, 0.1f);

    AudioSource* src = MakeSource();
    src->SetVolume(0.8f);
    src->PlayOneShot(tone, 1.0f);
    src->PlayOneShot(tone, 0.5f);
    ASSERT_EQ(src->PlayingOneShots(), 2);
    std::vector<unsigned> names = src->VoiceSourceNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
    // A one-shot's gain is the source volume times its own scale: 0.8 * 1.0 and 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(SourceF(names[0], AL_GAIN), 0.8f);
    EXPECT_FLOAT_EQ(SourceF(names[1], AL_GAIN), 0.4f);
    EXPECT_FALSE(src->IsPlaying());  // one-shots are not the main sound
    // Started together, in phase: the mix carries both at once.
    EXPECT_NEAR(Peak(RenderLeft(8192)) / single, 0.8f * 1.5f, 0.03f);

    src->SetClip(Tone(220));
    src->SetLoop(true);
    src->Play();
    EXPECT_EQ(src->PlayingOneShots(), 2);  // Play leaves the one-shots alone
    EXPECT_EQ(src->VoiceSourceNames().size(), 3u);
    EXPECT_EQ(src->LastOneShot().count, 2);
    EXPECT_FLOAT_EQ(src->LastOneShot().volumeScale, 0.5f);
    src->SetVolume(0.5f);  // reaches the one-shots too
    // The main sound is listed first and the one-shots follow in starting order, so index 2 is the
    // one with scale 0.5: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(SourceF(src->VoiceSourceNames()[2], AL_GAIN), 0.25f);

    src->PlayOneShot(tone, 1.5f);  // above 1 amplifies
    EXPECT_FLOAT_EQ(SourceF(src->VoiceSourceNames().back(), AL_GAIN), 0.75f);
}

TEST_F(Loopback, ExhaustedVoicesStealTheOldestOneShot) {
    // SetUp has already opened the device with 48 voices, so it is closed and reopened with three
    // to make them run out.
    audio.Shutdown();
    OpenLoopback(3);
    AudioClipRef tone = Tone(441, 2.0);
    AudioSource* music = MakeSource("music");
    music->SetClip(tone);
    music->SetLoop(true);
    music->Play();
    AudioSource* hits = MakeSource("hits");
    // Music holds one voice, leaving two. The shots at 0.1 and 0.2 take them, then those at 0.3
    // and 0.4 each displace the oldest. The distinct volumes show which ones survived.
    for (int i = 0; i < 4; ++i) hits->PlayOneShot(tone, 0.1f * float(i + 1));
    EXPECT_TRUE(music->IsPlaying());  // main sounds are never stolen
    EXPECT_EQ(hits->PlayingOneShots(), 2);
    EXPECT_EQ(audio.ActiveVoiceCount(), 3);
    std::vector<unsigned> names = hits->VoiceSourceNames();
    std::vector<float> gains;
    for (unsigned n : names) gains.push_back(SourceF(n, AL_GAIN));
    // Sorted because only the surviving set matters here, not the order in which the voices are
    // listed.
    std::sort(gains.begin(), gains.end());
    EXPECT_NEAR(gains[0], 0.3f, 1e-6);  // the two newest survive
    EXPECT_NEAR(gains[1], 0.4f, 1e-6);

    // With every voice held by main sounds a one-shot is dropped, logged once.
    AudioSource* second = MakeSource("second");
    AudioSource* third = MakeSource("third");
    for (AudioSource* s : {second, third}) {
        s->SetClip(tone);
        // A main sound may take a one-shot's voice too, so these two displace both remaining hits
        // and fill the pool.
        s->Play();
    }
    EXPECT_TRUE(second->IsPlaying() && third->IsPlaying());
    LogCatcher log;
    hits->PlayOneShot(tone);
    hits->PlayOneShot(tone);
    EXPECT_EQ(hits->PlayingOneShots(), 0);
    // Two drops but a single message, which keeps a busy scene from flooding the log.
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(Loopback, OneSourceCannotHogThePool) {
    AudioClipRef tone = Tone(441, 2.0);
    AudioSource* src = MakeSource();
    for (int i = 0; i < AudioSource::kMaxOneShots + 3; ++i) src->PlayOneShot(tone);
    EXPECT_EQ(src->PlayingOneShots(), AudioSource::kMaxOneShots);
    EXPECT_EQ(audio.ActiveVoiceCount(), AudioSource::kMaxOneShots);
    // The count covers requests, not sounding voices, so it passes the per-source limit by three
    // while playback stays at the limit.
    EXPECT_EQ(src->LastOneShot().count, AudioSource::kMaxOneShots + 3);
}

TEST_F(Loopback, MusicCrossFadesInRealTimeAndFadesOut) {
    AudioClipRef a = Tone(220, 1.0, 22050, "a"), b = Tone(330, 1.0, 22050, "b");
    MusicPlayer* music = engine.CreateNode("music")->AddComponent<MusicPlayer>();
    music->SetVolume(0.8f);
    music->SetFadeSeconds(1.0f);
    music->Play(a);
    ASSERT_TRUE(music->IsPlaying());
    unsigned alA = music->VoiceSourceNames().at(0);
    EXPECT_FLOAT_EQ(SourceF(alA, AL_GAIN), 0.8f);  // from silence: full at once
    EXPECT_EQ(SourceI(alA, AL_LOOPING), AL_TRUE);

    engine.time.timeScale = 0;  // the pause screen: fades still run
    music->Play(b);
    EXPECT_EQ(music->Current(), b);
    std::vector<unsigned> both = music->VoiceSourceNames();
    ASSERT_EQ(both.size(), 2u);
    // The incoming track is listed first and the outgoing one after it.
    unsigned alB = both[0];
    EXPECT_EQ(both[1], alA);
    engine.StepFrame(0.5);
    // Half of the one-second fade has passed, so both tracks stand at 0.8 * 0.5 = 0.4. The step
    // runs on unscaled time, as timeScale is 0.
    EXPECT_NEAR(SourceF(alA, AL_GAIN), 0.4f, 1e-5);
    EXPECT_NEAR(SourceF(alB, AL_GAIN), 0.4f, 1e-5);
    engine.StepFrame(0.5);
    // The faded-out track must give its voice back, not stay on at gain 0.
    EXPECT_EQ(music->VoiceSourceNames(), std::vector<unsigned>{alB});
    EXPECT_NEAR(SourceF(alB, AL_GAIN), 0.8f, 1e-5);

    music->Stop();
    // Stop counts at once for the caller, while the voice is still heard fading: after 0.25 s it
    // is at 0.8 * 0.75 = 0.6.
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(music->Current());
    engine.StepFrame(0.25);
    EXPECT_NEAR(SourceF(alB, AL_GAIN), 0.6f, 1e-5);
    music->Play(a);  // over the fade-out: comes in from silence while b finishes going
    EXPECT_EQ(music->VoiceSourceNames().size(), 2u);
    // One second covers both the full fade-in of a and the 0.75 s that b still needs.
    engine.StepFrame(1.0);
    EXPECT_EQ(music->VoiceSourceNames().size(), 1u);
    EXPECT_EQ(music->Current(), a);

    music->SetFadeSeconds(0);
    music->Play(b);  // a hard switch
    EXPECT_EQ(audio.ActiveVoiceCount(), 1);
    music->node()->SetActive(false);
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
}

// [SECTION] no device

TEST(NoDevice, EverythingIsSilentAndNothingBreaks) {
    // This test does not use AudioFixture, so it registers the components itself.
    RegisterAudioComponents();
    Engine engine;
    AudioSource* src = engine.CreateNode("src")->AddComponent<AudioSource>();
    MusicPlayer* music = engine.CreateNode("music")->AddComponent<MusicPlayer>();
    AudioClipRef tone = Tone(440);
    // Run twice, first with no Audio object and then with one that failed to open. Both passes
    // must behave alike, and state such as the one-shot count carries over.
    auto exercise = [&] {
        src->SetClip(tone);
        src->SetVolume(0.5f);
        src->SetPitch(2.0f);
        src->Play();
        src->PlayOneShot(tone, 0.7f);
        src->Pause();
        src->UnPause();
        src->SetTime(0.5f);
        EXPECT_FALSE(src->IsPlaying());
        EXPECT_EQ(src->PlayingOneShots(), 0);
        EXPECT_TRUE(src->VoiceSourceNames().empty());
        src->Stop();
        music->Play(tone);
        engine.StepFrame(0.1);
        EXPECT_FALSE(music->IsPlaying());
        music->Stop();
    };

    exercise();  // no Audio at all (a tool or a test that never opened one)

    LogCatcher log;
    Audio audio;
    // A device name that cannot be opened makes Open return false with one info line and no error,
    // because a machine without sound is a normal case.
    EXPECT_FALSE(audio.Open(audiotest::Def(AudioBackend::Null, 48, "no such device")));
    EXPECT_FALSE(audio.IsOpen());
    ASSERT_EQ(log.infos.size(), 1u);
    EXPECT_NE(log.infos[0].find("no sound device"), std::string::npos);
    exercise();
    // Room for four stereo frames, matching the count passed to Render.
    float mix[8];
    EXPECT_FALSE(audio.Render(mix, 4));
    audio.SetMasterVolume(0.3f);
    audio.SetPaused(true);
    audio.Shutdown();
    EXPECT_EQ(audio.VoiceCount(), 0);
    EXPECT_TRUE(log.errors.empty());
    // One request from each pass of exercise.
    EXPECT_EQ(src->LastOneShot().count, 2);  // the requests are still seen
}

}  // namespace
