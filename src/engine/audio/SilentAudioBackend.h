#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

// Plays nothing and keeps the full playback state: headless runs, tests, and machines without a
// sound device.
class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    VoiceId openVoice() override;
    void closeVoice(VoiceId voice) override;
    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void apply(VoiceId voice, const VoiceSettings& settings) override;
    VoiceSettings settings(VoiceId voice) const override;
    void advance(VoiceId voice, float dt) override;
    void setPaused(VoiceId voice, bool paused) override;
    bool isPaused(VoiceId voice) const override;
    bool isPlaying(VoiceId voice) const override;
    float time(VoiceId voice) const override;
    std::shared_ptr<const AudioClip> clip(VoiceId voice) const override;

    size_t openVoiceCount() const;

protected:
    struct Voice {
        bool open = false;
        bool playing = false;
        bool paused = false;
        double position = 0;  // seconds into the clip
        VoiceSettings settings;
        std::shared_ptr<const AudioClip> clip;
    };
    // nullptr for an id that is not open.
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    size_t voiceSlots() const { return voices_.size(); }

private:
    std::vector<Voice> voices_;
};

}  // namespace eng
