// Damaged save files: cut short, overwritten with garbage, a page destroyed, a journal torn.
// A damaged store is moved aside with one warning and the game starts afresh; a torn journal
// costs only its newest writes, in order; nothing crashes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <random>

#include "ReliabilitySupport.h"
#include "StoreKeys.h"
#include "StoreWriter.h"
#include "engine/platform/KeyValueStore.h"
#include "game/foundation/PlayerStorage.h"

namespace reliability_test {
namespace {

using Contents = std::map<std::string, std::optional<std::string>>;

// An unset or empty variable gives a fresh random seed. The tests put the seed in their trace, so
// a failing run is repeated by setting the variable to the number shown. Text without digits reads
// as 0, which is still a fixed seed.
unsigned testSeed() {
    const char* text = std::getenv("GONGDE_RELIABILITY_SEED");
    return text && *text ? unsigned(std::strtoul(text, nullptr, 10)) : std::random_device{}();
}

// Plays `rounds` rounds in a child; closed normally, the whole store is in the main file.
WriterReports playSession(const std::string& path, int rounds, bool killed) {
    // The child reports DONE after its last round. When it is to be killed it then sleeps with the
    // store still open, so close() is not reached and the journal stays beside the main file.
    Child writer([&](int fd) {
        writeRounds(fd, path, rounds);
        report(fd, "DONE");
        if (killed) pause();
        eng::KeyValueStore::shared().close();
    });
    std::string text;
    // A read returns whatever bytes have arrived, perhaps half a line, so the text is gathered
    // until DONE stands as a whole line. An empty read means the child ended early, and without
    // the break the loop would spin.
    while (!hasLine(text, "DONE")) {
        const std::string more = writer.readSome();
        if (more.empty()) break;
        text += more;
    }
    // The kill must come before wait(): a child asleep in pause() does not end by itself.
    if (killed) writer.killNow();
    writer.wait();
    // With the child gone its end of the pipe is closed, so drain() stops at the end of the data
    // instead of blocking.
    text += writer.drain();
    // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that has a
    // result.
    EXPECT_TRUE(hasLine(text, "DONE"));
    return parseReports(text);
}

// Asks for each key of storeKeys(), present or not, so two results have the same keys and can be
// compared with ==.
Contents read(eng::KeyValueStore& store) {
    Contents out;
    for (const StoreKey& k : storeKeys()) out[k.key] = storedText(store, k);
    return out;
}

std::string randomBytes(std::mt19937& random, size_t n) {
    std::string out(n, '\0');
    for (char& c : out) c = char(random() & 0xff);
    return out;
}

// MovedAside expects one warning, one ".corrupt-" copy and the values of a fresh install. Intact
// expects no warning, no copy and the original values.
enum class Outcome { MovedAside, Intact };

// One row of the damage table. Its function runs `times` times, with `time` counting from 0, and
// each run starts from the same undamaged bytes.
struct Damage {
    const char* what;
    int times;
    // The damaged bytes of a closed store, for the try-th time.
    std::function<std::string(const std::string& bytes, std::mt19937& random, int time)> damage;
    Outcome outcome;
};

TEST(StoreDamage, ADamagedStoreIsMovedAsideAndTheGameStartsAfresh) {
    const unsigned seed = testSeed();
    RecordProperty("seed", int(seed));
    SCOPED_TRACE("GONGDE_RELIABILITY_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    TempDir master;
    const std::string masterPath = master.file("save.sqlite");
    // Closed normally, so the main file alone is a complete store and can be damaged without its
    // journal.
    playSession(masterPath, 40, false);
    const std::string good = readBytes(masterPath);
    // The ranges drawn below rest on this size: with a single page, between(1, pages - 1) would be
    // between(1, 0) and divide by zero.
    ASSERT_GE(good.size(), 3 * 4096u);
    Contents original;
    {
        eng::KeyValueStore s;
        ASSERT_TRUE(s.open(masterPath));
        original = read(s);
    }
    const size_t pageSize = 4096, pages = good.size() / pageSize;
    // Both ends are included: between(1, 99) is 1 + random() % 99, so 1 to 99. It draws from the
    // same generator the rows receive as r, which keeps the whole run repeatable from one seed.
    auto between = [&](size_t low, size_t high) { return low + random() % (high - low + 1); };

    // An SQLite file opens with a 100-byte header whose first 16 bytes name the format, hence the
    // limits 99, 100 and 16. Cuts keep at least one byte, since SQLite takes an empty file for a
    // new database. In the 40-byte row, try 0 drops 1 byte and try 39 drops 40.
    const std::vector<Damage> damages{
        {"cut inside the header", 20,
         [&](const std::string& b, std::mt19937&, int) { return b.substr(0, between(1, 99)); }, Outcome::MovedAside},
        {"cut inside the pages", 60,
         [&](const std::string& b, std::mt19937&, int) { return b.substr(0, between(100, b.size() - 1)); },
         Outcome::MovedAside},
        // The last page's tail holds the newest index entries: losing them once went unnoticed.
        {"cut in the last 40 bytes", 40,
         [&](const std::string& b, std::mt19937&, int time) { return b.substr(0, b.size() - 1 - size_t(time)); },
         Outcome::MovedAside},
        {"garbage of any length", 20,
         [&](const std::string&, std::mt19937& r, int) { return randomBytes(r, between(1, 3 * pageSize)); },
         Outcome::MovedAside},
        {"garbage behind the database's first line", 20,
         [&](const std::string& b, std::mt19937& r, int) { return b.substr(0, 16) + randomBytes(r, between(1, b.size())); },
         Outcome::MovedAside},
        {"a page overwritten with garbage", 20,
         [&](const std::string& b, std::mt19937& r, int) {
             std::string out = b;
             const size_t page = between(1, pages - 1);  // past the first page's header
             // Pages count from 0 here, so page 1 starts at byte 4096. The replacement has the
             // same length, and the file size gives no hint of the damage.
             out.replace(page * pageSize, pageSize, randomBytes(r, pageSize));
             return out;
         },
         Outcome::MovedAside},
        {"the file's first page overwritten past its header", 10,
         [&](const std::string& b, std::mt19937& r, int) {
             std::string out = b;
             // Replaces bytes 100 to 4095, 3996 in all. The header still looks right, but the
             // table of the schema behind it is gone.
             out.replace(100, pageSize - 100, randomBytes(r, pageSize - 100));
             return out;
         },
         Outcome::MovedAside},
        {"zeros appended", 5,
         [&](const std::string& b, std::mt19937&, int) { return b + std::string(between(1, 2 * pageSize), '\0'); },
         Outcome::Intact},
    };

    // Counts the tries that expected a move; a full run ends at 20 + 60 + 40 + 20 + 20 + 20 + 10 =
    // 190.
    int movedAside = 0;
    for (const Damage& d : damages) {
        for (int i = 0; i < d.times; ++i) {
            SCOPED_TRACE(std::string(d.what) + ", try " + std::to_string(i));
            TempDir dir;
            const std::string path = dir.file("save.sqlite");
            const std::string damaged = d.damage(good, random, i);
            writeBytes(path, damaged);

            // Must be in place before the store opens, because the warning about a damaged file
            // comes during opening.
            LogCapture log;
            ASSERT_TRUE(eng::KeyValueStore::openShared(path));
            PlayerStorage& s = PlayerStorage::Instance();
            // Read before anything is saved, so these show what opening left behind.
            const int merit = s.getGongDe(), title = s.getTitle(), floor = s.getCurLevel();
            const int timer = s.getDivineSecond(TIMERTYPE::divineAttackTime);
            const int bosses = s.getBossCount(0);
            const std::vector<std::string> warnings = log.warnings();
            const std::vector<std::string> copies = filesIn(dir.path(), ".corrupt-");

            if (d.outcome == Outcome::MovedAside) {
                ++movedAside;
                ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "no warning" : warnings[1]);
                ASSERT_EQ(copies.size(), 1u);
                // The space after the path matters: the copy's name begins with the same path, and
                // without the space it alone would satisfy this check.
                EXPECT_TRUE(mentions(warnings[0], path + " ")) << warnings[0];
                EXPECT_TRUE(mentions(warnings[0], copies[0])) << warnings[0];
                EXPECT_TRUE(readBytes(copies[0]) == damaged) << "the damaged bytes are kept as they were";
                // A fresh install's values.
                EXPECT_EQ(merit, 0);
                EXPECT_EQ(title, 0);
                EXPECT_EQ(floor, -1);
                EXPECT_EQ(timer, 0);
                EXPECT_EQ(bosses, 0);
            } else {
                EXPECT_TRUE(warnings.empty()) << warnings.front();
                EXPECT_TRUE(copies.empty());
                EXPECT_EQ(read(eng::KeyValueStore::shared()), original);
            }
            // Either way the game saves from here on.
            s.setGongDe(merit + 7);
            EXPECT_EQ(s.getGongDe(), merit + 7);
            // Saving after a recovery must add no further warning to those counted above.
            EXPECT_EQ(log.warnings().size(), warnings.size()) << log.warnings().back();
            eng::KeyValueStore::shared().close();
            // A second store object opened after the close reads the value from the file, not from
            // anything the shared store still holds.
            eng::KeyValueStore again;
            ASSERT_TRUE(again.open(path));
            EXPECT_EQ(again.GetInt(PlayerStorage::PLAYER_PROP_COUNT), merit + 7);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    RecordProperty("movedAside", movedAside);
}

// Every state the writer passed through: the store after its first n writes, for each n.
std::vector<Contents> statesAlong(const WriterReports& reports) {
    std::vector<Contents> states;
    Contents state;
    // State 0 is the empty store with every key absent, so states[n] is the store after n writes
    // and there is one more state than writes. Writes a=1, a=2 give: a absent, a=1, a=2.
    for (const StoreKey& k : storeKeys()) state[k.key] = std::nullopt;
    states.push_back(state);
    for (const auto& [key, value] : reports.sequence) {
        state[key] = value == "<absent>" ? std::nullopt : std::optional<std::string>(value);
        states.push_back(state);
    }
    return states;
}

// SQLite checksums the journal's frames in a chain, so replay stops at the first bad one and what
// follows is dropped. Whatever the tear, the store must therefore equal one of the writer's past
// states, not a mixture.
TEST(StoreDamage, ATornJournalLosesOnlyItsNewestWritesInOrder) {
    const unsigned seed = testSeed();
    RecordProperty("seed", int(seed));
    SCOPED_TRACE("GONGDE_RELIABILITY_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    TempDir master;
    const std::string masterPath = master.file("save.sqlite");
    // Killed with the journal not yet copied back: the main file is still empty of values.
    const WriterReports reports = playSession(masterPath, 12, true);
    ASSERT_GT(reports.writes, 100);
    const std::vector<Contents> states = statesAlong(reports);
    const std::string mainFile = readBytes(masterPath), journal = readBytes(masterPath + "-wal");
    ASSERT_GT(journal.size(), 100000u);

    struct Tear {
        const char* what;
        std::function<std::string(std::mt19937&)> journal;
    };
    const std::vector<Tear> tears{
        {"journal cut short", [&](std::mt19937& r) { return journal.substr(0, r() % journal.size()); }},
        {"journal with a garbage tail",
         [&](std::mt19937& r) {
             // The cut is at most size - 1, so at least one byte is garbage and the length stays
             // the same.
             const size_t cut = r() % journal.size();
             return journal.substr(0, cut) + randomBytes(r, journal.size() - cut);
         }},
        {"journal all garbage", [&](std::mt19937& r) { return randomBytes(r, journal.size()); }},
        {"journal with a bit flipped",
         [&](std::mt19937& r) {
             std::string out = journal;
             // Flips one bit of one byte: a second draw giving 3 makes the mask 8.
             out[r() % out.size()] ^= char(1 << (r() % 8));
             return out;
         }},
    };
    size_t shortest = states.size();
    for (const Tear& t : tears) {
        for (int i = 0; i < 15; ++i) {
            SCOPED_TRACE(std::string(t.what) + ", try " + std::to_string(i));
            TempDir dir;
            const std::string path = dir.file("save.sqlite");
            writeBytes(path, mainFile);
            // The "-shm" file is not copied along; SQLite rebuilds that index from the journal.
            writeBytes(path + "-wal", t.journal(random));

            LogCapture log;
            eng::KeyValueStore store;
            ASSERT_TRUE(store.open(path));
            EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
            EXPECT_TRUE(filesIn(dir.path(), ".corrupt-").empty());
            const Contents now = read(store);
            size_t prefix = states.size();
            // Searches from the newest state back, because a value written twice makes equal
            // states, and the latest match is the fewest writes lost. states.size() stays as the
            // mark for no match.
            for (size_t n = states.size(); n-- > 0;)
                if (states[n] == now) {
                    prefix = n;
                    break;
                }
            ASSERT_LT(prefix, states.size()) << "the store holds a state the writer never passed through";
            shortest = std::min(shortest, prefix);
            EXPECT_TRUE(store.SetInt(PlayerStorage::PLAYER_PROP_COUNT, 1000));
        }
    }
    // The last index is the full history. If every try matched it, the tears would have proved
    // nothing.
    EXPECT_LT(shortest, states.size() - 1) << "no tear cost a write: the tears missed the journal's frames";
}

// The values a writer last reported, key by key.
Contents lastOf(const WriterReports& reports) {
    Contents out;
    for (const auto& [key, value] : reports.done)
        out[key] = value == "<absent>" ? std::nullopt : std::optional<std::string>(value);
    return out;
}

// Compares just the keys in `expected`; others may hold values from earlier sessions. Each
// expected key must be one of storeKeys(), or at() throws.
bool holds(eng::KeyValueStore& store, const Contents& expected) {
    const Contents now = read(store);
    for (const auto& [key, value] : expected)
        if (now.at(key) != value) return false;
    return true;
}

TEST(StoreDamage, AJournalLeftBesideTheStoreIsReplayedOnlyWhenItIsTheStoresOwn) {
    TempDir dir, other;
    const std::string path = dir.file("save.sqlite"), otherPath = other.file("save.sqlite");
    playSession(path, 4, false);  // closed: the whole store, with its mark, in the file
    Contents closed;
    {
        eng::KeyValueStore s;
        ASSERT_TRUE(s.open(path));
        closed = read(s);
    }
    // Another store, killed with its newest writes still in its journal.
    playSession(otherPath, 9, true);
    const std::string foreign = readBytes(otherPath + "-wal");
    ASSERT_GT(foreign.size(), 10000u);

    {
        SCOPED_TRACE("another store's journal");
        // Placed under the very name SQLite looks for beside this store.
        writeBytes(path + "-wal", foreign);
        LogCapture log;
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_TRUE(mentions(log.warnings()[0], "belongs to another store")) << log.warnings()[0];
        EXPECT_EQ(read(store), closed) << "the store's own progress stands";
        const std::vector<std::string> aside = filesIn(dir.path(), ".foreign-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(mentions(log.warnings()[0], aside[0])) << log.warnings()[0];
        EXPECT_TRUE(readBytes(aside[0]) == foreign) << "the journal is kept as it was";
        EXPECT_TRUE(filesIn(dir.path(), ".corrupt-").empty());
    }
    {
        SCOPED_TRACE("the store's own journal, after a kill");
        // Continues the same store for three more rounds, so the journal now left beside it is its
        // own.
        const WriterReports reports = playSession(path, 3, true);
        LogCapture log;
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
        EXPECT_TRUE(holds(store, lastOf(reports))) << "the newest writes are kept";
    }
}

// A kill while a damaged store is moved aside, between the file and its journal: the journal
// must not be lost, nor replayed into the fresh store.
TEST(StoreDamage, AJournalLeftWithoutItsStoreJoinsTheCopyItBelongsTo) {
    struct Case {
        const char* what;
        bool linked;  // the journal's new name was made first, as recovery now does
    } cases[] = {{"moved after the file", false}, {"linked before the file moved", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("save.sqlite"), aside = path + ".corrupt-20261223T071017";
        playSession(path, 4, false);
        const WriterReports reports = playSession(path, 3, true);
        const std::string journal = readBytes(path + "-wal");
        ASSERT_GT(journal.size(), 1000u);
        // A hard link is a second name for the same file, so the journal already stands beside the
        // copy before the main file moves.
        if (c.linked) {
            fs::create_hard_link(path + "-wal", aside + "-wal");
            fs::create_hard_link(path + "-shm", aside + "-shm");
        }
        // Leaves the journal under the old name with no main file, as a kill at this point would.
        fs::rename(path, aside);

        LogCapture log;
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(log.warnings().size(), c.linked ? 0u : 1u);
        if (!c.linked) {
            EXPECT_TRUE(mentions(log.warnings()[0], aside + "-wal")) << log.warnings()[0];
        }
        // The default of -1 coming back shows that the key is absent, so nothing of the old
        // journal was replayed here.
        EXPECT_EQ(store.GetInt(PlayerStorage::PLAYER_PROP_COUNT, -1), -1) << "the fresh store starts empty";
        // Compared before the copy is opened, since opening it replays the journal and may change
        // the file.
        EXPECT_TRUE(readBytes(aside + "-wal") == journal);
        store.close();
        eng::KeyValueStore copy;
        ASSERT_TRUE(copy.open(aside));
        EXPECT_TRUE(holds(copy, lastOf(reports))) << "the copy holds the newest progress";
    }
}

}  // namespace
}  // namespace reliability_test
