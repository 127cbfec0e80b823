// Making the two background tunes: the time a tune takes from its score to a clip, and what its
// samples hold in memory, as the clip and as the desktop mixer's copy in the device's format.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "game/content/sound/GameSounds.h"
#include "game/foundation/GameConst.h"

namespace {

// The desktop mixer keeps each clip it plays converted to the device's 44.1 kHz 16-bit stereo.
constexpr double kMixerBytesPerSecond = 44100.0 * 2 * 2;

void BM_BuildTune(benchmark::State& state, const char* name) {
    std::shared_ptr<eng::AudioClip> clip;
    for (auto _ : state) {
        clip = buildClip(name);
        if (!clip) {
            state.SkipWithError("no such tune");
            return;
        }
        benchmark::DoNotOptimize(clip->samples().data());
    }
    const double megabyte = 1024.0 * 1024.0;
    state.counters["seconds"] = clip->length();
    state.counters["rate_hz"] = clip->sampleRate();
    state.counters["clip_MB"] = double(clip->samples().size() * sizeof(int16_t)) / megabyte;
    state.counters["mixer_MB"] = double(clip->length()) * kMixerBytesPerSecond / megabyte;
}
BENCHMARK_CAPTURE(BM_BuildTune, menu, GameConst::AU_BGM_MAIN)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BuildTune, battle, GameConst::AU_BGM_GAME)->Unit(benchmark::kMillisecond)->UseRealTime();

// The menu tune made again, as the first menu after a battle makes it (the battle let it go):
// what a return to the menu pays on the main thread. The tune is made a slice at a time from
// what its first making kept. SDL's dummy driver stands in for a sound card.
void BM_MenuTuneMadeAgain(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (std::string(eng::AudioDevice::open(false).name()) != "mixer") {
        state.SkipWithError("no mixer device");
        return;
    }
    buildGameClips();  // the first making, a whole loop at a time, as the loading screen makes it
    for (auto _ : state) {
        state.PauseTiming();
        buildBattleClips();  // nothing else holds the menu's tune: it goes
        state.ResumeTiming();
        const auto clips = buildGameClips();
        for (const auto& clip : clips)
            if (clip->name() == GameConst::AU_BGM_MAIN) benchmark::DoNotOptimize(clip->samples().data());
    }
    eng::AudioDevice::close();
}
BENCHMARK(BM_MenuTuneMadeAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first play of a tune: the sound device takes it in its own format (the desktop mixer's
// conversion, kept for later plays), what the first battle of a process pays at its start.
// SDL's dummy driver stands in for a sound card.
void BM_FirstPlayOfTune(benchmark::State& state, const char* name) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::AudioBackend& device = eng::AudioDevice::open(false);
    if (std::string(device.name()) != "mixer") {
        state.SkipWithError("no mixer device");
        return;
    }
    const std::shared_ptr<eng::AudioClip> made = buildClip(name);
    const eng::VoiceId voice = device.openVoice();
    for (auto _ : state) {
        state.PauseTiming();
        // A clip of its own each time: the device keeps what it converted for a clip it saw.
        auto clip = std::make_shared<eng::AudioClip>(made->name(), made->sampleRate(), made->channels(), made->samples());
        state.ResumeTiming();
        device.play(voice, clip, eng::VoiceSettings{1, 1, true});
        state.PauseTiming();
        device.stop(voice);
        state.ResumeTiming();
    }
    eng::AudioDevice::close();
}
// A few rounds: the device keeps each converted clip until it closes.
BENCHMARK_CAPTURE(BM_FirstPlayOfTune, menu, GameConst::AU_BGM_MAIN)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstPlayOfTune, battle, GameConst::AU_BGM_GAME)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
