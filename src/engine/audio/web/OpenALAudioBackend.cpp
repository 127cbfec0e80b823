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

// emscripten's OpenAL schedules a queue's buffers on the Web Audio clock only 0.1 s ahead, from a
// timer on the page's one thread: any frame longer than that would be heard as a gap. Half a
// second ahead, a slow frame is covered by the queue (pausing and stopping still end what was
// scheduled at once). Module.gongdeAudioBytes() tells what the browser holds for the page's
// sounds: the float samples of every OpenAL buffer, for the page's tests and a look from the
// browser's console.
EM_JS(void, gongde_audio_schedule_ahead, (), {
    if (typeof AL == 'undefined') return;
    AL.QUEUE_LOOKAHEAD = 0.5;
    Module['gongdeAudioBytes'] = function() {
        var bytes = 0;
        for (var id in AL.buffers) {
            var audio = AL.buffers[id].audioBuf;
            if (audio) bytes += audio.length * audio.numberOfChannels * 4;
        }
        return bytes;
    };
});

// The rate the page's audio runs at: the queue's buffers are made at it, so that the browser
// plays them as they are. Made at the clip's rate, each buffer would be resampled on its own,
// which leaves a step of a few hundredths at every join (the interpolation does not reach into
// the next buffer): a faint tick 2.7 times a second.
EM_JS(int, gongde_audio_output_rate, (), {
    return typeof AL != 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.sampleRate : 0;
});

// Fills the Web Audio buffer that an OpenAL buffer already holds with the clip's 16-bit samples
// from frame position `from` on, taken to the buffer's rate by linear interpolation: the very
// numbers the browser gives a whole clip played at its own rate, carried across the joins and,
// when the clip loops, round its end. Returns the clip position the next buffer starts at, or
// -1 when the buffer is not one of the audio's rate and the clip's channels in no queue (then
// alBufferData makes it first). Filled in place: alBufferData makes a new Web Audio buffer on
// every call, and the browser collects the old ones only now and then, so a refill 2.7 times a
// second would otherwise leave megabytes of them behind.
EM_JS(double, gongde_audio_fill, (unsigned buffer, const int16_t* samples, int frames, int channels, int rate,
                                  double from, int loop), {
    var held = typeof AL != 'undefined' ? AL.buffers[buffer] : null;
    var audio = held ? held.audioBuf : null;
    if (!audio || held.refCount || audio.numberOfChannels != channels || !AL.currentCtx ||
        audio.sampleRate != AL.currentCtx.audioCtx.sampleRate)
        return -1;
    var step = rate / audio.sampleRate;
    var at = samples >> 1;
    var length = audio.length;
    for (var c = 0; c < channels; ++c) {
        var data = audio.getChannelData(c);
        for (var j = 0; j < length; ++j) {
            var x = from + j * step;
            if (loop && x >= frames) x %= frames;
            var i = Math.floor(x);
            if (i >= frames) {
                data[j] = 0;  // past the end of a clip that does not loop
                continue;
            }
            var next = i + 1 < frames ? i + 1 : (loop ? 0 : i);
            var a = HEAP16[at + i * channels + c];
            data[j] = (a + (HEAP16[at + next * channels + c] - a) * (x - i)) * 0.000030517578125;  // 1 / 32768
        }
    }
    var end = from + length * step;
    return loop && end >= frames ? end % frames : end;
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
    gongde_audio_schedule_ahead();
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context));
}

OpenALAudioBackend::OpenALAudioBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

OpenALAudioBackend::~OpenALAudioBackend() {
    for (const Channel& c : channels_) {
        if (!c.source) continue;
        alSourceStop(c.source);
        alSourcei(c.source, AL_BUFFER, 0);
        alDeleteSources(1, &c.source);
        if (c.queue[0]) alDeleteBuffers(kQueuedBuffers, c.queue.data());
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
    const bool stream = clip && clip->length() > kStreamAbove;
    const unsigned buffer = clip && !stream ? bufferFor(clip) : 0;
    SilentAudioBackend::play(voice, std::move(clip), settings);
    const unsigned source = sourceFor(voice);
    if (!source) return;
    Channel& c = channels_[size_t(voice)];
    c.streaming = stream;
    alSourcef(source, AL_GAIN, gain(settings.volume));
    // A looping queue would be played round and its buffers never given back: a streamed clip
    // loops by what is queued next.
    alSourcei(source, AL_LOOPING, settings.loop && !stream ? AL_TRUE : AL_FALSE);
    if (stream) {
        c.started = startStream(voice, 0);
        return;
    }
    // A source takes a new buffer only while stopped, as it is here.
    alSourcei(source, AL_BUFFER, ALint(buffer));
    if (!buffer) return;
    alSourcePlay(source);
    c.started = true;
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
    // turns the same way, so the two stay together. A streamed clip reads the flag at its end.
    if (!channels_[size_t(voice)].streaming) alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudioBackend::advance(VoiceId voice, float dt) {
    SilentAudioBackend::advance(voice, dt);
    if (!find(voice)) return;
    // A sound ends with the game's clock, not the device's, which runs on through a slow frame.
    if (!isPlaying(voice))
        stopSource(voice);
    else if (!isPaused(voice) && channels_[size_t(voice)].streaming && channels_[size_t(voice)].started)
        keepFed(voice);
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
    else if (channels_[size_t(voice)].streaming)
        keepFed(voice);
    else
        alSourcePlay(source);
}

bool OpenALAudioBackend::startStream(VoiceId voice, double firstFrame) {
    Channel& c = channels_[size_t(voice)];
    const std::shared_ptr<const AudioClip>& clip = find(voice)->clip;
    // Stopped, the source counts all its buffers played; the empty buffer clears the queue.
    alSourceStop(c.source);
    alSourcei(c.source, AL_BUFFER, 0);
    if (buffers_.count(clip.get())) return false;  // refused before, and said so then
    std::string why;
    if (clip->channels() != 1 && clip->channels() != 2) {
        why = std::to_string(clip->channels()) + " channels, not mono or stereo";
    } else {
        alGetError();  // an older error must not be blamed on this clip
        ALenum error = AL_NO_ERROR;
        if (!c.queue[0]) {
            alGenBuffers(kQueuedBuffers, c.queue.data());
            if ((error = alGetError()) != AL_NO_ERROR) c.queue = {};
        }
        int queued = 0;
        if (error == AL_NO_ERROR) {
            c.nextPosition = std::min(firstFrame, double(clip->frameCount()));
            while (queued < kQueuedBuffers && queueNext(voice, c.queue[size_t(queued)])) ++queued;
            error = alGetError();
        }
        if (error == AL_NO_ERROR) {
            if (queued > 0) alSourcePlay(c.source);
            return queued > 0;
        }
        why = "at " + std::to_string(clip->sampleRate()) + " Hz, " + alErrorText(error);
        alSourceStop(c.source);
        alSourcei(c.source, AL_BUFFER, 0);
    }
    // The miss is kept with the clips handed over whole, so that it is logged once.
    Debug::LogError("Sound '" + clip->name() + "' cannot be played on this device: " + why);
    buffers_.emplace(clip.get(), Uploaded{clip, 0});
    return false;
}

bool OpenALAudioBackend::queueNext(VoiceId voice, unsigned buffer) {
    Channel& c = channels_[size_t(voice)];
    const Voice& v = *find(voice);
    const AudioClip& clip = *v.clip;
    const std::vector<int16_t>& pcm = clip.samples();  // a deferred clip is made here
    const size_t frames = clip.frameCount();
    if (frames == 0 || (!v.settings.loop && c.nextPosition >= double(frames))) return false;
    const int channels = clip.channels();
    const auto fill = [&] {
        return gongde_audio_fill(buffer, pcm.data(), int(frames), channels, clip.sampleRate(), c.nextPosition,
                                 v.settings.loop ? 1 : 0);
    };
    double next = fill();
    if (next < 0) {
        // Made once, silent, at the audio's rate and of the queue's length; then filled in place.
        const int rate = gongde_audio_output_rate();
        if (rate <= 0) return false;
        alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, silence_.data(),
                     ALsizei(kFramesPerBuffer * size_t(channels) * sizeof(int16_t)), rate);
        next = fill();
        if (next < 0) return false;
    }
    alSourceQueueBuffers(c.source, 1, &buffer);
    c.nextPosition = next;
    return true;
}

void OpenALAudioBackend::keepFed(VoiceId voice) {
    const unsigned source = channels_[size_t(voice)].source;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) {
        // Ran dry, or played to the end of a clip that does not loop: then the game's clock
        // ends it.
        const Voice& v = *find(voice);
        if (v.settings.loop || channels_[size_t(voice)].nextPosition < double(v.clip->frameCount())) {
            const double at = double(time(voice)) * v.clip->sampleRate();
            channels_[size_t(voice)].started = startStream(voice, at > 0 ? at : 0);
        }
        return;
    }
    ALint played = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0; --played) {
        unsigned buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (buffer) queueNext(voice, buffer);
    }
    if (state == AL_PAUSED) alSourcePlay(source);
}

bool OpenALAudioBackend::sourcePlaying(VoiceId voice) const {
    const unsigned source = find(voice) ? sourceFor(voice) : 0;
    if (!source) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace eng
