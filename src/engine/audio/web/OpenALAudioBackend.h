#pragma once
#include <AL/alc.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"

namespace eng {

// Plays through OpenAL (in the browser, emscripten's OpenAL on Web Audio), one source per voice,
// volume per source; pitch is stored only, as on the desktop's mixer. The playback state is kept
// in game time like the silent backend's, so game logic does not depend on the device.
// A short clip (the effects) is handed to OpenAL whole, once. A long one (the tunes) is not: the
// browser would keep it as 32-bit floats, twice the clip. Its voice plays a queue of a few short
// buffers instead, refilled from the clip's own samples as they are played (in place, in the
// browser's buffers of the same size), round to its start when it loops.
class OpenALAudioBackend : public SilentAudioBackend {
public:
    // Opens the default device and a context; nullptr with the reason in whyNot when either fails
    // (a browser without Web Audio).
    static std::unique_ptr<OpenALAudioBackend> open(std::string& whyNot);
    ~OpenALAudioBackend() override;

    // Browsers keep a page's audio suspended until the player touches it. Opening installs
    // listeners that call this on every touch, click and key; window code may call it too, from
    // inside an input event's handler. Does nothing when no backend is open or sound already runs.
    static void resumeAfterGesture();

    const char* name() const override { return "openal"; }
    VoiceId openVoice() override;
    void closeVoice(VoiceId voice) override;
    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void apply(VoiceId voice, const VoiceSettings& settings) override;
    void advance(VoiceId voice, float dt) override;
    void setPaused(VoiceId voice, bool paused) override;

    // Clips longer than this play through the queue.
    static constexpr float kStreamAbove = 10;
    // The queue of a voice that plays a long clip: so many buffers of so many frames each, at
    // the audio's rate (at 48 kHz 0.34 s a buffer and 1.4 s in all), more than the half second
    // that is scheduled ahead on the Web Audio clock: a frame of up to half a second leaves no
    // gap.
    static constexpr int kQueuedBuffers = 4;
    static constexpr size_t kFramesPerBuffer = 16384;

    // Whether OpenAL itself is sounding the voice's source.
    bool sourcePlaying(VoiceId voice) const;
    // The short clips handed to OpenAL so far, each once, those that could not sound included,
    // and the long clips that could not.
    size_t bufferCount() const { return buffers_.size(); }

private:
    OpenALAudioBackend(ALCdevice* device, ALCcontext* context);
    // The clip as an OpenAL buffer, made on first play and kept while the backend lives; 0 when
    // it cannot sound (logged once).
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
    // The voice's source, made with the voice's first slot; 0 when OpenAL gave none.
    unsigned sourceFor(VoiceId voice) const;
    void stopSource(VoiceId voice);
    // Empties the voice's queue and fills it anew from the clip's frame first; false, with the
    // reason logged once a clip, when the clip cannot sound.
    bool startStream(VoiceId voice, double firstFrame);
    // Puts the clip's next frames into buffer and queues it; false when a clip that does not loop
    // has been queued to its end.
    bool queueNext(VoiceId voice, unsigned buffer);
    // Refills the buffers played since the last call and lets a paused source go on. A source
    // that ran dry (the page hidden, a stall longer than the queue) starts again where the
    // game's clock stands.
    void keepFed(VoiceId voice);

    struct Uploaded {
        std::shared_ptr<const AudioClip> clip;  // keeps the key alive
        unsigned buffer = 0;
    };
    struct Channel {
        unsigned source = 0;
        bool started = false;  // played since the last stop, so it may still sound
        bool streaming = false;  // plays the queue below rather than one whole clip
        std::array<unsigned, kQueuedBuffers> queue{};  // made with the voice's first long clip, kept
        double nextPosition = 0;  // in the clip's frames, where the next buffer queued begins
    };
    std::map<const AudioClip*, Uploaded> buffers_;
    std::vector<Channel> channels_;  // by voice id
    // What a queue's buffer is made of before its first fill: silence of the queue's length.
    std::vector<int16_t> silence_ = std::vector<int16_t>(kFramesPerBuffer * 2);
    ALCdevice* device_;
    ALCcontext* context_;
};

}  // namespace eng
