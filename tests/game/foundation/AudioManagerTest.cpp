/*
 * Exercises the game's audio manager with a real World and short tones made in memory. Creating a
 * manager binds its object's audio sources to static members, and the tests read clip, volume,
 * loop and play state back through those members. Because the binding is static, it is shared by
 * all managers, and a test has to build one before it can play anything. Volume changes are also
 * read back from the key-value store that the fixture supplies.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FoundationTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/PlayerStorage.h"

using foundation_test::LogCapture;
using foundation_test::ScratchStore;

namespace {

// Makes a quiet sine at 8000 samples per second, so the default second is 8000 samples. That is
// long enough for a tone to be still playing after the short world steps used below.
std::shared_ptr<eng::AudioClip> tone(const std::string& name, float seconds = 1.0f) {
    std::vector<float> samples(size_t(8000 * seconds));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(float(i) * 0.1f);
    return eng::AudioClip::fromSamples(name, std::move(samples), 8000);
}

// A scene's sound object: five sources and the manager, with a clip for every name the game plays.
class AudioManagerTest : public ::testing::Test {
public:
    // Sources are added before the manager, and their order decides which channel each one
    // becomes. The clips are assigned only after AddComponent, so the build scope has to stay open
    // until then: the manager's set-up must find the array filled.
    eng::GameObject* makeManager(int sources = 5, std::vector<std::shared_ptr<eng::AudioClip>> clips = {}) {
        eng::World::BuildScope build(world);
        eng::GameObject* object = world.CreateGameObject("AudioManager");
        for (int i = 0; i < sources; ++i) object->AddComponent<eng::AudioSource>();
        auto* manager = object->AddComponent<AudioManager>();
        // An empty list means one tone for each name in GameConst, so a caller cannot use it to
        // ask for a manager without clips.
        if (clips.empty())
            for (const std::string& name : GameConst::allAudioNames()) clips.push_back(tone(name));
        manager->AudioClipArray = std::move(clips);
        return object;
    }
    // These read the static binding on every call, so they follow a newer manager and give null
    // once nothing is bound.
    eng::AudioSource* bg() const { return AudioManager::_AudioSource_BackgroundAudio; }
    eng::AudioSource* a() const { return AudioManager::_AudioSource_AudioEffectA; }
    eng::AudioSource* b() const { return AudioManager::_AudioSource_AudioEffectB; }
    eng::AudioSource* c() const { return AudioManager::_AudioSource_AudioEffectC; }
    eng::AudioSource* d() const { return AudioManager::_AudioSource_AudioEffectD; }

    // Declared before world so that it outlives it: members are destroyed in reverse order, and
    // the world goes while the store still exists.
    ScratchStore store;
    eng::World world;
};

TEST_F(AudioManagerTest, CreationBindsTheChannelsInSourceOrder) {
    eng::GameObject* object = makeManager();
    const auto sources = object->GetComponents<eng::AudioSource>();
    EXPECT_EQ(AudioManager::_AudioSourceArray, sources);
    EXPECT_EQ(bg(), sources[0]);
    EXPECT_EQ(a(), sources[1]);
    EXPECT_EQ(b(), sources[2]);
    EXPECT_EQ(c(), sources[3]);
    EXPECT_EQ(d(), sources[4]);
    EXPECT_EQ(AudioManager::_DicAudioClipLib.size(), GameConst::allAudioNames().size());
    for (eng::AudioSource* s : sources) EXPECT_FLOAT_EQ(s->volume, 1.0f);
}

TEST_F(AudioManagerTest, ThePlayedClipGoesToItsChannel) {
    makeManager();
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    AudioManager::PlayAudioEffectD(GameConst::AU_EXPLOSION);
    AudioManager::PlayBackground(GameConst::AU_BGM_GAME);
    EXPECT_EQ(a()->clip->name(), "Button");
    EXPECT_TRUE(a()->isPlaying());
    // Effects play once, while the background track below loops.
    EXPECT_FALSE(a()->loop);
    EXPECT_EQ(d()->clip->name(), "explosion");
    EXPECT_EQ(bg()->clip->name(), "bgm_game");
    EXPECT_TRUE(bg()->loop);
    EXPECT_TRUE(bg()->isPlaying());
    EXPECT_EQ(b()->clip, nullptr);
}

TEST_F(AudioManagerTest, TheBackgroundTrackAlreadyHeldIsNotRestarted) {
    makeManager();
    AudioManager::PlayBackground(GameConst::AU_BGM_MAIN);
    // Thirty steps of 1/60 s advance the track by about 0.5 s, past the 0.3 s checked and still
    // inside the one-second tone.
    for (int i = 0; i < 30; ++i) world.step(1 / 60.f);
    const float played = bg()->time();
    EXPECT_GT(played, 0.3f);
    AudioManager::PlayBackground(GameConst::AU_BGM_MAIN);
    EXPECT_FLOAT_EQ(bg()->time(), played);

    // The manager compares the clip the channel holds, not whether it is playing. Stopping keeps
    // the clip, so asking for the same track does nothing, and it takes a different track to start
    // the sound again.
    AudioManager::StopPlayAudioBackGround();
    AudioManager::PlayBackground(GameConst::AU_BGM_MAIN);
    EXPECT_FALSE(bg()->isPlaying()) << "held, even though stopped";

    AudioManager::PlayBackground(GameConst::AU_BGM_GAME);
    EXPECT_TRUE(bg()->isPlaying());
    EXPECT_EQ(bg()->clip->name(), "bgm_game");
}

TEST_F(AudioManagerTest, ASecondPlayCutsOffTheFirstOnItsChannelOnly) {
    makeManager();
    AudioManager::PlayAudioEffectC(GameConst::AU_SHOW_PROP);
    AudioManager::PlayAudioEffectB(GameConst::AU_HIT1);
    // Both channels are now about 0.2 s in. The new clip on B must start again near 0, while C
    // keeps its position.
    world.step(0.2f);
    AudioManager::PlayAudioEffectB(GameConst::AU_HIT2);
    EXPECT_EQ(b()->clip->name(), "hit2");
    EXPECT_LT(b()->time(), 0.01f);
    EXPECT_EQ(c()->clip->name(), "showProp");
    EXPECT_TRUE(c()->isPlaying());
    EXPECT_GT(c()->time(), 0.1f);
}

TEST_F(AudioManagerTest, WithSoundOffEveryChannelIsSilentButStillPlays) {
    PlayerStorage::Instance().setSound(false);
    makeManager();
    // Checked before anything is played, so the silence has to come from creating the manager with
    // sound already off.
    for (eng::AudioSource* s : AudioManager::_AudioSourceArray) EXPECT_FLOAT_EQ(s->volume, 0.0f);
    AudioManager::PlayAudioEffectB(GameConst::AU_BOSS_HIT0);
    AudioManager::PlayBackground(GameConst::AU_BGM_MAIN);
    EXPECT_TRUE(b()->isPlaying());
    EXPECT_FLOAT_EQ(b()->volume, 0.0f);
    EXPECT_FLOAT_EQ(bg()->volume, 0.0f);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_FLOAT_EQ(store.kv().GetFloat("AudioBackgroundVolumns", -1), 0.0f);
    EXPECT_FLOAT_EQ(store.kv().GetFloat("AudioEffectVolumns", -1), 0.0f);
}

TEST_F(AudioManagerTest, EffectVolumeLeavesTheBackgroundAlone) {
    makeManager();
    // One call has three effects: it changes the four effect sources at once, the static member
    // and the stored value.
    AudioManager::SetAudioEffectVolumns(0.5f);
    for (eng::AudioSource* s : {a(), b(), c(), d()}) EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_FLOAT_EQ(bg()->volume, 1.0f);
    EXPECT_FLOAT_EQ(AudioManager::AudioEffectVolumns, 0.5f);
    EXPECT_FLOAT_EQ(store.kv().GetFloat("AudioEffectVolumns", -1), 0.5f);
    // Starting a clip must keep the volume set above and not return to full.
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    EXPECT_FLOAT_EQ(a()->volume, 0.5f);
    AudioManager::SetAudioBackgroundVolumns(0.25f);
    EXPECT_FLOAT_EQ(bg()->volume, 0.25f);
    EXPECT_FLOAT_EQ(store.kv().GetFloat("AudioBackgroundVolumns", -1), 0.25f);
}

TEST_F(AudioManagerTest, AnEmptyNameWarnsAndTouchesNothing) {
    makeManager();
    // Pairs each play function with the accessor of its channel. The type of play also picks the
    // overload that takes a name over the one that takes a clip.
    struct Case {
        void (*play)(const std::string&);
        eng::AudioSource* (AudioManagerTest::*channel)() const;
        const char* warning;
    };
    const std::vector<Case> cases{
        {&AudioManager::PlayAudioEffectA, &AudioManagerTest::a,
         "[AudioManager/PlayAudioEffectA()] strAudioEffctName==null ! Please Check! "},
        {&AudioManager::PlayAudioEffectB, &AudioManagerTest::b,
         "[AudioManager/PlayAudioEffectB()] strAudioEffctName==null ! Please Check! "},
        {&AudioManager::PlayAudioEffectC, &AudioManagerTest::c,
         "[AudioManager/PlayAudioEffectC()] strAudioEffctName==null ! Please Check! "},
        {&AudioManager::PlayAudioEffectD, &AudioManagerTest::d,
         "[AudioManager/PlayAudioEffectD()] strAudioEffctName==null ! Please Check! "},
        {&AudioManager::PlayBackground, &AudioManagerTest::bg, "[AudioManager/PlayBackground()] strAudioName==null !"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.warning);
        LogCapture log;
        eng::AudioSource* channel = (this->*k.channel)();
        // A value that playing would replace with the channel's set volume, so finding 0.3
        // afterwards shows that the name is checked before the volume is applied.
        channel->volume = 0.3f;
        k.play("");
        EXPECT_TRUE(log.has(eng::LogLevel::Warning, k.warning));
        EXPECT_FLOAT_EQ(channel->volume, 0.3f);
        EXPECT_EQ(channel->clip, nullptr);
    }
}

TEST_F(AudioManagerTest, AMissingClipWarnsAfterTheVolumeIsApplied) {
    makeManager();
    AudioManager::SetAudioEffectVolumns(0.8f);
    LogCapture log;
    // The opposite order to the empty name: with a null clip the volume goes from 0.1 to 0.8
    // first, and only then does the clip check stop the call.
    a()->volume = 0.1f;
    b()->volume = 0.1f;
    AudioManager::PlayAudioEffectA(AudioManager::Clip{});
    AudioManager::PlayAudioEffectB(AudioManager::Clip{});
    AudioManager::PlayBackground(AudioManager::Clip{});
    EXPECT_TRUE(log.has(eng::LogLevel::Warning, "[AudioManager/PlayAudioEffectA()] audioClip==null ! Please Check! "));
    EXPECT_TRUE(log.has(eng::LogLevel::Warning, "[AudioManager/PlayAudioEffectB()] audioClip==null ! Please Check! "));
    EXPECT_TRUE(log.has(eng::LogLevel::Warning, "[AudioManager/PlayBackground()] audioClip==null !"));
    EXPECT_FLOAT_EQ(a()->volume, 0.8f);
    EXPECT_FLOAT_EQ(b()->volume, 0.8f);
    EXPECT_FALSE(a()->isPlaying());
}

TEST_F(AudioManagerTest, AnUnknownNameIsAnErrorAndPlaysNothing) {
    makeManager();
    LogCapture log;
    AudioManager::PlayAudioEffectC("no_such_clip");
    // Exactly one error, so the failed lookup must not be reported a second time further on.
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1u);
    EXPECT_EQ(c()->clip, nullptr);
    EXPECT_FALSE(c()->isPlaying());
}

TEST_F(AudioManagerTest, SetUpMistakesAreReportedWhenTheManagerIsCreated) {
    LogCapture log;
    // Three sources cover the background, A and B, which leaves C and D null. The repeated name is
    // reported and stored once, so three clips give two library entries. The two missing sources
    // together count as one error.
    makeManager(3, {tone("Button"), tone("Button"), tone("die")});
    EXPECT_EQ(log.count(eng::LogLevel::Error), 2u) << "a duplicate name and too few sources";
    EXPECT_EQ(AudioManager::_DicAudioClipLib.size(), 2u);
    EXPECT_EQ(c(), nullptr);
    AudioManager::PlayAudioEffectD(GameConst::AU_DIE);  // no fifth source: a warning, no crash
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1u);
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    EXPECT_TRUE(a()->isPlaying());
}

TEST_F(AudioManagerTest, TheNewestManagerBindsAndAGoneManagerUnbinds) {
    eng::GameObject* first = makeManager();
    eng::GameObject* second = makeManager();
    EXPECT_EQ(bg()->gameObject(), second);
    world.DestroyImmediate(first);
    EXPECT_EQ(bg()->gameObject(), second) << "an older manager leaves the newer binding";
    // Destroying the manager that owns the binding clears it, so no static pointer is left to a
    // destroyed source.
    world.DestroyImmediate(second);
    EXPECT_EQ(bg(), nullptr);
    EXPECT_TRUE(AudioManager::_AudioSourceArray.empty());
    LogCapture log;
    // Without a manager only the play call warns; stopping and setting the volume pass silently,
    // hence a single warning.
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    AudioManager::StopPlayAudioEffectA();
    AudioManager::SetAudioEffectVolumns(1.0f);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1u);
}

}  // namespace
