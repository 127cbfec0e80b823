#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"

namespace eng {

class AudioClip;

// Plays one clip at a time through the audio device. Volume, pitch and loop set on the fields
// reach a playing sound at the source's next update. Playing stops when the source is disabled
// or its object deactivated; with playOnAwake it starts again when enabled.
// While the world is paused, a sound that was playing holds its place and goes on from there
// when the pause ends; one started during the pause (a button's click) plays in real time.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    // Starts clip from its beginning (restarting it when already playing); without a clip it
    // stops. Does nothing while the source is not active and enabled.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip; 0 when stopped.
    float time() const;
    // The voice on AudioDevice::backend(), -1 before the first Play.
    VoiceId voiceId() const { return hasVoice() ? voice_ : -1; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool updatesWhilePaused() const override { return true; }
    void OnDestroy() override;

private:
    VoiceSettings wanted() const;
    // The voice on the current backend, opened on first use or after the backend changed.
    VoiceId voice();
    bool hasVoice() const;

    VoiceId voice_ = -1;
    unsigned generation_ = 0;   // the device's generation the voice belongs to
    long long playFrame_ = -1;  // the frame of the last Play
    bool held_ = false;            // paused with the world
    bool playedInPause_ = false;   // started while the world was paused
};

}  // namespace eng
