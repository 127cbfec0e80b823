/*
 * Drives KeyValueStore against real SQLite files in temporary folders, covering typed reads and
 * writes, persistence, damage and failed writes. Reads fall back to the caller's default when a
 * key is absent, held under another type or unusable, and writes report success as a bool. On
 * open, a damaged file is renamed with a time stamp and replaced by an empty store, whereas a
 * foreign database, a special file or a folder that cannot be made is refused, and later reads
 * give defaults. Warnings are counted through LogCapture, which has to exist before the call under
 * test.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "PlatformTestSupport.h"
#include "engine/platform/Clock.h"

using eng::KeyValueStore;
using platform_test::LogCapture;
using platform_test::TempDir;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file exists.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> filesIn(const std::string& dir, const std::string& containing) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(containing) != std::string::npos) out.push_back(entry.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.open(path)); }

    // Order matters: path is built from dir, so dir must be constructed first, and members are
    // destroyed in reverse, so store goes before the folder it writes in. The nested folders do
    // not exist yet; open() has to make them.
    TempDir dir;
    std::string path = dir.file("nested/folder/save.sqlite");
    KeyValueStore store;
};

TEST_F(KeyValueStoreTest, OpenCreatesParentFolders) {
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(store.path(), path);
}

TEST_F(KeyValueStoreTest, MissingKeysReadTheirDefaults) {
    const struct {
        const char* key;
        int intDefault;
        float floatDefault;
        const char* textDefault;
    } cases[] = {
        {"PlayerCurLevel", -1, 0.7f, "0,0,0,0,0,0,0,0,0,0"},
        {"MaxTitle", 0, 0.0f, ""},
        {"", 42, -3.5f, "默认"},
    };
    // Each key is read under all three types with the defaults of its row, so a getter that
    // returned a fixed zero would be caught. The empty string counts as an ordinary key that is
    // absent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(store.HasKey(c.key));
        EXPECT_EQ(store.GetInt(c.key, c.intDefault), c.intDefault);
        EXPECT_EQ(store.GetFloat(c.key, c.floatDefault), c.floatDefault);
        EXPECT_EQ(store.GetString(c.key, c.textDefault), c.textDefault);
    }
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetString("absent"), "");
}

TEST_F(KeyValueStoreTest, ValuesReadBackExactly) {
    const int ints[] = {0, 1, -1, 7, INT_MAX, INT_MIN};
    for (int v : ints) {
        ASSERT_TRUE(store.SetInt("i", v));
        EXPECT_EQ(store.GetInt("i", 12345), v);
    }
    const float floats[] = {0.7f, -0.0f, 1e-30f, -123456.789f, 3.4e38f, INFINITY};
    for (float v : floats) {
        ASSERT_TRUE(store.SetFloat("f", v));
        EXPECT_EQ(store.GetFloat("f", 9.0f), v);
    }
    // NaN differs from itself, so it cannot go through the EXPECT_EQ loop above.
    ASSERT_TRUE(store.SetFloat("f", NAN));
    EXPECT_TRUE(std::isnan(store.GetFloat("f", 9.0f)));

    const std::string texts[] = {"", "0,0,0,0,6,0,0,0,0,0", "功德双倍", "2026-12-23T15:10:17+08:00",
                                 std::string("nul\0inside", 10), std::string(100000, 'x')};
    // The empty string must come back as stored and not as the default, and the text with a zero
    // byte must keep all 10 characters: 3 before it, the byte itself and 6 after.
    for (const auto& v : texts) {
        ASSERT_TRUE(store.SetString("s", v));
        EXPECT_EQ(store.GetString("s", "default"), v);
    }
}

TEST_F(KeyValueStoreTest, ReadingUnderAnotherTypeGivesTheDefault) {
    ASSERT_TRUE(store.SetInt("int", 5));
    ASSERT_TRUE(store.SetFloat("float", 2.5f));
    ASSERT_TRUE(store.SetString("text", "12"));

    // No conversion is tried between types, not even where one would be exact: the integer 5 does
    // not read as 5.0f, nor the text "12" as 12.
    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("float", "d"), "d");
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);

    // A later write under another type replaces the value and its type.
    ASSERT_TRUE(store.SetString("int", "now text"));
    EXPECT_EQ(store.GetInt("int", -7), -7);
    EXPECT_EQ(store.GetString("int"), "now text");
}

TEST_F(KeyValueStoreTest, AValueTheStoreCouldNotHaveWrittenReadsAsTheDefaultWithOneWarning) {
    // Rows as a hand edit or another program might leave them; the type column says what the
    // getter expects (1 integer, 2 float, 3 text).
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO kv VALUES ('past32', 1, 4294967297), ('below32', 1, -2147483649),"
                           " ('intAsText', 1, '12'), ('intAsReal', 1, 2.5), ('floatPastFloat', 2, 1e300),"
                           " ('floatAsText', 2, '0.5'), ('textAsInt', 3, 42), ('kept', 1, 120)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    // 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits; -2147483649 is one below
    // INT_MIN. Both must give -7 instead, as must a text or a fraction under the integer type.
    // Clearing the log for each case and reading twice shows that the warning comes once per key.
    const struct {
        const char* key;
        std::function<bool()> readsDefault;
        const char* said;
    } cases[] = {
        {"past32", [&] { return store.GetInt("past32", -7) == -7; }, "4294967297, beyond the integer range"},
        {"below32", [&] { return store.GetInt("below32", -7) == -7; }, "-2147483649, beyond the integer range"},
        {"intAsText", [&] { return store.GetInt("intAsText", -7) == -7; }, "not an integer"},
        {"intAsReal", [&] { return store.GetInt("intAsReal", -7) == -7; }, "not an integer"},
        {"floatPastFloat", [&] { return store.GetFloat("floatPastFloat", 0.5f) == 0.5f; }, "beyond the float range"},
        {"floatAsText", [&] { return store.GetFloat("floatAsText", 0.25f) == 0.25f; }, "not a number"},
        {"textAsInt", [&] { return store.GetString("textAsInt", "d") == "d"; }, "not text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        log.clear();
        EXPECT_TRUE(c.readsDefault());
        EXPECT_TRUE(c.readsDefault()) << "a second read says nothing more";
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_TRUE(mentions(log.warnings()[0], std::string("\"") + c.key + "\""));
        EXPECT_TRUE(mentions(log.warnings()[0], c.said)) << log.warnings()[0];
        EXPECT_TRUE(store.HasKey(c.key)) << "nothing is thrown away";
    }
    EXPECT_EQ(store.GetInt("kept", 0), 120);

    // Written again, the key is the game's once more; a new damage is worth a new warning.
    log.clear();
    ASSERT_TRUE(store.SetInt("past32", 5));
    EXPECT_EQ(store.GetInt("past32", -7), 5);
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
    ASSERT_TRUE(store.SetInt("PlayerSound", 1));
    EXPECT_FALSE(store.HasKey("playersound"));
    EXPECT_EQ(store.GetInt("playersound", 0), 0);
    EXPECT_EQ(store.GetInt("PlayerSound", 0), 1);
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_TRUE(store.HasKey("b"));
    // DeleteAll empties the store but leaves it usable: the write of 4 right after must succeed.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_TRUE(store.SetInt("a", 4));
    EXPECT_EQ(store.GetInt("a"), 4);
}

TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopen) {
    store.SetInt("PlayerCurLevel", 3);
    store.SetFloat("PlayerLmd", 0.35f);
    store.SetString("PlayerLevelXiaoYao", "1,2,3,4,5,6,7,8,9,10");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    store.close();
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.GetInt("PlayerCurLevel", -1), -1) << "a closed store reads defaults";

    // A second store object has to get these values from the file, so nothing kept in memory by
    // the first can make the test pass.
    KeyValueStore again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.GetInt("PlayerCurLevel", -1), 3);
    EXPECT_EQ(again.GetFloat("PlayerLmd", 0.7f), 0.35f);
    EXPECT_EQ(again.GetString("PlayerLevelXiaoYao"), "1,2,3,4,5,6,7,8,9,10");
    EXPECT_FALSE(again.HasKey("gone"));
}

TEST_F(KeyValueStoreTest, WritesSurviveAKilledProcess) {
    // An SQLite connection must not be carried across a fork, so the fixture's store is closed
    // before the child starts.
    store.close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyValueStore writer;
        // The exit codes tell the failures apart: 3 for the open, 4 for a write, 5 if the kill did
        // not take. Only a death by SIGKILL passes the parent's check. _exit also keeps the child
        // from running the rest of the test program.
        if (!writer.open(path)) _exit(3);
        for (int i = 0; i < 20; ++i)
            if (!writer.SetInt("k" + std::to_string(i), i * 11)) _exit(4);
        writer.SetString("last", "written before the kill");
        kill(getpid(), SIGKILL);  // no close, no destructors, no checkpoint
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    KeyValueStore reader;
    LogCapture log;
    ASSERT_TRUE(reader.open(path));
    // k0 to k19 hold 0, 11, 22 and so on to 209; the default of -1 marks a lost row.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(reader.GetInt("k" + std::to_string(i), -1), i * 11);
    EXPECT_EQ(reader.GetString("last"), "written before the kill");
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(KeyValueStoreTest, AClosedOrUnopenedStoreRefusesWritesWithAWarning) {
    store.close();
    LogCapture log;
    EXPECT_FALSE(store.SetInt("MaxTitle", 2));
    EXPECT_FALSE(store.SetString("t", "x"));
    ASSERT_EQ(log.warnings().size(), 2u);
    EXPECT_TRUE(mentions(log.warnings()[0], "MaxTitle"));
    EXPECT_FALSE(store.HasKey("MaxTitle"));
}

// Damaged files ------------------------------------------------------------------------------

class KeyValueStoreDamageTest : public ::testing::Test {
protected:
    // Fixes time zone and clock so that the name of a moved file is known in advance: path plus
    // .corrupt-20261223T071017. The store is left unopened, since each test first has to plant its
    // own file.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        savedTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
        // 2026-12-23 07:10:17 UTC
        eng::Clock::setOverride(std::chrono::system_clock::time_point(std::chrono::seconds(1798009817)));
    }
    void TearDown() override {
        eng::Clock::setOverride(std::nullopt);
        if (savedTz)
            setenv("TZ", savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // A real store with enough rows to span many pages.
    void writeRealStore(int rows) {
        KeyValueStore s;
        ASSERT_TRUE(s.open(path));
        for (int i = 0; i < rows; ++i) ASSERT_TRUE(s.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26)));
    }

    // Takes the bytes the file had before the open and the log captured around it. Beyond the
    // copy, it checks that the replacement is open, holds nothing of the old rows and accepts
    // writes.
    void expectMovedAside(const std::string& originalBytes, const LogCapture& log) {
        const std::string aside = path + ".corrupt-20261223T071017";
        ASSERT_TRUE(fs::exists(aside)) << "expected " << aside;
        EXPECT_TRUE(readBytes(aside) == originalBytes) << "the moved copy keeps the damaged bytes";
        ASSERT_EQ(log.warnings().size(), 1u);
        // The space after path matters: the new name also begins with path but goes on with a dot,
        // so only the original name can match here.
        EXPECT_TRUE(mentions(log.warnings()[0], path + " "));
        EXPECT_TRUE(mentions(log.warnings()[0], aside));
        EXPECT_TRUE(store.isOpen());
        EXPECT_FALSE(store.HasKey("key1"));
        EXPECT_TRUE(store.SetInt("fresh", 1));
        EXPECT_EQ(store.GetInt("fresh"), 1);
    }

    TempDir dir;
    std::string path = dir.file("save.sqlite");
    KeyValueStore store;
    std::optional<std::string> savedTz;
};

TEST_F(KeyValueStoreDamageTest, AFileThatIsNotADatabaseIsMovedAside) {
    const std::string garbage = "this is no database, just some bytes that happen to be here\n" + std::string(5000, '\x7f');
    writeBytes(path, garbage);
    LogCapture log;
    ASSERT_TRUE(store.open(path));
    expectMovedAside(garbage, log);
}

TEST_F(KeyValueStoreDamageTest, ATruncatedDatabaseIsMovedAside) {
    writeRealStore(400);
    const auto size = fs::file_size(path);
    // 400 values of 200 characters are 80,000 bytes, so a file under 40,000 would mean the rows
    // had not reached the main file, and cutting it would prove little.
    ASSERT_GT(size, 40000u);
    // The first half still starts with a valid SQLite header, so the damage shows only in the
    // missing pages.
    fs::resize_file(path, size / 2);
    const std::string truncated = readBytes(path);
    LogCapture log;
    ASSERT_TRUE(store.open(path));
    expectMovedAside(truncated, log);
}

TEST_F(KeyValueStoreDamageTest, TheJournalFilesMoveWithTheDamagedFile) {
    writeBytes(path, std::string(8192, 'G'));
    // SQLite finds its -wal and -shm files by the database name. Left in place they would be
    // matched with the new, empty store, and the moved copy would lose them.
    writeBytes(path + "-wal", "wal bytes");
    writeBytes(path + "-shm", "shm bytes");
    LogCapture log;
    ASSERT_TRUE(store.open(path));
    const std::string aside = path + ".corrupt-20261223T071017";
    EXPECT_EQ(readBytes(aside + "-wal"), "wal bytes");
    EXPECT_EQ(readBytes(aside + "-shm"), "shm bytes");
}

TEST_F(KeyValueStoreDamageTest, ASecondDamageInTheSameSecondKeepsTheFirstCopy) {
    writeBytes(path, std::string(4096, 'A'));
    {
        LogCapture log;
        ASSERT_TRUE(store.open(path));
    }
    // Closed first, so that the file is not replaced under an open connection. The clock stands
    // still, so both copies want the same name; the second gets -2 added and the A bytes stay as
    // they were.
    store.close();
    writeBytes(path, std::string(4096, 'B'));
    LogCapture log;
    ASSERT_TRUE(store.open(path));
    const auto copies = filesIn(dir.path(), ".corrupt-");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(readBytes(path + ".corrupt-20261223T071017"), std::string(4096, 'A'));
    EXPECT_EQ(readBytes(path + ".corrupt-20261223T071017-2"), std::string(4096, 'B'));
}

TEST_F(KeyValueStoreDamageTest, AnEmptyFileIsAnEmptyStoreNotDamage) {
    // SQLite takes a file of zero bytes as a new database, so nothing is moved and nothing is
    // said.
    writeBytes(path, "");
    LogCapture log;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_TRUE(filesIn(dir.path(), ".corrupt-").empty());
    EXPECT_TRUE(store.SetInt("a", 1));
}

TEST_F(KeyValueStoreDamageTest, ADatabaseOfAnotherProgramIsNeverOverwritten) {
    sqlite3* db = nullptr;
    // A sound SQLite file whose kv table has other columns: it is neither damaged nor usable, so
    // open() must fail without renaming or changing it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv (name TEXT, other BLOB); INSERT INTO kv VALUES ('x', 'y');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string before = readBytes(path);

    LogCapture log;
    EXPECT_FALSE(store.open(path));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(mentions(log.warnings()[0], path));
    EXPECT_TRUE(readBytes(path) == before) << "the file is untouched";
    EXPECT_TRUE(filesIn(dir.path(), ".corrupt-").empty());
    EXPECT_EQ(store.GetInt("x", -1), -1);
    EXPECT_FALSE(store.SetInt("x", 1));
}

// Write failures -----------------------------------------------------------------------------

TEST(KeyValueStoreWriteFailure, AFolderThatCannotBeMadeLeavesAClosedStore) {
    TempDir dir;
    writeBytes(dir.file("blocker"), "a file where the folder should be");
    KeyValueStore store;
    LogCapture log;
    EXPECT_FALSE(store.open(dir.file("blocker/save.sqlite")));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(mentions(log.warnings()[0], "blocker"));
    EXPECT_EQ(store.GetFloat("PlayerLmd", 0.7f), 0.7f);
    EXPECT_FALSE(store.SetFloat("PlayerLmd", 0.2f));
}

// Stands in for a full disk: no file of this process may grow past the limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which kills the process by default; ignored, it
        // turns into a failed write that the store can report.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered. The hard one stays, so lift() may raise it again without
        // privileges.
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { lift(); }
    // May be called early and again by the destructor; active_ makes the second call do nothing.
    void lift() {
        if (!active_) return;
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
        active_ = false;
    }
    bool active() const { return active_; }

private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
    bool active_ = false;
};

TEST(KeyValueStoreWriteFailure, AFullDiskFailsTheWriteAndKeepsEarlierValues) {
    TempDir dir;
    const std::string path = dir.file("save.sqlite");
    {
        KeyValueStore s;
        ASSERT_TRUE(s.open(path));
        ASSERT_TRUE(s.SetInt("PropCount", 120));
        ASSERT_TRUE(s.SetString("PlayerDivineTime", "2026-12-23T15:10:17+08:00"));
    }
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    LogCapture log;
    bool wrote;
    {
        // 1024 bytes cannot hold the 20000 of the new value. The store is opened before the limit,
        // and the limit is gone before the results are checked, so only the one write meets it.
        FileSizeLimit full(1024);
        ASSERT_TRUE(full.active());
        wrote = store.SetString("PlayerDivineTime", std::string(20000, 'z'));
        full.lift();
    }
    EXPECT_FALSE(wrote);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(mentions(log.warnings()[0], "PlayerDivineTime"));
    EXPECT_EQ(store.GetString("PlayerDivineTime"), "2026-12-23T15:10:17+08:00");
    EXPECT_EQ(store.GetInt("PropCount"), 120);

    // Once there is room again, writing works and nothing was treated as damage.
    EXPECT_TRUE(store.SetInt("PropCount", 130));
    store.close();
    KeyValueStore again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.GetInt("PropCount"), 130);
    EXPECT_EQ(again.GetString("PlayerDivineTime"), "2026-12-23T15:10:17+08:00");
    EXPECT_TRUE(filesIn(dir.path(), ".corrupt-").empty());
}

// Root writes through file permissions, so the test drops to an unprivileged user meanwhile.
class UnprivilegedScope {
public:
    UnprivilegedScope() {
        // Without root there is nothing to drop: ok_ is set but dropped_ is not, so restore() does
        // nothing.
        if (geteuid() != 0) {
            ok_ = true;
            return;
        }
        // Group before user: once the effective user is no longer root, the process may not change
        // its group freely. restore() goes the other way round for the same reason.
        ok_ = setegid(65534) == 0 && seteuid(65534) == 0;
        dropped_ = ok_;
    }
    ~UnprivilegedScope() { restore(); }
    void restore() {
        if (!dropped_) return;
        // Carrying on with the wrong identity would spoil the tests that follow, so a failed
        // return to root ends the process.
        if (seteuid(0) != 0 || setegid(0) != 0) std::abort();
        dropped_ = false;
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    bool dropped_ = false;
};

TEST(KeyValueStoreWriteFailure, AReadOnlyFileFailsWritesAndKeepsItsValues) {
    TempDir dir;
    const std::string path = dir.file("save.sqlite");
    {
        KeyValueStore s;
        ASSERT_TRUE(s.open(path));
        ASSERT_TRUE(s.SetInt("MaxTitle", 3));
    }
    const std::string before = readBytes(path);
    chmod(path.c_str(), 0444);
    // The folder is locked too, so SQLite cannot create journal files next to the database.
    chmod(dir.path().c_str(), 0555);

    bool opened, wrote;
    int title;
    LogCapture log;
    {
        UnprivilegedScope unprivileged;
        if (!unprivileged.ok()) GTEST_SKIP() << "cannot drop privileges to test a read-only file";
        KeyValueStore store;
        opened = store.open(path);
        wrote = store.SetInt("MaxTitle", 5);
        title = store.GetInt("MaxTitle", -1);
        store.close();
    }
    chmod(dir.path().c_str(), 0700);
    chmod(path.c_str(), 0644);

    EXPECT_TRUE(opened) << "a store that cannot be written still opens for reading";
    EXPECT_EQ(title, 3);
    EXPECT_FALSE(wrote);
    ASSERT_EQ(log.warnings().size(), 2u) << "one for the open, one for the refused write";
    EXPECT_TRUE(mentions(log.warnings()[0], path));
    EXPECT_TRUE(mentions(log.warnings()[1], "MaxTitle"));
    EXPECT_TRUE(readBytes(path) == before) << "the file is untouched";
    EXPECT_TRUE(filesIn(dir.path(), ".corrupt-").empty());
    KeyValueStore again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.GetInt("MaxTitle"), 3);
}

// The process-wide store ---------------------------------------------------------------------

TEST(KeyValueStoreWriteFailure, ASpecialFileAsTheSaveIsRefusedWithoutWaitingOnIt) {
    TempDir dir;
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* kind;
    } cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "a character device"},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "a folder"},
    };
    // Opening a FIFO with no writer blocks, and /dev/zero never ends, so the kind of file has to
    // be known before anything is read. The link is reported as the device it points to, which
    // means links are followed. None of the three is moved aside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        c.make(path);
        KeyValueStore store;
        LogCapture log;
        EXPECT_FALSE(store.open(path));
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_EQ(log.warnings()[0], "cannot open save store " + path + ": it is " + c.kind +
                                         ", not a file; nothing will be saved");
        EXPECT_EQ(store.GetInt("PropCount", -1), -1);
        EXPECT_TRUE(filesIn(dir.path(), ".corrupt-").empty()) << "it is not taken for a damaged store";
    }
}

TEST(KeyValueStoreShared, OpenSharedPointsTheProcessStoreAtAFile) {
    TempDir dir;
    const std::string path = dir.file("shared.sqlite");
    // openShared sets the one store that shared() hands to the whole process, and it outlives this
    // test; it is closed below so that it does not hold on to a file in a temporary folder.
    ASSERT_TRUE(KeyValueStore::openShared(path));
    EXPECT_EQ(KeyValueStore::shared().path(), path);
    ASSERT_TRUE(KeyValueStore::shared().SetInt("PlayerAddDesktop", 1));
    KeyValueStore::shared().close();

    KeyValueStore reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.GetInt("PlayerAddDesktop"), 1);
}
