#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/SilentAudioBackend.h"

struct Mix_Chunk;

namespace eng {

// Plays through SDL2_mixer, one mixer channel per voice, volume per channel; pitch is stored
// only. The playback state is kept in game time like the silent backend's, so game logic does
// not depend on the device.
class MixerAudioBackend : public SilentAudioBackend {
public:
    // Opens SDL audio and the mixer; nullptr with the reason in whyNot when either fails.
    static std::unique_ptr<MixerAudioBackend> open(std::string& whyNot);
    ~MixerAudioBackend() override;

    const char* name() const override { return "mixer"; }
    VoiceId openVoice() override;
    void closeVoice(VoiceId voice) override;
    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void apply(VoiceId voice, const VoiceSettings& settings) override;
    void advance(VoiceId voice, float dt) override;
    void setPaused(VoiceId voice, bool paused) override;

    // Whether the mixer itself is sounding the voice's channel.
    bool channelPlaying(VoiceId voice) const;
    // Whether the mixer holds the voice's channel paused.
    bool channelPaused(VoiceId voice) const;
    int channelCount() const { return channels_; }
    int deviceRate() const { return rate_; }

private:
    MixerAudioBackend(int rate, unsigned short format, int channels);
    // The clip in the device's format, converted once and kept while the backend lives.
    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
    void ensureChannels(int count);

    struct Converted {
        std::shared_ptr<const AudioClip> clip;  // keeps the key alive
        std::unique_ptr<unsigned char[]> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, Converted> chunks_;
    int rate_;
    unsigned short format_;
    int outChannels_;
    int channels_ = 0;  // mixer channels allocated
};

}  // namespace eng
