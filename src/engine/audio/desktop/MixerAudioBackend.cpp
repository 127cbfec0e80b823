#include "engine/core/desktop/SdlCalls.h"
#include "engine/audio/desktop/MixerAudioBackend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MonoToStereo.h"
#include "engine/audio/desktop/MixerCalls.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr int kFirstChannels = 8;  // the game's five, and room for a few more

constexpr size_t kStretch = 256;  // clip frames converted at a time by the music hook

int mixerVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// SDL_mixer keeps its device's id to itself; it is the one output device open and running once
// the mixer opened (SDL numbers devices from 2, and keeps 16 at most).
SDL_AudioDeviceID mixerDevice() {
    for (SDL_AudioDeviceID id = 2; id <= 16; ++id)
        if (eng::sdl().GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
    return 0;
}

// Holds the audio thread off what the music hook reads while the game changes it.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID id) : id_(id) { eng::sdl().LockAudioDevice(id_); }
    ~DeviceLock() { eng::sdl().UnlockAudioDevice(id_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID id_;
};

// ALSA prints a line to stderr for every step of a failed device lookup, nine on a machine
// without a sound card, while SDL only needs the error it returns: the one warning that the game
// plays silently says it all. SDL loads the library itself, so it is loaded here first (the same
// copy) and kept loaded with its printer turned off.
void printNothing(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaPrinter() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return true;
        using SetPrinter = int (*)(decltype(&printNothing));
        if (auto set = reinterpret_cast<SetPrinter>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&printNothing);
        return true;
    }();
    (void)done;
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& whyNot) {
    const MixerCalls* mix = MixerCalls::get(whyNot);
    if (!mix) {
        whyNot = "mixer: " + whyNot;
        return nullptr;
    }
    if (!SdlCalls::get(whyNot)) return nullptr;
    silenceAlsaPrinter();
    if (eng::sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = std::string("SDL audio: ") + eng::sdl().GetError();
        return nullptr;
    }
    mix->Init(MIX_INIT_OGG);  // without it, OGG files fail to load but WAV and clips still play
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        whyNot = std::string("mixer: ") + eng::sdl().GetError();
        mix->Quit();
        eng::sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    mix->QuerySpec(&rate, &format, &channels);
    const SDL_AudioDeviceID device = mixerDevice();
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(*mix, rate, format, channels, device));
    backend->ensureChannels(kFirstChannels);
    if (device != 0) mix->HookMusic(&MixerAudioBackend::streamInto, backend.get());
    return backend;
}

MixerAudioBackend::MixerAudioBackend(const MixerCalls& mix, int rate, unsigned short format, int channels,
                                     unsigned device)
    : mix_(mix), rate_(rate), format_(format), outChannels_(channels), device_(device) {}

MixerAudioBackend::~MixerAudioBackend() {
    mix_.HookMusic(nullptr, nullptr);
    mix_.HaltChannel(-1);
    for (auto& [key, c] : chunks_) mix_.FreeChunk(c.chunk);  // frees the struct; the bytes are ours
    chunks_.clear();
    mix_.CloseAudio();
    mix_.Quit();
    eng::sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::ensureChannels(int count) {
    if (count <= channels_) return;
    channels_ = mix_.AllocateChannels(std::max(count, channels_ * 2));
}

Mix_Chunk* MixerAudioBackend::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    Converted c;
    c.clip = clip;
    const size_t bytes = clip->samples().size() * sizeof(int16_t);
    SDL_AudioCVT cvt;
    const int need = clip->channels() > 0 && clip->channels() <= 255
                         ? eng::sdl().BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels()), clip->sampleRate(), format_,
                                             Uint8(outChannels_), rate_)
                         : -1;
    if (need < 0 || bytes == 0) {
        // Nothing to hear; the voice still keeps its state. Cache the miss so it is logged once.
        if (need < 0)
            Debug::LogError("Sound '" + clip->name() + "' cannot be played on this device: " +
                            (clip->channels() > 0 ? eng::sdl().GetError() : "no channels"));
        chunks_.emplace(clip.get(), std::move(c));
        return nullptr;
    }
    // The game's own clips, mono at the device's rate or at half of it, are spread here.
    const bool doubled = clip->sampleRate() * 2 == rate_;
    if (format_ == AUDIO_S16SYS && outChannels_ == 2 && clip->channels() == 1 && (doubled || clip->sampleRate() == rate_)) {
        const size_t frames = clip->samples().size();
        const size_t outBytes = frames * (doubled ? 4 : 2) * sizeof(int16_t);
        c.bytes.reset(new unsigned char[outBytes]);
        c.size = outBytes;
        monoToStereo(clip->samples().data(), frames, doubled, reinterpret_cast<int16_t*>(c.bytes.get()));
        c.chunk = mix_.QuickLoad_RAW(c.bytes.get(), Uint32(outBytes));
        Mix_Chunk* chunk = c.chunk;
        chunks_.emplace(clip.get(), std::move(c));
        return chunk;
    }
    c.size = bytes * size_t(std::max(1, cvt.len_mult));
    c.bytes.reset(new unsigned char[c.size]);
    std::memcpy(c.bytes.get(), clip->samples().data(), bytes);
    Uint32 outBytes = Uint32(bytes);
    if (need == 1) {
        cvt.buf = c.bytes.get();
        cvt.len = int(bytes);
        if (eng::sdl().ConvertAudio(&cvt) != 0) {
            Debug::LogError("Sound '" + clip->name() + "' could not be converted: " + eng::sdl().GetError());
            chunks_.emplace(clip.get(), Converted{clip, nullptr, 0, nullptr});
            return nullptr;
        }
        outBytes = Uint32(cvt.len_cvt);
    }
    c.chunk = mix_.QuickLoad_RAW(c.bytes.get(), outBytes);
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
}

void MixerAudioBackend::releaseIdleLongChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        const AudioClip* key = it->first;
        bool keep = !it->second.chunk || !isLong(*key);
        for (size_t v = 0; !keep && v < voiceSlots(); ++v) keep = isPlaying(VoiceId(v)) && clip(VoiceId(v)).get() == key;
        if (keep) {
            ++it;
            continue;
        }
        mix_.FreeChunk(it->second.chunk);  // halts any channel still on it
        it = chunks_.erase(it);
    }
}

size_t MixerAudioBackend::convertedBytes() const {
    size_t total = 0;
    for (const auto& [key, c] : chunks_) total += c.size;
    return total;
}

bool MixerAudioBackend::isLong(const AudioClip& clip) const { return clip.length() > streamAbove_; }

bool MixerAudioBackend::canStream(const AudioClip& clip) const {
    const bool rateFits = clip.sampleRate() == rate_ || clip.sampleRate() * 2 == rate_;
    return device_ != 0 && format_ == AUDIO_S16SYS && outChannels_ == 2 && clip.channels() == 1 && rateFits;
}

VoiceId MixerAudioBackend::streamingVoice() const { return stream_.voice; }

bool MixerAudioBackend::startStream(VoiceId voice, const std::shared_ptr<const AudioClip>& clip,
                                    const VoiceSettings& settings) {
    if (stream_.voice >= 0 || !canStream(*clip)) return false;
    const std::vector<int16_t>& samples = clip->samples();  // a deferred tune is made here, not on the audio thread
    DeviceLock lock(device_);
    stream_ = Stream{};
    stream_.voice = voice;
    stream_.clip = clip;
    stream_.samples = samples.data();
    stream_.frames = samples.size();
    stream_.doubled = clip->sampleRate() * 2 == rate_;
    stream_.loop = settings.loop;
    stream_.volume = mixerVolume(settings.volume);
    return true;
}

void MixerAudioBackend::stopStream(VoiceId voice) {
    if (voice < 0 || stream_.voice != voice) return;
    std::shared_ptr<const AudioClip> clip;  // let go after the lock: the last owner frees minutes of samples
    DeviceLock lock(device_);
    clip = std::move(stream_.clip);
    stream_ = Stream{};
}

void MixerAudioBackend::streamInto(void* self, unsigned char* out, int bytes) {
    Stream& s = static_cast<MixerAudioBackend*>(self)->stream_;
    int16_t* to = reinterpret_cast<int16_t*>(out);
    const size_t want = size_t(std::max(bytes, 0)) / (2 * sizeof(int16_t));
    const size_t step = s.doubled ? 2 : 1;
    size_t done = 0;
    while (s.samples && !s.paused && !s.ended && done < want) {
        if (s.played >= s.frames * step) {
            if (s.loop && s.frames > 0) {
                s.played = 0;
            } else {
                s.ended = true;
                break;
            }
        }
        const size_t first = s.played / step, skip = s.played % step;
        const size_t count = std::min({kStretch, s.frames - first, (want - done + skip + step - 1) / step});
        int16_t stretch[4 * kStretch];
        monoToStereo(s.samples, s.frames, first, count, s.doubled, stretch);
        const size_t n = std::min(want - done, count * step - skip);
        for (size_t i = 0; i < 2 * n; ++i) to[2 * done + i] = int16_t(stretch[2 * skip + i] * s.volume / MIX_MAX_VOLUME);
        done += n;
        s.played += n;
    }
    std::memset(out + done * 2 * sizeof(int16_t), 0, size_t(std::max(bytes, 0)) - done * 2 * sizeof(int16_t));
}

VoiceId MixerAudioBackend::openVoice() {
    const VoiceId id = SilentAudioBackend::openVoice();
    ensureChannels(id + 1);
    return id;
}

void MixerAudioBackend::closeVoice(VoiceId voice) {
    if (!find(voice)) return;
    mix_.HaltChannel(voice);
    stopStream(voice);
    SilentAudioBackend::closeVoice(voice);
    releaseIdleLongChunks();
}

void MixerAudioBackend::play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!find(voice)) return;
    mix_.HaltChannel(voice);
    stopStream(voice);
    const bool streams = clip && isLong(*clip) && startStream(voice, clip, settings);
    Mix_Chunk* chunk = clip && !streams ? chunkFor(clip) : nullptr;
    SilentAudioBackend::play(voice, std::move(clip), settings);
    releaseIdleLongChunks();  // the clip this voice played before may be heard no more
    mix_.Volume(voice, mixerVolume(settings.volume));
    if (chunk) mix_.PlayChannel(voice, chunk, settings.loop ? -1 : 0);
}

void MixerAudioBackend::stop(VoiceId voice) {
    if (!find(voice)) return;
    mix_.HaltChannel(voice);
    stopStream(voice);
    SilentAudioBackend::stop(voice);
    releaseIdleLongChunks();
}

void MixerAudioBackend::apply(VoiceId voice, const VoiceSettings& settings) {
    if (!find(voice)) return;
    SilentAudioBackend::apply(voice, settings);
    mix_.Volume(voice, mixerVolume(settings.volume));
    if (stream_.voice != voice) return;
    DeviceLock lock(device_);
    stream_.volume = mixerVolume(settings.volume);
    stream_.loop = settings.loop;
}

void MixerAudioBackend::advance(VoiceId voice, float dt) {
    const bool was = isPlaying(voice);
    SilentAudioBackend::advance(voice, dt);
    if (!find(voice) || isPlaying(voice)) return;
    // A loop turned off while playing ends with the game's clock; the mixer would go on forever.
    if (mix_.Playing(voice)) mix_.HaltChannel(voice);
    if (!was) return;
    stopStream(voice);
    releaseIdleLongChunks();
}

void MixerAudioBackend::setPaused(VoiceId voice, bool paused) {
    if (!find(voice)) return;
    const bool was = isPaused(voice);
    SilentAudioBackend::setPaused(voice, paused);
    if (was == isPaused(voice)) return;
    if (stream_.voice == voice) {
        DeviceLock lock(device_);
        stream_.paused = isPaused(voice);
    } else if (isPaused(voice)) {
        // SDL_mixer stamps a pause with SDL_GetTicks() and reads a stamp of 0 as "not paused",
        // so a pause in the first millisecond after SDL's clock started would be lost.
        if (eng::sdl().GetTicks() == 0) eng::sdl().Delay(1);
        mix_.Pause(voice);
    } else {
        mix_.Resume(voice);
    }
}

bool MixerAudioBackend::channelPaused(VoiceId voice) const {
    if (!find(voice)) return false;
    if (stream_.voice != voice) return mix_.Paused(voice) != 0;
    DeviceLock lock(device_);
    return stream_.paused;
}

bool MixerAudioBackend::channelPlaying(VoiceId voice) const {
    if (!find(voice)) return false;
    if (stream_.voice != voice) return mix_.Playing(voice) != 0;
    DeviceLock lock(device_);
    return !stream_.ended;
}

}  // namespace eng
