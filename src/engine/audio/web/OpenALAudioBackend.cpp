#include "engine/audio/web/OpenALAudioBackend.h"

#include <AL/al.h>
#include <emscripten.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// From AL_SOFT_source_spatialize, which emscripten implements but whose header it lacks.
constexpr ALenum kSourceSpatialize = 0x1214;

// These reach into emscripten's OpenAL library (AL.contexts, each holding its Web Audio
// context): the OpenAL API has no call that resumes or closes the page's AudioContext.
// emscripten resumes it itself only on the first touchstart, mousedown or keydown, and a
// touchstart does not count as a gesture in mobile browsers; so every touch, click and key tries
// again, in the capture phase so that no handler of the page can swallow it.
EM_JS(void, gongde_audio_listen_for_gestures, (), {
    if (typeof window == 'undefined' || Module['resumeGameAudio']) return;
    Module['resumeGameAudio'] = function() {
        if (typeof AL == 'undefined') return;
        for (var id in AL.contexts) {
            var audio = AL.contexts[id].audioCtx;
            if (audio && audio.state != 'running' && audio.state != 'closed' && audio.resume) audio.resume();
        }
    };
    ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function(type) {
        window.addEventListener(type, Module['resumeGameAudio'], true);
    });
});

EM_JS(void, gongde_audio_resume, (), {
    if (Module['resumeGameAudio']) Module['resumeGameAudio']();
});

// alcDestroyContext leaves the AudioContext running, and a page may hold only a few.
EM_JS(void, gongde_audio_close_context, (int contextId), {
    if (typeof AL == 'undefined' || !AL.contexts[contextId]) return;
    var audio = AL.contexts[contextId].audioCtx;
    if (audio && audio.close) audio.close();
});

ALfloat gain(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

std::string alErrorText(ALenum error) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04x", unsigned(error));
    return std::string("OpenAL error ") + hex;
}

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::open(std::string& whyNot) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        whyNot = "OpenAL: no audio device (no Web Audio here)";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        whyNot = "OpenAL: no audio context (" + alErrorText(alcGetError(device)) + ")";
        alcCloseDevice(device);
        return nullptr;
    }
    alcMakeContextCurrent(context);
    gongde_audio_listen_for_gestures();
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context));
}

OpenALAudioBackend::OpenALAudioBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

OpenALAudioBackend::~OpenALAudioBackend() {
    for (const Channel& c : channels_) {
        if (!c.source) continue;
        alSourceStop(c.source);
        alSourcei(c.source, AL_BUFFER, 0);
        alDeleteSources(1, &c.source);
    }
    for (const auto& [key, u] : buffers_)
        if (u.buffer) alDeleteBuffers(1, &u.buffer);
    gongde_audio_close_context(int(reinterpret_cast<intptr_t>(context_)));
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenALAudioBackend::resumeAfterGesture() { gongde_audio_resume(); }

unsigned OpenALAudioBackend::sourceFor(VoiceId voice) const {
    return voice >= 0 && size_t(voice) < channels_.size() ? channels_[size_t(voice)].source : 0;
}

unsigned OpenALAudioBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.buffer;
    Uploaded u{clip, 0};
    const std::vector<int16_t>& pcm = clip->samples();  // a deferred clip is made here
    const size_t bytes = pcm.size() * sizeof(int16_t);
    const ALenum format = clip->channels() == 1 ? AL_FORMAT_MONO16 : clip->channels() == 2 ? AL_FORMAT_STEREO16 : 0;
    // Nothing to hear in the failures below; the voice still keeps its state. The miss is cached
    // so that it is logged once.
    if (!format || bytes > size_t(INT_MAX)) {
        Debug::LogError("Sound '" + clip->name() + "' cannot be played on this device: " +
                        (format ? "too long" : std::to_string(clip->channels()) + " channels, not mono or stereo"));
    } else if (bytes > 0) {
        alGetError();  // an older error must not be blamed on this clip
        alGenBuffers(1, &u.buffer);
        alBufferData(u.buffer, format, pcm.data(), ALsizei(bytes), clip->sampleRate());
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            Debug::LogError("Sound '" + clip->name() + "' could not be handed to the device at " +
                            std::to_string(clip->sampleRate()) + " Hz: " + alErrorText(error));
            if (u.buffer) alDeleteBuffers(1, &u.buffer);
            u.buffer = 0;
        }
    }
    const unsigned buffer = u.buffer;
    buffers_.emplace(clip.get(), std::move(u));
    return buffer;
}

VoiceId OpenALAudioBackend::openVoice() {
    const VoiceId id = SilentAudioBackend::openVoice();
    if (size_t(id) >= channels_.size()) channels_.resize(size_t(id) + 1);
    Channel& c = channels_[size_t(id)];
    if (!c.source) {
        alGenSources(1, &c.source);
        if (alGetError() != AL_NO_ERROR) c.source = 0;
        if (c.source) {
            // The game's sounds have no place in space: without these a mono clip goes through a
            // panner and plays quieter than a stereo one.
            alSourcei(c.source, kSourceSpatialize, AL_FALSE);
            alSourcei(c.source, AL_SOURCE_RELATIVE, AL_TRUE);
        }
    }
    return id;
}

void OpenALAudioBackend::stopSource(VoiceId voice) {
    const unsigned source = sourceFor(voice);
    if (!source || !channels_[size_t(voice)].started) return;
    alSourceStop(source);
    channels_[size_t(voice)].started = false;
}

void OpenALAudioBackend::closeVoice(VoiceId voice) {
    if (find(voice)) stopSource(voice);
    SilentAudioBackend::closeVoice(voice);
}

void OpenALAudioBackend::play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!find(voice)) return;
    stopSource(voice);
    const unsigned buffer = clip ? bufferFor(clip) : 0;
    SilentAudioBackend::play(voice, std::move(clip), settings);
    const unsigned source = sourceFor(voice);
    if (!source) return;
    // A source takes a new buffer only while stopped, as it is here.
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain(settings.volume));
    if (!buffer) return;
    alSourcePlay(source);
    channels_[size_t(voice)].started = true;
}

void OpenALAudioBackend::stop(VoiceId voice) {
    if (find(voice)) stopSource(voice);
    SilentAudioBackend::stop(voice);
}

void OpenALAudioBackend::apply(VoiceId voice, const VoiceSettings& settings) {
    if (!find(voice)) return;
    SilentAudioBackend::apply(voice, settings);
    const unsigned source = sourceFor(voice);
    if (!source) return;
    alSourcef(source, AL_GAIN, gain(settings.volume));
    // Unlike the mixer's channels, a playing source can change its looping; the game's clock
    // turns the same way, so the two stay together.
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudioBackend::advance(VoiceId voice, float dt) {
    SilentAudioBackend::advance(voice, dt);
    // A sound ends with the game's clock, not the device's, which runs on through a slow frame.
    if (find(voice) && !isPlaying(voice)) stopSource(voice);
}

void OpenALAudioBackend::setPaused(VoiceId voice, bool paused) {
    if (!find(voice)) return;
    const bool was = isPaused(voice);
    SilentAudioBackend::setPaused(voice, paused);
    const unsigned source = sourceFor(voice);
    // Only a change reaches the source: playing a source that plays starts it over.
    if (was == isPaused(voice) || !source || !channels_[size_t(voice)].started) return;
    // Played again, a paused source goes on from where it was paused.
    if (isPaused(voice))
        alSourcePause(source);
    else
        alSourcePlay(source);
}

bool OpenALAudioBackend::sourcePlaying(VoiceId voice) const {
    const unsigned source = find(voice) ? sourceFor(voice) : 0;
    if (!source) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace eng
