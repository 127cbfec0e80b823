#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

// All game sound: clips by name and five channels on the manager's object — source 0 the
// looping background, sources 1..4 the one-shot effect channels A..D. Everything is static so
// any code can play a sound; the most recently created manager binds the statics.
class AudioManager : public eng::Behaviour {
public:
    using Clip = std::shared_ptr<eng::AudioClip>;

    // Set by the scene; each clip's name is its key.
    std::vector<Clip> AudioClipArray;

    static float AudioBackgroundVolumns;
    static float AudioEffectVolumns;
    static float AudioBackgroundPitch;
    static float AudioEffectPitch;
    static std::map<std::string, Clip> _DicAudioClipLib;
    static std::vector<eng::AudioSource*> _AudioSourceArray;
    static eng::AudioSource* _AudioSource_BackgroundAudio;
    static eng::AudioSource* _AudioSource_AudioEffectA;
    static eng::AudioSource* _AudioSource_AudioEffectB;
    static eng::AudioSource* _AudioSource_AudioEffectC;
    static eng::AudioSource* _AudioSource_AudioEffectD;

    // Builds the clip map, binds the five sources and applies the sound switch.
    void Awake() override;
    // Unbinds the statics if they still point at this manager's sources.
    void OnDestroy() override;

    static void PlayBackground(const std::string& strAudioName);
    static void PlayBackground(const Clip& audioClip);
    static void PlayAudioEffectA(const std::string& strAudioEffctName);
    static void PlayAudioEffectA(const Clip& audioClip);
    static void PlayAudioEffectB(const std::string& strAudioEffctName);
    static void PlayAudioEffectB(const Clip& audioClip);
    static void PlayAudioEffectC(const std::string& strAudioEffctName);
    static void PlayAudioEffectC(const Clip& audioClip);
    static void PlayAudioEffectD(const std::string& strAudioEffctName);
    static void PlayAudioEffectD(const Clip& audioClip);
    static void StopPlayAudioEffectA();
    static void StopPlayAudioEffectB();
    static void StopPlayAudioEffectC();
    static void StopPlayAudioEffectD();
    static void StopPlayAudioBackGround();
    // The volume the stored sound switch asks for: 1 on, 0 off. A scene gives it to a source
    // that starts by itself, before the manager wakes and sets the channels.
    static float switchedVolume();
    static void SetAudioBackgroundVolumns(float floAudioBGVolumns);
    static void SetAudioEffectVolumns(float floAudioEffectVolumns);

private:
    static void playEffect(eng::AudioSource* channel, char letter, const Clip& audioClip);
    static void playEffectNamed(eng::AudioSource* channel, char letter, const std::string& strAudioEffctName);
    static Clip findClip(const std::string& name, const char* operation);
};
