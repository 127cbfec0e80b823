#pragma once
#include <memory>

namespace eng {

class AudioClip;

// A playback slot; each AudioSource holds one.
using VoiceId = int;

// How a voice plays: what a source hands to its voice.
struct VoiceSettings {
    float volume = 1;  // 0..1
    float pitch = 1;   // stored; playback runs at normal speed
    bool loop = false;
};

// The output that sources talk to. Playback state advances in game time, so the game sees the
// same isPlaying and time whether or not a sound device is behind it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "silent", "mixer" (desktop) or "openal" (web).
    virtual const char* name() const = 0;
    // A new stopped voice.
    virtual VoiceId openVoice() = 0;
    // Stops the voice and frees its slot; unknown ids are ignored.
    virtual void closeVoice(VoiceId voice) = 0;
    // Starts clip from its beginning, replacing whatever the voice played. A null clip stops it.
    virtual void play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId voice) = 0;
    // New volume, pitch and loop flag, taking effect on what is playing.
    virtual void apply(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual VoiceSettings settings(VoiceId voice) const = 0;
    // Moves the voice's play position on by dt seconds of game time; a clip that does not loop
    // stops at its end, a looping one wraps.
    virtual void advance(VoiceId voice, float dt) = 0;
    // Holds a playing voice at its play position, or lets a held one go on from there. A held
    // voice still counts as playing; play and stop end the hold.
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    virtual bool isPaused(VoiceId voice) const = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Play position in seconds; 0 when stopped.
    virtual float time(VoiceId voice) const = 0;
    // The clip last given to play, even after it stopped.
    virtual std::shared_ptr<const AudioClip> clip(VoiceId voice) const = 0;
};

}  // namespace eng
