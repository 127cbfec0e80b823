#include "game/scenes/MainScene.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DataManager.h"
#include "game/content/sound/GameSounds.h"
#include "game/foundation/GameConst.h"
#include "game/platform/AndroidSdk.h"
#include "game/scenes/MainSceneParts.h"

void registerMainScene(eng::World& world) { world.registerScene(kMainSceneName, &buildMainScene); }

void buildMainScene(eng::World& w) {
    eng::World::BuildScope scope(w);
    // The bridge first: the menu tells the host it is shown as soon as it wakes.
    w.CreateGameObject("AndroidSdk")->AddComponent<AndroidSdk>();

    eng::GameObject* audioObj = w.CreateGameObject("AudioManager");
    std::vector<eng::AudioSource*> sources;
    for (int i = 0; i < 5; ++i) sources.push_back(audioObj->AddComponent<eng::AudioSource>());
    auto* audio = audioObj->AddComponent<AudioManager>();
    audio->AudioClipArray = buildGameClips();
    // The background channel starts the menu's tune by itself.
    for (const auto& clip : audio->AudioClipArray)
        if (clip && clip->name() == GameConst::AU_BGM_MAIN) sources[0]->clip = clip;
    sources[0]->loop = true;
    // Silent from its first sample when the sound is off: it starts before the manager wakes.
    sources[0]->volume = AudioManager::switchedVolume();
    sources[0]->playOnAwake = true;

    const MainSceneParts::Stages stages = MainSceneParts::buildStages(w);

    // The lot plates are drawn for every lot of the table.
    int lotCount = 16;
    if (DataManager::Instance().init())
        for (const DivineEntity& lot : DataManager::Instance().divineList) lotCount = std::max(lotCount, lot.divineId + 1);

    eng::GameObject* canvas = w.CreateGameObject("MainCanvas");
    canvas->AddComponent<eng::Canvas>();
    MainSceneParts::buildScreens(w, canvas, stages, lotCount);
}
