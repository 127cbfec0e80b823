/*
 * Ties a component's life cycle to one voice on the current audio backend. Play() opens the voice
 * on demand and starts the clip; Update() then carries changed settings, world pauses and elapsed
 * time to the backend each frame. A voice id counts only together with the device generation it
 * was opened under, so each use of it first goes through hasVoice() or voice().
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"

namespace eng {

AudioSource::~AudioSource() {
    if (hasVoice()) AudioDevice::backend().closeVoice(voice_);
}

VoiceSettings AudioSource::wanted() const { return {volume, pitch, loop}; }

// After the backend is replaced, the same number may be another source's voice, so the generation
// must match too.
bool AudioSource::hasVoice() const { return voice_ >= 0 && generation_ == AudioDevice::generation(); }

VoiceId AudioSource::voice() {
    if (!hasVoice()) {
        voice_ = AudioDevice::backend().openVoice();
        generation_ = AudioDevice::generation();
    }
    return voice_;
}

void AudioSource::Play() {
    if (!gameObject() || !isActiveAndEnabled() || isDestroyed()) return;
    AudioDevice::backend().play(voice(), clip, wanted());
    playFrame_ = world().time().frameCount;
    held_ = false;
    playedInPause_ = world().paused();
}

void AudioSource::Stop() {
    if (hasVoice()) AudioDevice::backend().stop(voice_);
}

bool AudioSource::isPlaying() const { return hasVoice() && AudioDevice::backend().isPlaying(voice_); }

float AudioSource::time() const { return hasVoice() ? AudioDevice::backend().time(voice_) : 0.0f; }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (!hasVoice()) return;
    AudioBackend& backend = AudioDevice::backend();
    const VoiceSettings want = wanted();
    const VoiceSettings have = backend.settings(voice_);
    // Compared with what the backend holds, so direct writes to the public fields are noticed
    // without setters.
    if (want.volume != have.volume || want.pitch != have.pitch || want.loop != have.loop) backend.apply(voice_, want);
    const Time& time = world().time();
    const bool paused = world().paused();
    // The exemption lasts for one pause: a sound still playing at the next one is held like the
    // others.
    if (!paused) playedInPause_ = false;
    const bool hold = paused && !playedInPause_;
    // The backend is told only when the state changes; Play() resets held_ to match a freshly
    // started voice.
    if (hold != held_) {
        backend.setPaused(voice_, hold);
        held_ = hold;
    }
    if (held_) return;
    // A sound started earlier in this frame begins counting next frame, whatever the update order.
    if (playFrame_ != time.frameCount) backend.advance(voice_, paused ? time.unscaledDeltaTime : time.deltaTime);
}

void AudioSource::OnDestroy() {
    if (hasVoice()) AudioDevice::backend().closeVoice(voice_);
    // Keeps the destructor, which makes the same check, from closing the voice a second time.
    voice_ = -1;
}

}  // namespace eng
