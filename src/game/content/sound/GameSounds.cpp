#include "game/content/sound/GameSounds.h"

#include <algorithm>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Concurrency.h"
#include "engine/core/Log.h"
#include "game/content/sound/EffectSounds.h"
#include "game/content/sound/OnePoleFilter.h"
#include "game/content/sound/Tunes.h"
#include "game/foundation/GameConst.h"

namespace {

using sound::SoundBuffer;

struct Recipe {
    std::function<SoundBuffer(int rate)> build;
    float peak;  // how loud it ends up: frequent sounds softer, big moments louder
    bool loop = false;
    int rate = kGameSoundRate;
};

const std::map<std::string, Recipe>& recipes() {
    using namespace sound;
    static const std::map<std::string, Recipe> table = [] {
        std::map<std::string, Recipe> t;
        t[GameConst::AU_BUTTON] = {buttonSound, 0.6f};
        t[GameConst::AU_OPENBOX] = {openBoxSound, 0.75f};
        t[GameConst::AU_SHOW_PROP] = {showPropSound, 0.7f};
        // The light shot comes with every bullet, many a second: it stays well under the rest.
        t[GameConst::AU_SHOOT1] = {[](int r) { return shootSound(r, false); }, 0.42f};
        t[GameConst::AU_SHOOT0] = {[](int r) { return shootSound(r, true); }, 0.6f};
        const char* hits[] = {GameConst::AU_HIT1, GameConst::AU_HIT2, GameConst::AU_HIT3, GameConst::AU_HIT4, GameConst::AU_HIT5};
        for (int k = 0; k < 5; ++k) t[hits[k]] = {[k](int r) { return hitSound(r, k + 1); }, 0.55f};
        const char* bossHits[] = {GameConst::AU_BOSS_HIT0, GameConst::AU_BOSS_HIT1, GameConst::AU_BOSS_HIT2};
        for (int k = 0; k < 3; ++k) t[bossHits[k]] = {[k](int r) { return bossHitSound(r, k); }, 0.7f};
        t[GameConst::AU_DIVINE] = {divineSound, 0.7f};
        const char* powers[] = {GameConst::AU_PLAYER_EFFECT0, GameConst::AU_PLAYER_EFFECT1, GameConst::AU_PLAYER_EFFECT2,
                                GameConst::AU_PLAYER_EFFECT3, GameConst::AU_PLAYER_EFFECT4};
        for (int k = 0; k < 5; ++k) t[powers[k]] = {[k](int r) { return powerUpSound(r, k); }, 0.6f + 0.05f * float(k)};
        t[GameConst::AU_BOSS_ROAR0] = {bossRoarSound, 0.85f};
        t[GameConst::AU_BOSS_COMING_TIP] = {bossComingSound, 0.85f};
        t[GameConst::AU_DIE] = {dieSound, 0.75f};
        t[GameConst::AU_EXPLOSION] = {explosionSound, 0.85f};
        t[GameConst::AU_BOSS_DIE] = {bossDieSound, 0.9f};
        t[GameConst::AU_BOSS_FIGHT] = {bossFightSound, 0.85f};
        // Tunes sit under the effects, which play on top of them.
        t[GameConst::AU_BGM_MAIN] = {mainTune, 0.5f, true, kTuneRate};
        t[GameConst::AU_BGM_GAME] = {battleTune, 0.55f, true, kTuneRate};
        return t;
    }();
    return table;
}

// Each effect's length in frames at kGameSoundRate, as its code makes it: all the silent device
// needs of a sound, so that a run without a sound device makes none. A test holds every entry
// to the clip made, and names the new count when a sound's length changes.
const std::map<std::string, size_t>& frameCounts() {
    static const std::map<std::string, size_t> table = {
        {"Button", 5292},         {"openBox", 41895},         {"showProp", 27342},      {"shoot0", 7497},
        {"shoot1", 3749},         {"hit1", 4851},             {"hit2", 4410},           {"hit3", 5733},
        {"hit4", 3969},           {"hit5", 5292},             {"boss_hit0", 10584},     {"boss_hit1", 12348},
        {"boss_hit2", 8820},      {"divine", 48510},          {"playEffect0", 14994},   {"playEffect1", 18434},
        {"playEffect2", 19228},   {"playEffect3", 22138},     {"playEffect4", 22756},   {"boss_roar0", 63945},
        {"boss_coming_tip", 79380}, {"die", 55125},           {"explosion", 30870},     {"boss_die", 105840},
        {"boss_fight", 79380},
    };
    return table;
}

// An effect starts and ends on silence, without a step that would click, and carries no DC.
void finishEffect(SoundBuffer& s, float peak) {
    sound::OnePoleFilter dc(sound::OnePoleFilter::Mode::HighPass, 20, s.rate());
    s.process([&](float x) { return dc.process(x); });
    s.fadeIn(0.001f);
    s.fadeOut(std::min(0.012f, 0.1f * s.seconds()));
    s.normalize(peak);
}

// How loud a whole tune is before and after its soft limit: what a slice of it is finished with.
struct TuneLevels {
    float raw = 0;
    float driven = 0;
};

// The two halves of normalize(1), drive, normalize(peak), with the levels of the whole tune, so
// that a slice made on its own is finished sample for sample as the whole was.
void limitTune(SoundBuffer& s, const TuneLevels& levels) {
    if (levels.raw > 0) s.scale(1.0f / levels.raw);
    s.drive(1.4f);
}
void levelTune(SoundBuffer& s, const TuneLevels& levels, float peak) {
    if (levels.driven > 0) s.scale(peak / levels.driven);
}

// A tune is already seamless; a soft limit keeps one loud drum stroke from setting its level.
TuneLevels finishTune(SoundBuffer& s, float peak) {
    TuneLevels levels;
    levels.raw = s.peak();
    limitTune(s, levels);
    levels.driven = s.peak();
    levelTune(s, levels, peak);
    return levels;
}

sound::Samples render(const Recipe& r) {
    SoundBuffer s = r.build(r.rate);
    if (r.loop)
        finishTune(s, r.peak);
    else
        finishEffect(s, r.peak);
    return std::move(s).release();
}

std::shared_ptr<eng::AudioClip> make(const std::string& name, const Recipe& r) {
    return eng::AudioClip::fromSamplesLetGo(name, render(r), r.rate);
}

// What making the menu tune again needs from its first making.
struct MenuTuneMaking {
    sound::MainTuneStart start;
    TuneLevels levels;
};

struct MadeMenuTune {
    std::shared_ptr<eng::AudioClip> clip;
    MenuTuneMaking making;
};

const Recipe& menuTuneRecipe() { return recipes().at(GameConst::AU_BGM_MAIN); }

MadeMenuTune makeMenuTune() {
    const Recipe& r = menuTuneRecipe();
    sound::MadeMainTune made = sound::makeMainTune(r.rate);
    const TuneLevels levels = finishTune(made.tune, r.peak);
    return {eng::AudioClip::fromSamplesLetGo(GameConst::AU_BGM_MAIN, std::move(made.tune).release(), r.rate),
            {std::move(made.start), levels}};
}

// A slice of four bars at a time: the notes a slice makes for itself and its 1.2 MB of floats
// are all the making holds beside the clip. Notes that recur in other slices are made again
// there: about 190 ms on the main thread as the menu comes back, against 140 ms with one cache
// of notes for the whole tune, which holds 8 to 10 MB more at that moment.
// The same samples as the first making's, a slice at a time straight into the clip.
std::shared_ptr<eng::AudioClip> makeMenuTuneAgain(const MenuTuneMaking& making) {
    const Recipe& r = menuTuneRecipe();
    sound::MainTuneSlices slices(r.rate, making.start);
    return eng::AudioClip::fromParts(GameConst::AU_BGM_MAIN, r.rate, slices.frames(), [&](size_t) {
        SoundBuffer& slice = slices.next(slices.sliceFrames());
        limitTune(slice, making.levels);
        levelTune(slice, making.levels, r.peak);
        return std::span<const float>(slice.samples());
    });
}

// Without a sound device nothing is heard: the clips are made when first needed, and the silent
// device needs only the lengths, which the table above tells. Asked on the main thread only: the
// device is opened and closed there, also while the clips' thread is still making them.
bool nothingIsHeard() { return std::string_view(eng::AudioDevice::backend().name()) == "silent"; }

}  // namespace

std::shared_ptr<eng::AudioClip> buildClip(const std::string& name) {
    const auto& table = recipes();
    const auto it = table.find(name);
    if (it == table.end()) {
        eng::Debug::LogError("No sound named '" + name + "' in the game's sounds");
        return nullptr;
    }
    return make(name, it->second);
}

size_t knownFrameCount(const std::string& name) {
    const auto& table = frameCounts();
    const auto it = table.find(name);
    return it != table.end() && !isLoopingClip(name) ? it->second : 0;
}

bool isLoopingClip(const std::string& name) {
    const auto& table = recipes();
    const auto it = table.find(name);
    return it != table.end() && it->second.loop;
}

namespace {

// The page's memory never shrinks: a tune let go there would only be made again.
#ifdef __EMSCRIPTEN__
constexpr bool kMenuTuneLetGo = false;
#else
constexpr bool kMenuTuneLetGo = true;
#endif

// Every clip of GameConst::allAudioNames(), in that order, as the first call makes them.
struct MadeClips {
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    std::optional<MenuTuneMaking> menuTune;  // when it was made here, to be made again
};

MadeClips makeGameClips(bool silent) {
    const std::vector<std::string>& names = GameConst::allAudioNames();
    const auto& table = recipes();
    MadeClips out;
    if (silent) {
        for (const std::string& name : names) {
            const auto it = table.find(name);
            if (it == table.end()) {
                out.clips.push_back(buildClip(name));  // logs the missing name
                continue;
            }
            const Recipe* recipe = &it->second;
            // Made only when something asks for the samples (a test, a recording); the clip
            // takes its samples as the engine's plain floats.
            const auto made = [recipe] {
                const sound::Samples s = render(*recipe);
                return std::vector<float>(s.begin(), s.end());
            };
            out.clips.push_back(eng::AudioClip::deferred(name, recipe->rate, made, knownFrameCount(name)));
        }
        return out;
    }
    // The tunes take most of the time: a thread makes them while the effects are made here.
    // One after the other, not side by side: each holds tens of megabytes of working
    // buffers while it is made, which would otherwise add up at the start's memory peak.
    std::optional<MenuTuneMaking> menuTune;
    auto tunesMade = eng::runBeside([&names, &table, &menuTune] {
        std::map<std::string, std::shared_ptr<eng::AudioClip>> made;
        for (const std::string& name : names) {
            if (!isLoopingClip(name)) continue;
            if (name != GameConst::AU_BGM_MAIN) {
                made[name] = make(name, table.at(name));
                continue;
            }
            MadeMenuTune menu = makeMenuTune();
            made[name] = std::move(menu.clip);
            menuTune = std::move(menu.making);
        }
        return made;
    });
    std::map<std::string, std::shared_ptr<eng::AudioClip>> effects;
    for (const std::string& name : names)
        if (!isLoopingClip(name)) effects[name] = buildClip(name);
    const std::map<std::string, std::shared_ptr<eng::AudioClip>> tunes = tunesMade.get();
    for (const std::string& name : names) {
        const auto tune = tunes.find(name);
        out.clips.push_back(tune != tunes.end() ? tune->second : effects.at(name));
    }
    out.menuTune = std::move(menuTune);
    return out;
}

// The clips the scenes are given. All are held for good but the menu's tune, made on a sound
// device: a battle, which does not play it, lets it go (its 4.5 MB of samples go with the
// menu's scene), and the next menu makes it again from what its first making kept.
class HeldClips {
public:
    explicit HeldClips(bool silent) : made_(makeGameClips(silent)) {
        const std::vector<std::string>& names = GameConst::allAudioNames();
        menuAt_ = size_t(std::find(names.begin(), names.end(), GameConst::AU_BGM_MAIN) - names.begin());
    }

    std::vector<std::shared_ptr<eng::AudioClip>> all() {
        const std::lock_guard<std::mutex> hold(lock_);
        if (menuAt_ < made_.clips.size() && !made_.clips[menuAt_] && made_.menuTune) {
            made_.clips[menuAt_] = menuTune_.lock();  // still held by a scene
            if (!made_.clips[menuAt_]) made_.clips[menuAt_] = makeMenuTuneAgain(*made_.menuTune);
        }
        return made_.clips;
    }

    std::vector<std::shared_ptr<eng::AudioClip>> allButTheMenuTune() {
        const std::lock_guard<std::mutex> hold(lock_);
        std::vector<std::shared_ptr<eng::AudioClip>> out;
        for (size_t i = 0; i < made_.clips.size(); ++i)
            if (i != menuAt_) out.push_back(made_.clips[i]);
        if (kMenuTuneLetGo && made_.menuTune && menuAt_ < made_.clips.size() && made_.clips[menuAt_]) {
            menuTune_ = made_.clips[menuAt_];
            made_.clips[menuAt_].reset();
        }
        return out;
    }

private:
    std::mutex lock_;
    MadeClips made_;
    size_t menuAt_ = 0;
    std::weak_ptr<eng::AudioClip> menuTune_;  // while let go: alive as long as a scene holds it
};

// The clips, made by the first call as the device then was (silent: without a sound device).
HeldClips& heldClips(bool silent) {
    static HeldClips held(silent);
    return held;
}

}  // namespace

std::vector<std::shared_ptr<eng::AudioClip>> buildGameClips() { return heldClips(nothingIsHeard()).all(); }

std::vector<std::shared_ptr<eng::AudioClip>> buildBattleClips() {
    return heldClips(nothingIsHeard()).allButTheMenuTune();
}

void prepareGameClips() {
    if (!eng::threadsAvailable()) {
        buildGameClips();
        return;
    }
    // The tables the making reads are built here, before the thread's future: statics are
    // destroyed in the reverse order of their making, so at the process's exit the future's
    // destructor waits for the thread before the tables go.
    recipes();
    frameCounts();
    GameConst::allAudioNames();
    static const std::future<void> making = eng::runBeside([silent = nothingIsHeard()] { heldClips(silent); });
    (void)making;
}
