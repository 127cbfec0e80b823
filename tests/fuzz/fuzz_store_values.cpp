// Any values in the save store, as a damaged or edited file could hold them, under every key
// the game reads, then any sequence of the game's storage calls: no crash, no undefined
// arithmetic, and the results stay inside what the game can show.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Clock.h"
#include "game/foundation/PlayerStorage.h"
#include "game/foundation/TimeTool.h"

namespace {

// Reads the input front to back; past its end everything reads as zero.
struct Reader {
    const uint8_t* data;
    size_t size;
    // Index of the next unread byte; reading moves it forward and nothing moves it back.
    size_t pos = 0;

    bool done() const { return pos >= size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    // Builds the number from four bytes, highest first, with missing ones read as zero: 01 02 at
    // the end of the input gives 0x01020000. The bits are copied into an int, so FF FF FF FF is -1
    // and negative values are reached too.
    int number() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        int out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
    // A length-prefixed text.
    std::string text() {
        const size_t n = std::min<size_t>(byte(), size - std::min(pos, size));
        std::string out(reinterpret_cast<const char*>(data + pos), n);
        pos += n;
        return out;
    }
};

// Keys are split by the type the game keeps under them, so a step can write the matching type or
// deliberately cross them.
const char* const kIntKeys[] = {PlayerStorage::PLAYER_MAX_TITLE,      PlayerStorage::PLAYER_PROP_COUNT,
                                PlayerStorage::PLAYER_SETTING_SOUND,  PlayerStorage::PLAYER_CUR_LEVEL,
                                PlayerStorage::PLAYER_DIVINE_FREE_COUNT, PlayerStorage::PLAYER_ADD_DESKTOP,
                                PlayerStorage::PLAYER_SETTING_VIBRATE};
const char* const kTextKeys[] = {PlayerStorage::PLAYER_LEVEL_XIAOYAO, PlayerStorage::PLAYER_DIVINE_TIME,
                                 PlayerStorage::PLAYER_DIVINE_TIME_ATTACK, PlayerStorage::PLAYER_DIVINE_TIME_RATE,
                                 PlayerStorage::PLAYER_DIVINE_TIME_GD};

// The remainder makes any byte a valid index: with seven keys, byte 9 picks index 2.
template <class T, size_t N>
const T& pick(const T (&items)[N], uint8_t b) {
    return items[b % N];
}

}  // namespace

// Runs once per process, so the inputs share one store file.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::scratchStore();
    return 0;
}

// Plays the input as a small program. Each step reads an operation byte and a selector byte, then
// whatever arguments that operation takes: 05 00 00 00 00 07 calls setCurLevel(7). After each step
// the getters are checked, so a failure points at the step that caused it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::KeyValueStore& kv = eng::KeyValueStore::shared();
    // The store outlives a single input; without this, values left by earlier inputs would make a
    // finding impossible to repeat from its own bytes.
    kv.DeleteAll();
    // A fixed now keeps the countdowns dependent on the input and not on when it runs.
    eng::Clock::setOverride(std::chrono::system_clock::time_point(std::chrono::seconds(1773480413)));
    PlayerStorage& s = PlayerStorage::Instance();
    Reader in{data, size};
    // The cap bounds the time spent on a long input.
    for (int steps = 0; steps < 64 && !in.done(); ++steps) {
        const uint8_t op = in.byte();
        const uint8_t which = in.byte();
        const std::string countsBefore = kv.GetString(PlayerStorage::PLAYER_LEVEL_XIAOYAO, "");
        switch (op % 12) {
            case 0: kv.SetInt(pick(kIntKeys, which), in.number()); break;
            case 1: kv.SetString(pick(kTextKeys, which), in.text()); break;
            // The lowest bit of `which` picks the key list and the next bit picks text or float.
            // For example, 3 puts a float under the integer key at index 1.
            case 2: {  // the wrong type under a key
                const char* key = which % 2 ? pick(kIntKeys, which / 2) : pick(kTextKeys, which / 2);
                if (which % 4 < 2) kv.SetString(key, in.text());
                else kv.SetFloat(key, float(in.number()) / 7.0f);
                break;
            }
            case 3: s.setTitle(in.number()); break;
            case 4: s.setGongDe(in.number()); break;
            case 5: s.setCurLevel(in.number()); break;
            // The remainder keeps its sign, so floors run from -11 to 11 and include ones outside
            // the ten that exist.
            case 6: s.setBossCount(in.number() % 12, in.number()); break;
            case 7: s.setFreeDivineCount(in.number()); break;
            case 8: s.setDivineSecond(static_cast<TIMERTYPE>(which % 5), in.number()); break;
            // Reaches about two million either way, far outside the 0.2 to 1.5 that getLmd must
            // return.
            case 9: s.setLmd(float(in.number()) / 1000.0f); break;
            case 10: s.setSound(which % 2); break;
            case 11: s.setDesktop(); break;
        }
        const int title = s.getTitle();
        fuzz::require(title >= 0 && title <= 7, "title " + std::to_string(title));
        // Whatever is stored, what the game reads lies in the range it relies on.
        fuzz::require(s.getGongDe() >= 0, "merit " + std::to_string(s.getGongDe()));
        const int floor = s.getCurLevel();
        fuzz::require(floor >= -1 && floor <= 9, "floor won " + std::to_string(floor));
        const float lmd = s.getLmd();
        // A NaN fails both comparisons, so it is caught here as well.
        fuzz::require(lmd >= 0.2f && lmd <= 1.5f, "sensitivity " + std::to_string(lmd));
        (void)s.getSound();
        (void)s.getVibrate();
        fuzz::require(s.getFreeDivineCount() >= 0, "free draws " + std::to_string(s.getFreeDivineCount()));
        (void)s.getDesktopState();
        // Floors -1 and 10 lie just outside the ten counts and must still get an answer that is
        // not negative.
        for (int f = -1; f <= 10; ++f)
            fuzz::require(s.getBossCount(f) >= 0, "bosses on floor " + std::to_string(f));
        // Reads all five timers whichever one was written; the shape check accepts digits and
        // colons alone, so a minus sign fails it.
        for (int t = 0; t < 5; ++t) {
            const std::string shown = TimeTool::Instance().convertNumToTime(s.getDivineSecond(static_cast<TIMERTYPE>(t)));
            fuzz::require(fuzz::countdownShape(shown), "countdown \"" + shown + "\"");
        }
        // Whatever they held before, boss counts the game writes are ten whole numbers.
        const std::string counts = kv.GetString(PlayerStorage::PLAYER_LEVEL_XIAOYAO, "");
        // The stored text is judged just after a setBossCount step that changed it. Raw text from
        // the other steps may be anything, and a call that changed nothing may leave such text in
        // place.
        if (op % 12 == 6 && counts != countsBefore) {
            size_t commas = 0;
            bool digits = true;
            // A minus sign counts as part of a number only at the start or right after a comma, so
            // "-1,0" passes and "1-,0" does not.
            for (size_t i = 0; i < counts.size(); ++i) {
                const char c = counts[i];
                if (c == ',') ++commas;
                else if (!(c >= '0' && c <= '9') && !(c == '-' && (i == 0 || counts[i - 1] == ','))) digits = false;
            }
            // Nine commas separate ten fields, one for each floor.
            fuzz::require(commas == 9 && digits, "boss counts written as \"" + counts + "\"");
        }
    }
    // Gives the process its real clock back before the next input.
    eng::Clock::setOverride(std::nullopt);
    return 0;
}
