#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/SilentAudioBackend.h"

struct Mix_Chunk;

namespace eng {

struct MixerCalls;

// Plays through SDL2_mixer, one mixer channel per voice, volume per channel; pitch is stored
// only. The playback state is kept in game time like the silent backend's, so game logic does
// not depend on the device.
// A long clip (the tunes) is not converted: the mixer's music hook reads it from the clip's own
// samples a device buffer at a time. The hook is one stream, so the first long clip played takes
// it; another long clip played while it is taken plays from a converted chunk, freed once no
// voice plays it.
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
    // Bytes held in the clips converted to the device's format.
    size_t convertedBytes() const;
    // The voice the music hook plays, -1 when none.
    VoiceId streamingVoice() const;
    // Clips longer than this many seconds stream; tests shorten it to hear a loop wrap soon.
    void setStreamAbove(float seconds) { streamAbove_ = seconds; }

private:
    MixerAudioBackend(const MixerCalls& mix, int rate, unsigned short format, int channels, unsigned device);
    // The clip in the device's format, converted once; a long clip's copy is kept only while a
    // voice plays it, a short one's while the backend lives.
    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
    // Frees the converted long clips that no voice plays any more.
    void releaseIdleLongChunks();
    bool isLong(const AudioClip& clip) const;
    // Whether the hook can play clip: a mono clip at the device's rate or at half of it, on a
    // 16-bit stereo device.
    bool canStream(const AudioClip& clip) const;
    // Hands the music hook voice's clip; false when the hook is taken.
    bool startStream(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings);
    // Lets the hook go when voice holds it.
    void stopStream(VoiceId voice);
    static void streamInto(void* self, unsigned char* out, int bytes);
    void ensureChannels(int count);

    struct Converted {
        std::shared_ptr<const AudioClip> clip;  // keeps the key alive
        std::unique_ptr<unsigned char[]> bytes;
        size_t size = 0;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, Converted> chunks_;

    const MixerCalls& mix_;  // the mixer, loaded when the device first opened
    int rate_;
    unsigned short format_;
    int outChannels_;
    int channels_ = 0;  // mixer channels allocated

    // What the music hook reads, on the audio thread; changed only with the device locked.
    struct Stream {
        VoiceId voice = -1;
        std::shared_ptr<const AudioClip> clip;
        const int16_t* samples = nullptr;
        size_t frames = 0;   // the clip's
        bool doubled = false;
        size_t played = 0;   // device frames written since the start, within one pass
        bool loop = false;
        bool paused = false;
        bool ended = false;  // a clip that does not loop ran out
        int volume = 0;      // 0..MIX_MAX_VOLUME
    };
    Stream stream_;
    unsigned device_;  // SDL's id of the mixer's device, 0 when unknown: then nothing streams
    float streamAbove_ = 10;
};

}  // namespace eng
