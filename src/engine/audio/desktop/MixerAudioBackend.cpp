#include "engine/audio/desktop/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MonoToStereo.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr int kFirstChannels = 8;  // the game's five, and room for a few more

int mixerVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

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
    silenceAlsaPrinter();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // without it, OGG files fail to load but WAV and clips still play
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        whyNot = std::string("mixer: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(rate, format, channels));
    backend->ensureChannels(kFirstChannels);
    return backend;
}

MixerAudioBackend::MixerAudioBackend(int rate, unsigned short format, int channels)
    : rate_(rate), format_(format), outChannels_(channels) {}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);  // frees the struct; the bytes are ours
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::ensureChannels(int count) {
    if (count <= channels_) return;
    channels_ = Mix_AllocateChannels(std::max(count, channels_ * 2));
}

Mix_Chunk* MixerAudioBackend::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    Converted c;
    c.clip = clip;
    const size_t bytes = clip->samples().size() * sizeof(int16_t);
    SDL_AudioCVT cvt;
    const int need = clip->channels() > 0 && clip->channels() <= 255
                         ? SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels()), clip->sampleRate(), format_,
                                             Uint8(outChannels_), rate_)
                         : -1;
    if (need < 0 || bytes == 0) {
        // Nothing to hear; the voice still keeps its state. Cache the miss so it is logged once.
        if (need < 0)
            Debug::LogError("Sound '" + clip->name() + "' cannot be played on this device: " +
                            (clip->channels() > 0 ? SDL_GetError() : "no channels"));
        chunks_.emplace(clip.get(), std::move(c));
        return nullptr;
    }
    // The game's own clips, mono at the device's rate or at half of it, are spread here.
    const bool doubled = clip->sampleRate() * 2 == rate_;
    if (format_ == AUDIO_S16SYS && outChannels_ == 2 && clip->channels() == 1 && (doubled || clip->sampleRate() == rate_)) {
        const size_t frames = clip->samples().size();
        const size_t outBytes = frames * (doubled ? 4 : 2) * sizeof(int16_t);
        c.bytes.reset(new unsigned char[outBytes]);
        monoToStereo(clip->samples().data(), frames, doubled, reinterpret_cast<int16_t*>(c.bytes.get()));
        c.chunk = Mix_QuickLoad_RAW(c.bytes.get(), Uint32(outBytes));
        Mix_Chunk* chunk = c.chunk;
        chunks_.emplace(clip.get(), std::move(c));
        return chunk;
    }
    c.bytes.reset(new unsigned char[bytes * size_t(std::max(1, cvt.len_mult))]);
    std::memcpy(c.bytes.get(), clip->samples().data(), bytes);
    Uint32 outBytes = Uint32(bytes);
    if (need == 1) {
        cvt.buf = c.bytes.get();
        cvt.len = int(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Debug::LogError("Sound '" + clip->name() + "' could not be converted: " + SDL_GetError());
            chunks_.emplace(clip.get(), Converted{clip, nullptr, nullptr});
            return nullptr;
        }
        outBytes = Uint32(cvt.len_cvt);
    }
    c.chunk = Mix_QuickLoad_RAW(c.bytes.get(), outBytes);
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
}

VoiceId MixerAudioBackend::openVoice() {
    const VoiceId id = SilentAudioBackend::openVoice();
    ensureChannels(id + 1);
    return id;
}

void MixerAudioBackend::closeVoice(VoiceId voice) {
    if (find(voice)) Mix_HaltChannel(voice);
    SilentAudioBackend::closeVoice(voice);
}

void MixerAudioBackend::play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!find(voice)) return;
    Mix_HaltChannel(voice);
    Mix_Chunk* chunk = clip ? chunkFor(clip) : nullptr;
    SilentAudioBackend::play(voice, std::move(clip), settings);
    Mix_Volume(voice, mixerVolume(settings.volume));
    if (chunk) Mix_PlayChannel(voice, chunk, settings.loop ? -1 : 0);
}

void MixerAudioBackend::stop(VoiceId voice) {
    if (find(voice)) Mix_HaltChannel(voice);
    SilentAudioBackend::stop(voice);
}

void MixerAudioBackend::apply(VoiceId voice, const VoiceSettings& settings) {
    if (!find(voice)) return;
    SilentAudioBackend::apply(voice, settings);
    Mix_Volume(voice, mixerVolume(settings.volume));
}

void MixerAudioBackend::advance(VoiceId voice, float dt) {
    SilentAudioBackend::advance(voice, dt);
    // A loop turned off while playing ends with the game's clock; the mixer would go on forever.
    if (find(voice) && !isPlaying(voice) && Mix_Playing(voice)) Mix_HaltChannel(voice);
}

void MixerAudioBackend::setPaused(VoiceId voice, bool paused) {
    if (!find(voice)) return;
    const bool was = isPaused(voice);
    SilentAudioBackend::setPaused(voice, paused);
    if (was == isPaused(voice)) return;
    if (isPaused(voice)) {
        // SDL_mixer stamps a pause with SDL_GetTicks() and reads a stamp of 0 as "not paused",
        // so a pause in the first millisecond after SDL's clock started would be lost.
        if (SDL_GetTicks() == 0) SDL_Delay(1);
        Mix_Pause(voice);
    } else {
        Mix_Resume(voice);
    }
}

bool MixerAudioBackend::channelPaused(VoiceId voice) const { return find(voice) && Mix_Paused(voice) != 0; }

bool MixerAudioBackend::channelPlaying(VoiceId voice) const { return find(voice) && Mix_Playing(voice) != 0; }

}  // namespace eng
