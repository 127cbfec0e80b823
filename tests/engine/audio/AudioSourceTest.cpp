/*
 * Checks the playback state of AudioSource on the silent backend, where a clip moves on as
 * world.step hands out time, so no test sleeps or needs a sound card. A test builds a source on
 * the fixture's world, calls Play, steps some frames, then reads isPlaying and time, or asks the
 * backend about the source's voiceId. The device is reached through static calls and shared by all
 * sources, so the fixture opens it before each test and closes it after.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

std::shared_ptr<AudioClip> clipOf(float seconds, const char* name = "clip") {
    const int rate = 1000;
    // At 1000 samples a second, 0.3 s gives 300 samples. The added half rounds to the nearest
    // count, since the cast alone would cut a product just under 300 down to 299 and shorten the
    // clip.
    return AudioClip::fromSamples(name, std::vector<float>(size_t(seconds * rate + 0.5f), 0.2f), rate);
}

class SilentAudio : public ::testing::Test {
protected:
    void SetUp() override { AudioDevice::open(true); }
    // Runs before the world member is destroyed, so sources still alive at the end of a test are
    // torn down with the device already closed.
    void TearDown() override { AudioDevice::close(); }

    AudioSource* source(std::shared_ptr<AudioClip> clip) {
        GameObject* o = world.CreateGameObject("audio");
        auto* s = o->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // With the default step, n frames are n tenths of a second of game time: frames(3) moves a
    // clip to 0.3 s.
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }

    World world;
};

}  // namespace

TEST_F(SilentAudio, HeadlessOpenDoesNotTouchSdlAudio) {
    EXPECT_STREQ(AudioDevice::backend().name(), "silent");
    EXPECT_TRUE(AudioDevice::isOpen());
    // SetUp has already opened the device; a zero mask means that this left SDL's audio subsystem
    // uninitialised.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SilentAudio, PlayAndStop) {
    AudioSource* s = source(clipOf(1));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Play takes effect at once, but the position stays at 0 until a frame is stepped.
    EXPECT_FLOAT_EQ(s->time(), 0);
    frames(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    frames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SilentAudio, AOneShotEndsOnceItsLengthHasPassedWhateverTheUpdateOrder) {
    // The sound is started by a behaviour updated before the source, and by one updated after.
    struct Starter : Behaviour {
        AudioSource* target = nullptr;
        void Update() override {
            if (target) target->Play();
            // Cleared so that Play runs once; calling it every frame would restart the clip each
            // time and it would never end.
            target = nullptr;
        }
    };
    for (bool starterFirst : {true, false}) {
        World w;
        GameObject* o = w.CreateGameObject("o");
        Starter* starter = starterFirst ? o->AddComponent<Starter>() : nullptr;
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clipOf(0.5f);
        if (!starter) starter = o->AddComponent<Starter>();
        starter->target = s;
        // The starting frame must not count towards the clip, whichever component updates first.
        // The four steps below then bring it to 0.4 s of 0.5, still playing, and the one after
        // them reaches 0.5 and ends it. Were the starting frame counted when the starter runs
        // first, the clip would end one step early.
        w.step(0.1f);  // played in this frame
        ASSERT_TRUE(s->isPlaying()) << starterFirst;
        for (int i = 0; i < 4; ++i) {
            w.step(0.1f);
            EXPECT_TRUE(s->isPlaying()) << starterFirst << " after " << (i + 1) * 0.1f << " s";
        }
        w.step(0.1f);
        EXPECT_FALSE(s->isPlaying()) << starterFirst;
        EXPECT_FLOAT_EQ(s->time(), 0) << starterFirst;
    }
}

TEST_F(SilentAudio, ALoopingClipPlaysOnAndWrapsUntilStopped) {
    AudioSource* s = source(clipOf(0.3f));
    s->loop = true;
    s->Play();
    frames(10);  // one second: three whole loops and a tenth
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SilentAudio, APausedWorldHoldsTheTuneAtItsPlaceAndAClickStartedInThePausePlays) {
    AudioSource* tune = source(clipOf(10));
    tune->loop = true;
    tune->Play();
    frames(13);  // 1.3 s in
    ASSERT_NEAR(tune->time(), 1.3f, 1e-3f);
    AudioBackend& backend = AudioDevice::backend();

    world.setPaused(true);
    // The pause is passed on to the voice during a step, so one frame has to run before the
    // backend is asked.
    frames(1);
    EXPECT_TRUE(backend.isPaused(tune->voiceId())) << "the voice itself is held, so the device goes quiet";
    AudioSource* click = source(clipOf(0.25f, "click"));
    click->Play();
    frames(50);  // five seconds paused
    EXPECT_TRUE(tune->isPlaying()) << "held, not stopped";
    EXPECT_NEAR(tune->time(), 1.3f, 1e-3f);
    EXPECT_FALSE(backend.isPaused(click->voiceId()));
    EXPECT_FALSE(click->isPlaying()) << "a sound started in the pause plays out in real time";

    world.setPaused(false);
    frames(1);
    EXPECT_FALSE(backend.isPaused(tune->voiceId()));
    // The frame that resumes counts as well: it and these four add 0.5 s to the 1.3 s held, which
    // gives 1.8.
    frames(4);
    EXPECT_NEAR(tune->time(), 1.8f, 1e-3f) << "on from where it stood";
}

TEST_F(SilentAudio, TurningLoopOffLetsTheClipEndAtItsLength) {
    AudioSource* s = source(clipOf(0.3f));
    s->loop = true;
    s->Play();
    frames(4);  // 0.1 s into the second pass
    // What matters now is the place within the current pass, not the total time played. The source
    // has played 0.4 s, more than the clip's 0.3, yet stands at 0.1; the next frame takes it to
    // 0.2, and the 0.15 after that passes 0.3 and ends it.
    s->loop = false;
    frames(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    frames(1, 0.15f);  // past the end of this pass, now the last
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SilentAudio, PlayingAgainRestartsFromTheBeginning) {
    AudioSource* s = source(clipOf(0.5f));
    s->Play();
    frames(4);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    frames(4);
    EXPECT_TRUE(s->isPlaying());  // would have ended at 0.5 s without the restart
    frames(1);
    EXPECT_FALSE(s->isPlaying());

    // Swapping the clip and playing replaces what the source held.
    s->clip = clipOf(2, "other");
    s->Play();
    EXPECT_EQ(AudioDevice::backend().clip(s->voiceId())->name(), "other");
    // The source is still playing the two-second clip here, so Play without a clip must also end
    // the old sound, not just decline to start a new one.
    s->clip = nullptr;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SilentAudio, VolumePitchAndLoopReachTheVoiceAtPlayAndWhilePlaying) {
    AudioSource* s = source(clipOf(1));
    s->volume = 0.25f;
    s->pitch = 1.5f;
    s->Play();
    AudioBackend& backend = AudioDevice::backend();
    EXPECT_FLOAT_EQ(backend.settings(s->voiceId()).volume, 0.25f);
    EXPECT_FLOAT_EQ(backend.settings(s->voiceId()).pitch, 1.5f);
    EXPECT_FALSE(backend.settings(s->voiceId()).loop);
    s->volume = 0;
    s->loop = true;
    // Play passes the settings on immediately, while fields changed during playback are picked up
    // by the next step.
    frames(1);
    EXPECT_FLOAT_EQ(backend.settings(s->voiceId()).volume, 0);
    EXPECT_TRUE(backend.settings(s->voiceId()).loop);
    EXPECT_TRUE(s->isPlaying());  // silence is still playing
}

TEST_F(SilentAudio, SourcesOnOneObjectPlayIndependentlyInTheirOrder) {
    GameObject* o = world.CreateGameObject("AudioManager");
    for (int i = 0; i < 5; ++i) o->AddComponent<AudioSource>()->clip = clipOf(0.2f * float(i + 1));
    // The checks below go by index, so the list has to come back in the order the components were
    // added; the clip lengths, 0.2 to 1.0 s, prove it.
    const std::vector<AudioSource*> sources = o->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(sources[size_t(i)]->clip->length(), 0.2f * float(i + 1));
    for (AudioSource* s : sources) s->Play();
    sources[2]->Stop();
    frames(3);  // 0.3 s: the first has ended, the third was stopped
    EXPECT_EQ(std::vector<bool>({sources[0]->isPlaying(), sources[1]->isPlaying(), sources[2]->isPlaying(),
                                 sources[3]->isPlaying(), sources[4]->isPlaying()}),
              std::vector<bool>({false, true, false, true, true}));
}

TEST_F(SilentAudio, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    GameObject* o;
    AudioSource* s;
    {
        World::BuildScope scope(world);  // fields are set before Awake, as a scene would have them
        o = world.CreateGameObject("music");
        s = o->AddComponent<AudioSource>();
        s->clip = clipOf(1);
        s->playOnAwake = true;
        s->loop = true;
    }
    // No frame has been stepped: leaving the build scope is enough to start the source.
    EXPECT_TRUE(s->isPlaying());
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->setEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    o->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // an inactive source stays silent
    EXPECT_FALSE(s->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());

    AudioSource* quiet = o->AddComponent<AudioSource>();
    quiet->clip = clipOf(1);
    EXPECT_FALSE(quiet->isPlaying());  // without playOnAwake nothing starts by itself
}

TEST_F(SilentAudio, DestroyedSourcesGiveTheirVoiceBack) {
    // Casting to a reference throws if another backend is open, so the test fails here instead of
    // counting on the wrong type.
    auto& silent = dynamic_cast<SilentAudioBackend&>(AudioDevice::backend());
    AudioSource* a = source(clipOf(1));
    AudioSource* b = source(clipOf(1));
    a->Play();
    b->Play();
    EXPECT_EQ(silent.openVoiceCount(), 2u);
    EXPECT_NE(a->voiceId(), b->voiceId());
    // One source goes with its whole object and the other as a single component, and both ways
    // must release the voice. The count is read after a frame, and neither pointer may be used
    // from then on.
    world.Destroy(a->gameObject());
    world.Destroy(b);
    frames(1);
    EXPECT_EQ(silent.openVoiceCount(), 0u);
}

TEST_F(SilentAudio, SourcesOutliveAReopenedDevice) {
    AudioSource* s = source(clipOf(1));
    s->Play();
    AudioDevice::close();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(AudioDevice::isOpen());
    s->Play();  // plays on the silent stand-in until a device is opened again
    EXPECT_TRUE(s->isPlaying());
    // What was started while the device was closed does not carry over. The source needs a new
    // Play, and its time counts from there: two frames give 0.2 s.
    AudioDevice::open(true);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    frames(2);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
}
