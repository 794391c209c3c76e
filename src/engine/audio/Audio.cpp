/*
 * Plays sounds through a fixed pool of OpenAL sources. Open makes the device, the context and the
 * sources; StartVoice gets a device buffer for the clip from BufferFor, takes a source from
 * PickVoice and hands back a slot index with a serial. Later calls look the voice up again through
 * Impl::Get, so an id whose serial was replaced finds nothing. A session number ties each buffer
 * to the context that made it, because clips can outlive that context. Shutdown takes everything
 * down in dependency order and leaves the object ready for another Open.
 */
#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {
namespace {

Audio* g_current = nullptr;
uint64_t g_lastSession = 0;
// Counts on across Open and Shutdown, so an id kept from a closed device cannot match a voice of
// the next one.
uint64_t g_lastSerial = 0;
bool g_openalStarted = false;  // OpenAL reads its driver list once, at its first call

constexpr float kMaxVoiceGain = 4;
constexpr int kMaxVoices = 255;  // OpenAL Soft's default source limit is 256

// Needed before clamping, because comparisons with NaN are false and std::clamp would let it
// through.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
// Infinity counts as bad input and gives silence, not the maximum gain.
float ClampGain(float g) {
    return std::clamp(Finite(g, 0), 0.0f, kMaxVoiceGain);
}
float ClampPitch(float p) {
    return std::max(Finite(p, 1), 0.0f);
}
// An offset at or past the end is refused by OpenAL: keep it inside the last frame.
float ClampOffset(const AudioClip& clip, float seconds) {
    // One frame before the end: a clip of 1 s at 44100 Hz allows up to about 0.99998 s. The two
    // max calls cover a clip with no length or rate, where 0 - 1/1 = -1 becomes 0 and the clamp
    // range stays valid.
    float last = clip.Length() - 1.0f / float(std::max(clip.SampleRate(), 1));
    return std::clamp(Finite(seconds, 0), 0.0f, std::max(last, 0.0f));
}

}  // namespace

struct Audio::Impl {
    struct Voice {
        ALuint source = 0;
        uint64_t serial = 0;  ///< 0 = free; otherwise the start it plays (also its age)
        bool oneShot = false;
        bool userPaused = false;
        // Set by the app-wide pause and kept apart from userPaused, since both can hold at once
        // and the voice may sound only when neither does.
        bool heldByApp = false;
        AudioClipRef clip;  ///< keeps the buffer alive while attached
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::string deviceName;
    std::vector<Voice> voices;
    // Weak, so the list does not keep clips alive; Shutdown uses it to clear the buffer names of
    // those that still exist.
    std::vector<std::weak_ptr<const AudioClip>> uploaded;
    uint64_t session = 0;
    float master = 1;
    bool paused = false;
    bool droppedLogged = false;

    // The index check also covers an id from an earlier, larger pool. An empty id is refused
    // first, as its serial 0 would otherwise match a free voice.
    Voice* Get(VoiceId id) {
        if (!id || id.index >= voices.size()) return nullptr;
        Voice& v = voices[id.index];
        return v.serial == id.serial ? &v : nullptr;
    }
    static ALint SourceState(const Voice& v) {
        ALint s = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &s);
        return s;
    }
    // A sound that ends by itself keeps its serial until the voice is reused, so the source has to
    // be asked whether it still plays.
    static bool Busy(const Voice& v) {
        if (v.serial == 0) return false;
        ALint s = SourceState(v);
        return s == AL_PLAYING || s == AL_PAUSED;
    }
    // The stop comes first because OpenAL refuses to change the buffer of a playing or paused
    // source. Dropping the clip comes last: if this was the final reference, its destructor
    // deletes the buffer, which must no longer be attached.
    static void Release(Voice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);  // detach before the clip may go
        v.serial = 0;
        v.oneShot = v.userPaused = v.heldByApp = false;
        v.clip.reset();
    }
    // Takes the first idle voice, else steals the one-shot with the lowest serial. With serials 7
    // (not a one-shot), 12 and 30 (one-shots) all busy, 12 is taken. Null means that every voice
    // is busy with a sound that may not be stolen.
    Voice* PickVoice() {
        for (Voice& v : voices)
            if (!Busy(v)) return &v;
        Voice* oldest = nullptr;
        for (Voice& v : voices)
            if (v.oneShot && (!oldest || v.serial < oldest->serial)) oldest = &v;
        return oldest;
    }
    ALuint BufferFor(const AudioClipRef& clip);
};

ALuint Audio::Impl::BufferFor(const AudioClipRef& clip) {
    // Buffer names are plain numbers that a later context may hand out again, so a name counts
    // only together with its session.
    if (clip->buffer_ && clip->bufferSession_ == session) return clip->buffer_;
    if (!clip->EnsureDecoded()) return 0;
    // Clears any error left by earlier calls, so that the checks below concern this upload alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip->Samples();
    ALenum format = clip->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    if (alGetError() == AL_NO_ERROR) {
        // The size is in bytes: 1000 samples make 2000.
        alBufferData(buffer, format, samples.data(), ALsizei(samples.size() * sizeof(int16_t)),
                     clip->SampleRate());
    }
    if (ALenum e = alGetError(); e != AL_NO_ERROR) {
        log::Error(Str("audio clip ", clip->Name(), ": the device refused its data (OpenAL error ",
                       e, ")"));
        if (buffer) alDeleteBuffers(1, &buffer);
        return 0;
    }
    clip->buffer_ = buffer;
    clip->bufferSession_ = session;
    // Drops entries of destroyed clips at each upload, so the list does not grow with every clip
    // ever played.
    std::erase_if(uploaded, [](const std::weak_ptr<const AudioClip>& w) { return w.expired(); });
    uploaded.push_back(clip);
    // alBufferData has copied the samples, so the clip's own copy is no longer needed for playing.
    clip->ReleaseSamples();
    return buffer;
}

Audio::Audio() : impl_(std::make_unique<Impl>()) {
    if (g_current)
        log::Error("a second Audio was created while one is live; sources keep using the first");
    else
        g_current = this;
}

Audio::~Audio() {
    // Runs while g_current is still set: releasing a voice may destroy its clip, whose destructor
    // reaches the device through g_current.
    Shutdown();
    if (g_current == this) g_current = nullptr;
}

Audio* Audio::TryGet() {
    return g_current;
}

// [SECTION] device

bool Audio::Open(const AudioDef& def) {
    Shutdown();
    Impl& m = *impl_;
    if (def.backend == AudioBackend::Null) {
        // The variable has to be in place before the first OpenAL call of the process, so this
        // block comes ahead of every call below.
        const char* drivers = std::getenv("ALSOFT_DRIVERS");
        if (!g_openalStarted)
            setenv("ALSOFT_DRIVERS", "null", 1);
        else if (!drivers || std::strcmp(drivers, "null") != 0)
            log::Info(
                "audio: the null output was asked for after OpenAL started; using the "
                "drivers it started with");
    }
    g_openalStarted = true;

    std::vector<ALCint> attrs{ALC_HRTF_SOFT, ALC_FALSE};  // plain stereo, no headphone filter
    const char* name = def.deviceName.empty() ? nullptr : def.deviceName.c_str();
    if (def.backend == AudioBackend::Loopback) {
        // The loopback functions are an extension and are fetched at run time. If one is missing,
        // the device stays null and Open ends in the same way as without a sound device.
        auto open = alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")
                        ? reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                              alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"))
                        : nullptr;
        auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        m.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (open && supported && m.render) m.device = open(name);
        if (m.device && !supported(m.device, def.sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            alcCloseDevice(m.device);
            m.device = nullptr;
        }
        attrs.insert(attrs.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                   ALC_FLOAT_SOFT, ALC_FREQUENCY, def.sampleRate});
    } else {
        m.device = alcOpenDevice(name);
    }
    if (!m.device) {
        m.render = nullptr;
        log::Info(Str("audio: no sound device", name ? Str(" \"", name, "\"") : "",
                      def.backend == AudioBackend::Loopback ? " (loopback)" : "",
                      "; the game runs silent"));
        return false;
    }
    // OpenAL reads the attribute list up to a zero, so this must follow the last attribute added.
    attrs.push_back(0);
    m.context = alcCreateContext(m.device, attrs.data());
    if (!m.context || !alcMakeContextCurrent(m.context)) {
        log::Info(Str("audio: the sound device refused a context (ALC error ",
                      alcGetError(m.device), "); the game runs silent"));
        // The ALC error is read above while the device is still open; Shutdown then closes it
        // along with any context that was made.
        Shutdown();
        return false;
    }
    const char* spec = alcGetString(m.device, ALC_DEVICE_SPECIFIER);
    m.deviceName = spec ? spec : "?";
    // A new number makes BufferFor upload each clip again for this context.
    m.session = ++g_lastSession;
    m.droppedLogged = false;

    alGetError();
    // 48 stays as it is, 0 becomes 1 and 1000 becomes 255.
    int wanted = std::clamp(def.voices, 1, kMaxVoices);
    for (int i = 0; i < wanted; ++i) {
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break;  // the device's own limit
        // Centred and unattenuated: the game is 2D.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        // The default limit of a source is 1, which would cut off gains above it.
        alSourcef(s, AL_MAX_GAIN, kMaxVoiceGain);
        Impl::Voice v;
        v.source = s;
        m.voices.push_back(std::move(v));
    }
    if (m.voices.empty()) {
        log::Info("audio: the sound device gave no voices; the game runs silent");
        Shutdown();
        return false;
    }
    // The master volume may have been set while closed, and Shutdown leaves it alone, so it is
    // applied to each new context.
    alListenerf(AL_GAIN, m.master);
    log::Info(Str("audio: ", m.deviceName, ", ", m.voices.size(), " voices"));
    return true;
}

void Audio::Shutdown() {
    Impl& m = *impl_;
    if (m.context) {
        for (Impl::Voice& v : m.voices) Impl::Release(v);
        // Sources go before the buffers, as OpenAL does not delete a buffer that a source still
        // uses.
        for (Impl::Voice& v : m.voices) alDeleteSources(1, &v.source);
        for (auto& w : m.uploaded) {
            if (AudioClipRef clip = w.lock(); clip && clip->bufferSession_ == m.session) {
                alDeleteBuffers(1, &clip->buffer_);
                // With the name zeroed, the clip's destructor will not try to free the buffer
                // again.
                clip->buffer_ = 0;
                clip->bufferSession_ = 0;
            }
        }
        // A context must not be current when it is destroyed, and the device can be closed only
        // after its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
    }
    if (m.device) alcCloseDevice(m.device);
    m.voices.clear();
    m.uploaded.clear();
    m.context = nullptr;
    m.device = nullptr;
    m.render = nullptr;
    m.deviceName.clear();
    m.session = 0;
    m.paused = false;
}

bool Audio::IsOpen() const {
    return impl_->context != nullptr;
}

const std::string& Audio::DeviceName() const {
    return impl_->deviceName;
}

int Audio::VoiceCount() const {
    return int(impl_->voices.size());
}

int Audio::ActiveVoiceCount() const {
    int n = 0;
    for (const Impl::Voice& v : impl_->voices) n += Impl::Busy(v);
    return n;
}

void Audio::SetMasterVolume(float volume) {
    impl_->master = std::clamp(Finite(volume, 1), 0.0f, 1.0f);
    if (IsOpen()) alListenerf(AL_GAIN, impl_->master);
}

float Audio::MasterVolume() const {
    return impl_->master;
}

void Audio::SetPaused(bool paused) {
    Impl& m = *impl_;
    if (m.paused == paused) return;
    m.paused = paused;
    // Only voices that are sounding get held, so one its owner had already paused is not marked.
    // If the owner pauses a voice during the hold, userPaused keeps it silent when the hold ends.
    for (Impl::Voice& v : m.voices) {
        if (paused && v.serial && Impl::SourceState(v) == AL_PLAYING) {
            alSourcePause(v.source);
            v.heldByApp = true;
        } else if (!paused && v.heldByApp) {
            v.heldByApp = false;
            if (!v.userPaused) alSourcePlay(v.source);
        }
    }
}

bool Audio::IsPaused() const {
    return impl_->paused;
}

bool Audio::Render(float* out, int frames) {
    Impl& m = *impl_;
    if (!m.render || !m.device || frames < 0) return false;
    m.render(m.device, out, frames);
    return true;
}

// [SECTION] voices

VoiceId Audio::StartVoice(const AudioClipRef& clip, const VoiceParams& params, bool oneShot) {
    Impl& m = *impl_;
    if (!m.context || !clip) return {};
    // Done before a voice is picked, so a clip that cannot be decoded or uploaded does not cost a
    // playing one-shot its place.
    ALuint buffer = m.BufferFor(clip);
    if (!buffer) return {};
    Impl::Voice* v = m.PickVoice();
    if (!v) {
        if (!m.droppedLogged) {
            log::Error(Str("audio: all ", m.voices.size(), " voices are held by playing sources; ",
                           clip->Name(), " was dropped (logged once)"));
            m.droppedLogged = true;
        }
        return {};
    }
    alGetError();
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, ALint(buffer));
    v->clip = clip;  // after the new buffer is attached, so the old clip may go
    alSourcei(v->source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v->source, AL_GAIN, ClampGain(params.gain));
    alSourcef(v->source, AL_PITCH, ClampPitch(params.pitch));
    float start = ClampOffset(*clip, params.startSeconds);
    if (start > 0) alSourcef(v->source, AL_SEC_OFFSET, start);
    alSourcePlay(v->source);
    // The new serial replaces that of the voice's last sound, so from here the previous owner's id
    // no longer matches.
    v->serial = ++g_lastSerial;
    v->oneShot = oneShot;
    v->userPaused = false;
    v->heldByApp = false;
    // Played first and then paused, because pausing a source that is not playing has no effect.
    // SetPaused(false) later starts it through heldByApp.
    if (m.paused) {
        alSourcePause(v->source);
        v->heldByApp = true;
    }
    if (ALenum e = alGetError(); e != AL_NO_ERROR) {
        log::Error(Str("audio: cannot play ", clip->Name(), " (OpenAL error ", e, ")"));
        Impl::Release(*v);
        return {};
    }
    // The pool does not change size between Open and Shutdown, so the slot index stays valid for
    // the life of the id.
    return VoiceId{uint32_t(v - m.voices.data()), v->serial};
}

void Audio::StopVoice(VoiceId id) {
    if (Impl::Voice* v = impl_->Get(id)) Impl::Release(*v);
}

void Audio::SetVoiceGain(VoiceId id, float gain) {
    if (Impl::Voice* v = impl_->Get(id)) alSourcef(v->source, AL_GAIN, ClampGain(gain));
}

void Audio::SetVoicePitch(VoiceId id, float pitch) {
    if (Impl::Voice* v = impl_->Get(id)) alSourcef(v->source, AL_PITCH, ClampPitch(pitch));
}

void Audio::SetVoiceLoop(VoiceId id, bool loop) {
    if (Impl::Voice* v = impl_->Get(id))
        alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void Audio::PauseVoice(VoiceId id, bool paused) {
    Impl::Voice* v = impl_->Get(id);
    if (!v || v->userPaused == paused) return;
    ALint state = Impl::SourceState(*v);
    if (paused && state == AL_PLAYING) {
        alSourcePause(v->source);
        v->userPaused = true;
    } else if (paused && state == AL_PAUSED) {
        v->userPaused = true;  // already held by the app
    } else if (!paused && state == AL_PAUSED) {
        v->userPaused = false;
        // While the app holds everything, only the owner's flag is cleared; the sound itself
        // resumes with SetPaused(false).
        if (!v->heldByApp) alSourcePlay(v->source);
    }
}

VoiceState Audio::GetVoiceState(VoiceId id) const {
    Impl::Voice* v = impl_->Get(id);
    if (!v) return VoiceState::None;
    ALint s = Impl::SourceState(*v);
    if (s == AL_PLAYING) return VoiceState::Playing;
    // A voice held only by the app still reads as playing, so its owner does not take the hold for
    // a pause or an end.
    if (s == AL_PAUSED) return v->userPaused ? VoiceState::Paused : VoiceState::Playing;
    return VoiceState::None;
}

float Audio::VoiceTime(VoiceId id) const {
    Impl::Voice* v = impl_->Get(id);
    if (!v || !Impl::Busy(*v)) return 0;
    ALfloat t = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &t);
    return t;
}

void Audio::SetVoiceTime(VoiceId id, float seconds) {
    Impl::Voice* v = impl_->Get(id);
    if (!v || !v->clip) return;
    alSourcef(v->source, AL_SEC_OFFSET, ClampOffset(*v->clip, seconds));
}

unsigned Audio::VoiceSourceName(VoiceId id) const {
    Impl::Voice* v = impl_->Get(id);
    return v ? v->source : 0;
}

void Audio::ReleaseBuffer(unsigned buffer, uint64_t session) {
    // After a reopen the same number may name another clip's buffer, so a buffer from an older
    // session is left alone; it went with its context.
    if (g_current && g_current->impl_->context && g_current->impl_->session == session)
        alDeleteBuffers(1, &buffer);
}

}  // namespace eng
