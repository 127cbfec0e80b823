/*
 * Plays named or given clips on five sound sources that are shared through statics. Awake fills
 * the clip map, binds the sources and sets the volumes; until then the channels are null and a
 * play request only logs. A play by name looks the clip up and hands it to the overload that takes
 * a clip, which copies the current volume and pitch to the channel before starting it. The volume
 * setters change the bound channels at once and also keep the value for later plays and in the
 * key-value store. OnDestroy unbinds the sources.
 */
#include "game/foundation/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/foundation/PlayerStorage.h"

// Awake overwrites both volumes with 0 or 1 from the sound switch. The pitches are not touched
// there and reach a channel when a clip is next played on it.
float AudioManager::AudioBackgroundVolumns = 1.0f;
float AudioManager::AudioEffectVolumns = 1.0f;
float AudioManager::AudioBackgroundPitch = 1.0f;
float AudioManager::AudioEffectPitch = 1.0f;
// Holds shared pointers, so a clip stays alive while it is in the map, even after the manager that
// listed it is gone.
std::map<std::string, AudioManager::Clip> AudioManager::_DicAudioClipLib;
// Plain pointers that own nothing: the sources belong to the manager's object, which is why
// OnDestroy has to clear them.
std::vector<eng::AudioSource*> AudioManager::_AudioSourceArray;
eng::AudioSource* AudioManager::_AudioSource_BackgroundAudio = nullptr;
eng::AudioSource* AudioManager::_AudioSource_AudioEffectA = nullptr;
eng::AudioSource* AudioManager::_AudioSource_AudioEffectB = nullptr;
eng::AudioSource* AudioManager::_AudioSource_AudioEffectC = nullptr;
eng::AudioSource* AudioManager::_AudioSource_AudioEffectD = nullptr;

namespace {
constexpr int kChannels = 5;
}

void AudioManager::Awake() {
    // Starts from an empty map, so clips of an earlier manager can no longer be found by name.
    _DicAudioClipLib = {};
    for (const Clip& clip : AudioClipArray) {
        if (!clip) {
            eng::Debug::LogError("AudioManager: AudioClipArray holds an empty entry");
            continue;
        }
        // emplace leaves an existing entry alone, so the first clip of a name wins.
        if (!_DicAudioClipLib.emplace(clip->name(), clip).second)
            eng::Debug::LogError("AudioManager: two clips are named \"" + clip->name() + "\"; the first is kept");
    }

    _AudioSourceArray = gameObject()->GetComponents<eng::AudioSource>();
    if (_AudioSourceArray.size() < size_t(kChannels))
        eng::Debug::LogError("AudioManager: the object \"" + gameObject()->name() + "\" holds " +
                             std::to_string(_AudioSourceArray.size()) + " sound sources, 5 are needed");
    // A missing source becomes null instead of an index past the end. With three sources,
    // background, A and B work while C and D stay null, which the play, stop and volume functions
    // check for.
    auto source = [](size_t i) { return i < _AudioSourceArray.size() ? _AudioSourceArray[i] : nullptr; };
    _AudioSource_BackgroundAudio = source(0);
    _AudioSource_AudioEffectA = source(1);
    _AudioSource_AudioEffectB = source(2);
    _AudioSource_AudioEffectC = source(3);
    _AudioSource_AudioEffectD = source(4);

    // Comes after the binding, since the setters write to the bound channels. They also store the
    // value, so each Awake replaces the saved volumes with 0 or 1.
    const float volume = switchedVolume();
    SetAudioBackgroundVolumns(volume);
    SetAudioEffectVolumns(volume);
}

float AudioManager::switchedVolume() { return PlayerStorage::Instance().getSound() ? 1.0f : 0.0f; }

void AudioManager::OnDestroy() {
    // The statics must not outlive the sources they point at.
    bool bound = false;
    // A newer manager may have rebound the statics before this one goes. Then none of the sources
    // is on this object, and they must stay as they are. The pointers are followed here, so the
    // sources must still exist at this point.
    for (eng::AudioSource* s : _AudioSourceArray)
        if (s && s->gameObject() == gameObject()) bound = true;
    if (!bound) return;
    _AudioSourceArray.clear();
    _AudioSource_BackgroundAudio = _AudioSource_AudioEffectA = _AudioSource_AudioEffectB = nullptr;
    _AudioSource_AudioEffectC = _AudioSource_AudioEffectD = nullptr;
}

// Logs an error and returns null for an unknown name; operation only names the caller in that
// message.
AudioManager::Clip AudioManager::findClip(const std::string& name, const char* operation) {
    auto it = _DicAudioClipLib.find(name);
    if (it != _DicAudioClipLib.end()) return it->second;
    eng::Debug::LogError(std::string("[AudioManager/") + operation + "()] no clip named \"" + name + "\"");
    return nullptr;
}

void AudioManager::PlayBackground(const std::string& strAudioName) {
    if (strAudioName.empty()) {
        eng::Debug::LogWarning("[AudioManager/PlayBackground()] strAudioName==null !");
        return;
    }
    // A null result stops here, as findClip has already reported it and the other overload would
    // add a second warning.
    if (Clip clip = findClip(strAudioName, "PlayBackground")) PlayBackground(clip);
}

void AudioManager::PlayBackground(const Clip& audioClip) {
    eng::AudioSource* channel = _AudioSource_BackgroundAudio;
    if (!channel) {
        eng::Debug::LogWarning("[AudioManager/PlayBackground()] no sound source for this channel");
        return;
    }
    // A background track that is already set is never restarted.
    if (audioClip && channel->clip == audioClip) return;
    // Set before the null check, so a call with a null clip still updates the channel's volume and
    // pitch, and leaves its clip and loop flag alone.
    channel->volume = AudioBackgroundVolumns;
    channel->pitch = AudioBackgroundPitch;
    if (!audioClip) {
        eng::Debug::LogWarning("[AudioManager/PlayBackground()] audioClip==null !");
        return;
    }
    channel->loop = true;
    channel->clip = audioClip;
    channel->Play();
}

namespace {
// Named only when a warning needs it: a sound plays with every shot and hit.
std::string effectOperation(char letter) { return std::string("PlayAudioEffect") + letter; }
}  // namespace

// Common path of the four effect channels. A channel has one clip at a time, so a new effect takes
// the place of the last one there. Unlike the background, the same clip is played again on each
// call.
void AudioManager::playEffect(eng::AudioSource* channel, char letter, const Clip& audioClip) {
    if (!channel) {
        eng::Debug::LogWarning("[AudioManager/" + effectOperation(letter) + "()] no sound source for this channel");
        return;
    }
    channel->volume = AudioEffectVolumns;
    channel->pitch = AudioEffectPitch;
    if (!audioClip) {
        eng::Debug::LogWarning("[AudioManager/" + effectOperation(letter) + "()] audioClip==null ! Please Check! ");
        return;
    }
    channel->loop = false;
    channel->clip = audioClip;
    channel->Play();
}

void AudioManager::playEffectNamed(eng::AudioSource* channel, char letter, const std::string& strAudioEffctName) {
    if (strAudioEffctName.empty()) {
        eng::Debug::LogWarning("[AudioManager/" + effectOperation(letter) + "()] strAudioEffctName==null ! Please Check! ");
        return;
    }
    // Looks the name up directly, so the operation string is built only when the clip is missing;
    // findClip then repeats the search just to log it.
    auto it = _DicAudioClipLib.find(strAudioEffctName);
    if (it == _DicAudioClipLib.end()) {
        findClip(strAudioEffctName, effectOperation(letter).c_str());  // reports the missing clip
        return;
    }
    playEffect(channel, letter, it->second);
}

void AudioManager::PlayAudioEffectA(const std::string& name) { playEffectNamed(_AudioSource_AudioEffectA, 'A', name); }
void AudioManager::PlayAudioEffectA(const Clip& clip) { playEffect(_AudioSource_AudioEffectA, 'A', clip); }
void AudioManager::PlayAudioEffectB(const std::string& name) { playEffectNamed(_AudioSource_AudioEffectB, 'B', name); }
void AudioManager::PlayAudioEffectB(const Clip& clip) { playEffect(_AudioSource_AudioEffectB, 'B', clip); }
void AudioManager::PlayAudioEffectC(const std::string& name) { playEffectNamed(_AudioSource_AudioEffectC, 'C', name); }
void AudioManager::PlayAudioEffectC(const Clip& clip) { playEffect(_AudioSource_AudioEffectC, 'C', clip); }
void AudioManager::PlayAudioEffectD(const std::string& name) { playEffectNamed(_AudioSource_AudioEffectD, 'D', name); }
void AudioManager::PlayAudioEffectD(const Clip& clip) { playEffect(_AudioSource_AudioEffectD, 'D', clip); }

namespace {
// Lets the stop functions be called before Awake or after OnDestroy, when the channels are null.
void stop(eng::AudioSource* channel) {
    if (channel) channel->Stop();
}
}  // namespace

void AudioManager::StopPlayAudioEffectA() { stop(_AudioSource_AudioEffectA); }
void AudioManager::StopPlayAudioEffectB() { stop(_AudioSource_AudioEffectB); }
void AudioManager::StopPlayAudioEffectC() { stop(_AudioSource_AudioEffectC); }
void AudioManager::StopPlayAudioEffectD() { stop(_AudioSource_AudioEffectD); }
void AudioManager::StopPlayAudioBackGround() { stop(_AudioSource_BackgroundAudio); }

// Works without a bound source too: the value is kept in the static, and PlayBackground copies it
// to the channel later.
void AudioManager::SetAudioBackgroundVolumns(float floAudioBGVolumns) {
    if (_AudioSource_BackgroundAudio) _AudioSource_BackgroundAudio->volume = floAudioBGVolumns;
    AudioBackgroundVolumns = floAudioBGVolumns;
    eng::KeyValueStore::shared().SetFloat("AudioBackgroundVolumns", floAudioBGVolumns);
}

void AudioManager::SetAudioEffectVolumns(float floAudioEffectVolumns) {
    // Reaches effects that are already playing; later ones get the value from the static in
    // playEffect.
    for (eng::AudioSource* channel :
         {_AudioSource_AudioEffectA, _AudioSource_AudioEffectB, _AudioSource_AudioEffectC, _AudioSource_AudioEffectD})
        if (channel) channel->volume = floAudioEffectVolumns;
    AudioEffectVolumns = floAudioEffectVolumns;
    eng::KeyValueStore::shared().SetFloat("AudioEffectVolumns", floAudioEffectVolumns);
}
