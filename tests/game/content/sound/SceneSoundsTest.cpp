/*
 * Plays the game's clips through AudioManager's static functions and checks what lands on each
 * channel's source. The fixture gives every test its own save store, world and manager, with the
 * clip array filled before the test body runs. The tests then look at the manager's static source
 * pointers right after each call, without stepping the world.
 */
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "game/content/sound/GameSounds.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameConst.h"

using namespace sound_test;

namespace {

// A scene's sound object as the scenes build it: five sources and the manager holding the
// game's clips, over a save store of its own.
class SceneSounds : public ::testing::Test {
public:
    // The store is opened before the manager exists, and the five sources are added before it on
    // the same object. The build scope lasts to the end of the constructor, so the clip array is
    // filled inside it.
    SceneSounds() {
        eng::KeyValueStore::openShared(dir.file("save.sqlite"));
        eng::World::BuildScope build(world);
        eng::GameObject* object = world.CreateGameObject("AudioManager");
        for (int i = 0; i < 5; ++i) object->AddComponent<eng::AudioSource>();
        auto* manager = object->AddComponent<AudioManager>();
        manager->AudioClipArray = buildGameClips();
    }
    // The body runs before the members are destroyed, so the store is closed while the folder with
    // its file still exists.
    ~SceneSounds() override { eng::KeyValueStore::shared().close(); }

    // Members are destroyed in reverse order: the world goes first and the folder last. Declaring
    // the folder first also has it ready when the constructor asks for the save path.
    TempDir dir;
    eng::World world;
};

}  // namespace

TEST_F(SceneSounds, EveryClipTheGamePlaysIsFoundOnItsChannel) {
    using Play = void (*)(const std::string&);
    struct Case {
        const char* name;
        Play play;
        // Holds the address of the static pointer, so the checks read the source it names at that
        // moment, not a copy taken when the table was made.
        eng::AudioSource** channel;
    } cases[] = {
        {GameConst::AU_BUTTON, AudioManager::PlayAudioEffectA, &AudioManager::_AudioSource_AudioEffectA},
        {GameConst::AU_OPENBOX, AudioManager::PlayAudioEffectA, &AudioManager::_AudioSource_AudioEffectA},
        {GameConst::AU_SHOW_PROP, AudioManager::PlayAudioEffectC, &AudioManager::_AudioSource_AudioEffectC},
        {GameConst::AU_SHOOT1, AudioManager::PlayAudioEffectA, &AudioManager::_AudioSource_AudioEffectA},
        {GameConst::AU_HIT1, AudioManager::PlayAudioEffectB, &AudioManager::_AudioSource_AudioEffectB},
        {GameConst::AU_HIT4, AudioManager::PlayAudioEffectB, &AudioManager::_AudioSource_AudioEffectB},
        {GameConst::AU_BOSS_HIT0, AudioManager::PlayAudioEffectB, &AudioManager::_AudioSource_AudioEffectB},
        {GameConst::AU_DIVINE, AudioManager::PlayAudioEffectB, &AudioManager::_AudioSource_AudioEffectB},
        {GameConst::AU_PLAYER_EFFECT0, AudioManager::PlayAudioEffectC, &AudioManager::_AudioSource_AudioEffectC},
        {GameConst::AU_PLAYER_EFFECT4, AudioManager::PlayAudioEffectC, &AudioManager::_AudioSource_AudioEffectC},
        {GameConst::AU_BOSS_ROAR0, AudioManager::PlayAudioEffectC, &AudioManager::_AudioSource_AudioEffectC},
        {GameConst::AU_BOSS_COMING_TIP, AudioManager::PlayAudioEffectD, &AudioManager::_AudioSource_AudioEffectD},
        {GameConst::AU_DIE, AudioManager::PlayAudioEffectD, &AudioManager::_AudioSource_AudioEffectD},
        {GameConst::AU_EXPLOSION, AudioManager::PlayAudioEffectD, &AudioManager::_AudioSource_AudioEffectD},
        {GameConst::AU_BOSS_DIE, AudioManager::PlayAudioEffectD, &AudioManager::_AudioSource_AudioEffectD},
    };
    // Capturing starts before the first play, so a message of any level logged in the loop fails
    // the test at the end.
    LogCapture log;
    for (const Case& c : cases) {
        c.play(c.name);
        // The checks follow each play at once because cases share channels: the second case
        // replaces the first one's clip on channel A.
        ASSERT_NE((*c.channel)->clip, nullptr) << c.name;
        EXPECT_EQ((*c.channel)->clip->name(), c.name);
        EXPECT_TRUE((*c.channel)->isPlaying()) << c.name;
        EXPECT_FALSE((*c.channel)->loop) << c.name;
    }
    // The message is evaluated only when the check fails, and then there is a first line to print.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

TEST_F(SceneSounds, BothTunesStartLoopingOnTheBackgroundChannel) {
    // Nothing stops the first tune before the second starts, so the second pass also checks that a
    // playing background clip is replaced.
    for (const char* tune : {GameConst::AU_BGM_MAIN, GameConst::AU_BGM_GAME}) {
        AudioManager::PlayBackground(std::string(tune));
        eng::AudioSource* bg = AudioManager::_AudioSource_BackgroundAudio;
        ASSERT_NE(bg->clip, nullptr);
        EXPECT_EQ(bg->clip->name(), tune);
        EXPECT_TRUE(bg->loop);
        EXPECT_TRUE(bg->isPlaying());
    }
}
