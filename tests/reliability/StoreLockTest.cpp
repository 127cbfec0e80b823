// Another program holds the save file locked while the game writes: the game never waits for
// it past a few milliseconds, reads what it wrote meanwhile, and writes it all once the lock
// goes, on a later call or when it closes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ReliabilitySupport.h"
#include "engine/platform/KeyValueStore.h"
#include "game/foundation/PlayerStorage.h"

namespace reliability_test {
namespace {

// A second process on the same file that runs the SQL it is sent. Forked before the test opens
// the file, so that it shares none of SQLite's state for it with the test.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) std::abort();
        pid_ = fork();
        if (pid_ < 0) std::abort();
        if (pid_ == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            serve(path, toChild[0], fromChild[1]);
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        out_ = toChild[1];
        in_ = fromChild[0];
    }
    ~LockHolder() {
        close(out_);  // the child ends on the closed pipe, its transaction rolled back
        waitpid(pid_, nullptr, 0);
        close(in_);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Runs sql at once; "ok" or the error.
    std::string run(const std::string& sql) { return ask("run " + sql); }
    // Answers at once and runs sql after ms milliseconds.
    std::string runLater(int ms, const std::string& sql) { return ask("later " + std::to_string(ms) + " " + sql); }
    // The stored value of key as this process sees it, or "<absent>".
    std::string value(const std::string& key) { return ask("get " + key); }

private:
    std::string ask(const std::string& line) {
        report(out_, line);
        std::string answer;
        char c;
        while (read(in_, &c, 1) == 1 && c != '\n') answer += c;
        return answer;
    }

    static void serve(const std::string& path, int in, int out) {
        sqlite3* db = nullptr;
        std::string line;
        char c;
        while (read(in, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (!db && sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(3);
            const size_t space = line.find(' ');
            const std::string verb = line.substr(0, space), rest = line.substr(space + 1);
            if (verb == "get") {
                sqlite3_stmt* s = nullptr;
                sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &s, nullptr);
                sqlite3_bind_text(s, 1, rest.c_str(), -1, SQLITE_TRANSIENT);
                const bool found = sqlite3_step(s) == SQLITE_ROW;
                const std::string text = found ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "<absent>";
                sqlite3_finalize(s);
                report(out, text);
            } else if (verb == "later") {
                const size_t gap = rest.find(' ');
                report(out, "ok");
                usleep(useconds_t(std::stoi(rest.substr(0, gap)) * 1000));
                sqlite3_exec(db, rest.substr(gap + 1).c_str(), nullptr, nullptr, nullptr);
            } else {
                char* error = nullptr;
                report(out, sqlite3_exec(db, rest.c_str(), nullptr, nullptr, &error) == SQLITE_OK ? "ok" : error);
                sqlite3_free(error);
            }
            line.clear();
        }
        sqlite3_close(db);
    }

    pid_t pid_ = -1;
    int out_ = -1, in_ = -1;
};

class StoreLock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::KeyValueStore::openShared(path));
        storage.setGongDe(120);
        ASSERT_EQ(holder.value(PlayerStorage::PLAYER_PROP_COUNT), "120");
    }
    void TearDown() override { eng::KeyValueStore::shared().close(); }

    TempDir dir;
    const std::string path = dir.file("save.sqlite");
    LockHolder holder{path};
    PlayerStorage& storage = PlayerStorage::Instance();
};

TEST_F(StoreLock, AWinWhileTheFileIsLockedIsKeptAndWrittenWhenTheLockGoes) {
    ASSERT_EQ(holder.run("BEGIN IMMEDIATE"), "ok");
    LogCapture log;
    // What winning floor 2 with three bosses writes.
    storage.setCurLevel(2);
    storage.setBossCount(2, 3);
    storage.setTitle(4);
    storage.setGongDe(250);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(mentions(log.warnings()[0], path)) << log.warnings()[0];
    EXPECT_TRUE(mentions(log.warnings()[0], "locked")) << log.warnings()[0];
    // The game goes on with what it wrote.
    EXPECT_EQ(storage.getCurLevel(), 2);
    EXPECT_EQ(storage.getBossCount(2), 3);
    EXPECT_EQ(storage.getTitle(), 4);
    EXPECT_EQ(storage.getGongDe(), 250);
    EXPECT_EQ(holder.value(PlayerStorage::PLAYER_PROP_COUNT), "120") << "nothing reached the file yet";

    ASSERT_EQ(holder.run("COMMIT"), "ok");
    EXPECT_EQ(storage.getGongDe(), 250);  // the next call writes what waits
    EXPECT_EQ(holder.value(PlayerStorage::PLAYER_PROP_COUNT), "250");
    EXPECT_EQ(holder.value(PlayerStorage::PLAYER_CUR_LEVEL), "2");
    EXPECT_EQ(holder.value(PlayerStorage::PLAYER_LEVEL_XIAOYAO), "0,0,3,0,0,0,0,0,0,0");
    EXPECT_EQ(holder.value(PlayerStorage::PLAYER_MAX_TITLE), "4");
    EXPECT_EQ(log.warnings().size(), 1u);

    ASSERT_TRUE(eng::KeyValueStore::openShared(path));
    EXPECT_EQ(storage.getGongDe(), 250);
    EXPECT_EQ(storage.getCurLevel(), 2);
}

TEST_F(StoreLock, ClosingWaitsForTheLockToGoAndWritesWhatWaits) {
    ASSERT_EQ(holder.run("BEGIN IMMEDIATE"), "ok");
    LogCapture log;
    storage.setGongDe(300);
    ASSERT_EQ(holder.runLater(300, "COMMIT"), "ok");
    eng::KeyValueStore::shared().close();
    EXPECT_EQ(holder.value(PlayerStorage::PLAYER_PROP_COUNT), "300");
    EXPECT_EQ(log.warnings().size(), 1u) << "only the lock itself is worth a word";
}

TEST_F(StoreLock, ALockHeldPastClosingLeavesTheStoredValuesAndNamesWhatWasNotWritten) {
    ASSERT_EQ(holder.run("BEGIN IMMEDIATE"), "ok");
    LogCapture log;
    storage.setGongDe(300);
    storage.setSound(false);
    eng::KeyValueStore::shared().close();
    ASSERT_EQ(log.warnings().size(), 2u);
    EXPECT_TRUE(mentions(log.warnings()[1], "\"PlayerSound\", \"PropCount\"")) << log.warnings()[1];
    ASSERT_EQ(holder.run("ROLLBACK"), "ok");
    ASSERT_TRUE(eng::KeyValueStore::openShared(path));
    EXPECT_EQ(storage.getGongDe(), 120);
    EXPECT_TRUE(storage.getSound());
}

}  // namespace
}  // namespace reliability_test
