// With the sound switched off, the tune a scene starts by itself starts silent: its first sample
// is already at volume 0, not turned down a frame later.
#include "MenuFixture.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "game/foundation/AudioManager.h"

namespace menu_test {
namespace {

class SilentStart : public MenuScenes {
protected:
    // The volume the scene's background tune was started with, read before any frame runs.
    float tuneStartedAt(const char* scene) {
        EXPECT_TRUE(world->LoadSceneNow(scene));
        eng::GameObject* audio = world->Find("AudioManager");
        EXPECT_NE(audio, nullptr);
        if (!audio) return -1;
        eng::AudioSource* tune = audio->GetComponents<eng::AudioSource>().front();
        EXPECT_TRUE(tune->isPlaying()) << scene << " starts its tune by itself";
        return tune->voiceId() >= 0 ? eng::AudioDevice::backend().settings(tune->voiceId()).volume : -1;
    }
};

TEST_F(SilentStart, EveryScenesTuneStartsAtTheSwitchedVolume) {
    for (const bool on : {false, true}) {
        storage().setSound(on);
        for (const char* scene : {"main", "GameScene"}) {
            // As in a fresh process, whatever the scene before set.
            AudioManager::AudioBackgroundVolumns = 1;
            AudioManager::AudioEffectVolumns = 1;
            EXPECT_EQ(tuneStartedAt(scene), on ? 1.0f : 0.0f) << scene << (on ? " sound on" : " sound off");
        }
    }
}

}  // namespace
}  // namespace menu_test
