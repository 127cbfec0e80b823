/*
 * Simulates playback without output: each voice is a slot with a position in seconds that moves
 * only when advance() is called. Voice ids are indices into the slot vector, and the operations on
 * a voice look it up through find(), so an id that is not open is ignored or answered with a
 * default. A voice marked as playing always has a clip, which advance() and time() rely on.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace eng {

namespace {
// A looping voice's position within its clip.
double wrap(double position, double length) { return length > 0 ? std::fmod(position, length) : 0; }
}  // namespace

SilentAudioBackend::Voice* SilentAudioBackend::find(VoiceId voice) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (voice < 0 || size_t(voice) >= voices_.size() || !voices_[size_t(voice)].open) return nullptr;
    return &voices_[size_t(voice)];
}

const SilentAudioBackend::Voice* SilentAudioBackend::find(VoiceId voice) const {
    return const_cast<SilentAudioBackend*>(this)->find(voice);
}

VoiceId SilentAudioBackend::openVoice() {
    auto freeSlot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.open; });
    // Slots are reused but never removed, so open ids stay valid. Growing the vector can move the
    // slots, so a pointer from find() must not be kept across this call.
    if (freeSlot == voices_.end()) freeSlot = voices_.insert(voices_.end(), Voice{});
    *freeSlot = Voice{};
    freeSlot->open = true;
    return VoiceId(freeSlot - voices_.begin());
}

void SilentAudioBackend::closeVoice(VoiceId voice) {
    // Resetting the slot also lets go of its share of the clip.
    if (Voice* v = find(voice)) *v = Voice{};
}

size_t SilentAudioBackend::openVoiceCount() const {
    return size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.open; }));
}

void SilentAudioBackend::play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    Voice* v = find(voice);
    if (!v) return;
    v->settings = settings;
    v->position = 0;
    // Without a clip the voice is stopped. Read before the clip is moved from below.
    v->playing = clip != nullptr;
    v->paused = false;
    v->clip = std::move(clip);
}

void SilentAudioBackend::stop(VoiceId voice) {
    if (Voice* v = find(voice)) {
        // The clip stays in the slot, so clip() still returns it after a stop.
        v->playing = false;
        v->paused = false;
        v->position = 0;
    }
}

void SilentAudioBackend::setPaused(VoiceId voice, bool paused) {
    // A voice that is not playing cannot become paused.
    if (Voice* v = find(voice)) v->paused = paused && v->playing;
}

bool SilentAudioBackend::isPaused(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && v->paused;
}

void SilentAudioBackend::apply(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* v = find(voice)) v->settings = settings;
}

VoiceSettings SilentAudioBackend::settings(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->settings : VoiceSettings{};
}

void SilentAudioBackend::advance(VoiceId voice, float dt) {
    Voice* v = find(voice);
    if (!v || !v->playing || v->paused || dt <= 0) return;
    v->position += dt;
    if (v->settings.loop) {
        // A deferred tune is left unmade until its play position is asked for: time() wraps then.
        if (v->clip->ready()) v->position = wrap(v->position, v->clip->length());
        // A looping voice never ends by itself; it skips the end check below.
        return;
    }
    // Asking the length renders a deferred clip whose frame count was not given. An empty clip
    // ends at its first advance.
    if (v->position >= v->clip->length()) {
        v->playing = false;
        v->position = 0;
    }
}

bool SilentAudioBackend::isPlaying(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && v->playing;
}

float SilentAudioBackend::time(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v || !v->playing) return 0.0f;
    // Wrapped here as well, since the position of an unmade looping clip keeps growing: 7 seconds
    // into a 3-second clip reads as 1.
    return float(v->settings.loop ? wrap(v->position, v->clip->length()) : v->position);
}

std::shared_ptr<const AudioClip> SilentAudioBackend::clip(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->clip : nullptr;
}

}  // namespace eng
