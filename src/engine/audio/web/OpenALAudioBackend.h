#pragma once
#include <AL/alc.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"

namespace eng {

// Plays through OpenAL (in the browser, emscripten's OpenAL on Web Audio), one source per voice,
// volume per source; pitch is stored only, as on the desktop's mixer. The playback state is kept
// in game time like the silent backend's, so game logic does not depend on the device.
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

    // Whether OpenAL itself is sounding the voice's source.
    bool sourcePlaying(VoiceId voice) const;
    // The clips handed to OpenAL so far, each once, those that could not sound included.
    size_t bufferCount() const { return buffers_.size(); }

private:
    OpenALAudioBackend(ALCdevice* device, ALCcontext* context);
    // The clip as an OpenAL buffer, made on first play and kept while the backend lives; 0 when
    // it cannot sound (logged once).
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
    // The voice's source, made with the voice's first slot; 0 when OpenAL gave none.
    unsigned sourceFor(VoiceId voice) const;
    void stopSource(VoiceId voice);

    struct Uploaded {
        std::shared_ptr<const AudioClip> clip;  // keeps the key alive
        unsigned buffer = 0;
    };
    struct Channel {
        unsigned source = 0;
        bool started = false;  // played since the last stop, so it may still sound
    };
    std::map<const AudioClip*, Uploaded> buffers_;
    std::vector<Channel> channels_;  // by voice id
    ALCdevice* device_;
    ALCcontext* context_;
};

}  // namespace eng
