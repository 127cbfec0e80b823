// The disk fills up under the game: writes fail with a warning each, the game carries on, and
// nothing stored before is lost, whether the game then exits normally or is killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "ReliabilitySupport.h"
#include "StoreKeys.h"
#include "StoreWriter.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "game/foundation/PlayerStorage.h"

namespace reliability_test {
namespace {

std::map<std::string, std::optional<std::string>> contents(const std::string& path, std::vector<std::string>* warnings) {
    eng::KeyValueStore reader;
    LogCapture log;
    EXPECT_TRUE(reader.open(path));
    std::map<std::string, std::optional<std::string>> out;
    for (const StoreKey& k : storeKeys()) out[k.key] = storedText(reader, k);
    if (warnings) *warnings = log.warnings();
    return out;
}

using Contents = std::map<std::string, std::optional<std::string>>;

// A store that a first session filled with some rounds and closed normally, or left with its
// journal when it was killed. What the session last read of each key goes into `last`.
void playSession(const std::string& path, int rounds, bool killed, Contents* last = nullptr) {
    Child writer([&](int fd) {
        writeRounds(fd, path, rounds);
        report(fd, "DONE");
        if (killed) pause();
        eng::KeyValueStore::shared().close();  // what leaving the game does
    });
    std::string reports;
    while (!hasLine(reports, "DONE")) {
        const std::string more = writer.readSome();
        if (more.empty()) break;
        reports += more;
    }
    if (killed) writer.killNow();
    const int status = writer.wait();
    if (killed) {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
    } else {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ASSERT_TRUE(hasLine(reports, "DONE"));
    const WriterReports parsed = parseReports(reports);
    ASSERT_TRUE(parsed.warnings.empty());
    if (last) {
        for (const StoreKey& k : storeKeys()) {
            auto it = parsed.done.find(k.key);
            (*last)[k.key] = it == parsed.done.end() || it->second == "<absent>" ? std::nullopt
                                                                                 : std::optional<std::string>(it->second);
        }
    }
}

rlim_t largestFile(const std::string& dir) {
    rlim_t largest = 0;
    for (const auto& entry : fs::directory_iterator(dir)) largest = std::max<rlim_t>(largest, entry.file_size());
    return largest;
}

struct FullDiskCase {
    const char* what;
    // The session before was killed, leaving its journal, which then has no room to grow:
    // the first write fails. Otherwise the journal has a few pages of room.
    bool afterKilledSession;
    bool killed;  // killed while the disk is full, rather than ending normally
};

TEST(StoreDiskFull, WritesFailWithAWarningAndNothingStoredBeforeIsLost) {
    const std::vector<FullDiskCase> cases{
        {"full after a few writes, normal exit", false, false},
        {"full after a few writes, killed", false, true},
        {"full from the first write, normal exit", true, false},
        {"full from the first write, killed", true, true},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("save.sqlite");
        // Few enough writes that the journal is not yet copied back and restarted.
        Contents before;
        playSession(path, 12, c.afterKilledSession, &before);
        // The journal's index is a 32 KiB file; with less room than that nothing could open.
        const rlim_t limit =
            c.afterKilledSession ? largestFile(dir.path()) : std::max<rlim_t>(largestFile(dir.path()), 32 * 1024);

        Child writer([&](int fd) {
            if (!limitFileSize(limit)) _exit(7);
            writeRounds(fd, path, 15);
            report(fd, "DONE");
            if (c.killed) pause();
            eng::KeyValueStore::shared().close();
        });
        std::string text;
        if (c.killed) {
            // Wait for the writer to finish its rounds, then kill it on the full disk.
            while (!hasLine(text, "DONE")) {
                const std::string more = writer.readSome();
                if (more.empty()) break;
                text += more;
            }
            writer.killNow();
        }
        const int status = writer.wait();
        text += writer.drain();
        ASSERT_TRUE(hasLine(text, "DONE")) << "the game stopped on the full disk:\n" << text;
        if (!c.killed) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }

        const WriterReports reports = parseReports(text);
        ASSERT_FALSE(reports.warnings.empty()) << "the disk never filled";
        for (const std::string& w : reports.warnings) {
            EXPECT_TRUE(mentions(w, path)) << w;
            EXPECT_TRUE(mentions(w, "cannot")) << w;
        }
        EXPECT_LE(reports.warnings.size(), size_t(reports.writes)) << "at most one warning per write";

        std::vector<std::string> openWarnings;
        const auto after = contents(path, &openWarnings);
        EXPECT_TRUE(openWarnings.empty()) << openWarnings.front();
        EXPECT_TRUE(filesIn(dir.path(), ".corrupt-").empty()) << "a full disk is no damage";
        for (const StoreKey& k : storeKeys()) {
            SCOPED_TRACE(k.key);
            // What the game last read is what the file holds, and what was there before remains.
            if (auto it = reports.done.find(k.key); it != reports.done.end()) {
                EXPECT_EQ(after.at(k.key).value_or("<absent>"), it->second);
            }
            if (before.at(k.key)) {
                ASSERT_TRUE(after.at(k.key).has_value());
                EXPECT_EQ(wentBack(k, *before.at(k.key), *after.at(k.key)), "");
            }
        }
        if (c.afterKilledSession) {
            EXPECT_EQ(after, before) << "with no room at all, nothing changed";
        }
    }
}

// With room again, the next launch saves as before.
TEST(StoreDiskFull, WritingResumesOnceThereIsRoom) {
    TempDir dir;
    const std::string path = dir.file("save.sqlite");
    playSession(path, 5, true);
    {
        Child writer([&](int fd) {
            if (!limitFileSize(largestFile(dir.path()))) _exit(7);
            writeRounds(fd, path, 5);
        });
        const std::string text = writer.drain();
        writer.wait();
        ASSERT_FALSE(parseReports(text).warnings.empty());
    }
    eng::KeyValueStore::openShared(path);
    LogCapture log;
    PlayerStorage& s = PlayerStorage::Instance();
    const int merit = s.getGongDe();
    s.setGongDe(merit + 100);
    s.setDivineSecond(TIMERTYPE::divineGdTime, 600);
    EXPECT_EQ(s.getGongDe(), merit + 100);
    EXPECT_GE(s.getDivineSecond(TIMERTYPE::divineGdTime), 599);
    EXPECT_TRUE(log.warnings().empty());
    eng::KeyValueStore::shared().close();
}

// A first launch on a disk with no room at all: the game runs on defaults and says why.
TEST(StoreDiskFull, AFirstLaunchOnAFullDiskRunsOnDefaults) {
    TempDir dir;
    const std::string path = dir.file("save.sqlite");
    Child writer([&](int fd) {
        if (!limitFileSize(0)) _exit(7);
        eng::Debug::setSink([fd](eng::LogLevel level, std::string_view text) {
            if (level != eng::LogLevel::Info) report(fd, "W " + std::string(text));
        });
        eng::KeyValueStore::openShared(path);
        PlayerStorage& s = PlayerStorage::Instance();
        s.setGongDe(50);
        s.setTitle(3);
        s.setDivineSecond(TIMERTYPE::divineAttackTime, 600);
        report(fd, "R " + std::to_string(s.getGongDe()) + " " + std::to_string(s.getTitle()) + " " +
                       std::to_string(s.getCurLevel()) + " " + std::to_string(s.getDivineSecond(TIMERTYPE::divineAttackTime)));
    });
    const std::string text = writer.drain();
    const int status = writer.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << text;
    EXPECT_TRUE(mentions(text, "R 0 0 -1 0\n")) << text;
    const WriterReports reports = parseReports(text);
    ASSERT_FALSE(reports.warnings.empty());
    EXPECT_TRUE(mentions(reports.warnings.front(), path)) << reports.warnings.front();

    // Whatever the failed first launch left behind, the next one starts cleanly.
    std::vector<std::string> openWarnings;
    const auto after = contents(path, &openWarnings);
    EXPECT_TRUE(openWarnings.empty()) << openWarnings.front();
    for (const auto& [key, value] : after) EXPECT_FALSE(value.has_value()) << key;
}

// Too little room for the journal's index (a 32 KiB file) at launch: the store still opens,
// reading what the save holds or, on a first launch, the defaults, and refuses writes.
TEST(StoreDiskFull, ALaunchWithoutRoomForTheJournalOpensForReading) {
    struct Case {
        const char* what;
        int roundsBefore;    // rounds a launch with room wrote and closed; 0: a first launch
        const char* opened;  // how the warning goes on
    } cases[] = {
        {"first launch", 0, "playing on the defaults, nothing will be saved"},
        {"a save from before", 3, "reading it, changes will not be kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("save.sqlite");
        Contents before;
        if (c.roundsBefore > 0) playSession(path, c.roundsBefore, false, &before);
        Child game([&](int fd) {
            if (!limitFileSize(16 * 1024)) _exit(7);
            eng::Debug::setSink([fd](eng::LogLevel level, std::string_view text) {
                if (level != eng::LogLevel::Info) report(fd, "W " + std::string(text));
            });
            report(fd, eng::KeyValueStore::openShared(path) ? "OPEN" : "CLOSED");
            PlayerStorage& s = PlayerStorage::Instance();
            report(fd, "R " + std::to_string(s.getGongDe()));
            s.setGongDe(s.getGongDe() + 1000);
            report(fd, "R " + std::to_string(s.getGongDe()));
            eng::KeyValueStore::shared().close();
        });
        const std::string text = game.drain();
        const int status = game.wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << text;
        EXPECT_TRUE(hasLine(text, "OPEN")) << text;
        const std::vector<std::string> lines = splitLines(text);
        ASSERT_GE(lines.size(), 3u) << text;
        EXPECT_TRUE(mentions(lines[0], "W no room on the disk for save store " + path)) << lines[0];
        EXPECT_TRUE(mentions(lines[0], c.opened)) << lines[0];
        const auto stored = before.find(PlayerStorage::PLAYER_PROP_COUNT);
        const std::string merit = stored == before.end() ? "0" : stored->second.value_or("0");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "R " + merit), 2) << text;

        std::vector<std::string> openWarnings;
        const Contents after = contents(path, &openWarnings);
        EXPECT_TRUE(openWarnings.empty()) << openWarnings.front();
        if (c.roundsBefore == 0) {
            for (const auto& [key, value] : after) EXPECT_FALSE(value.has_value()) << key;
        } else {
            EXPECT_EQ(after, before) << "nothing was written, nothing was lost";
        }
    }
}

// The same through the game itself: it plays the floor and exits normally, and the next
// launch, with room, saves.
TEST(StoreDiskFull, TheGamePlaysOnWithoutRoomForItsSaveAndSavesOnceThereIsRoom) {
    TempDir dir;
    const std::string save = dir.file("save.sqlite");
    auto play = [&](const std::string& limit) {
        const std::string out = dir.file("out.txt");
        const std::string cmd = "trap '' XFSZ; " + limit + "timeout 300 '" GONGDE_BINARY_DIR
                                "/gongde' --headless --autoplay --floor 1 --seed 7 --max-game-seconds 3 --save '" +
                                save + "' >'" + out + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(out)};
    };
    // In blocks of 512 bytes: 16 KiB.
    const auto [code, text] = play("ulimit -f 32; ");
    EXPECT_EQ(code, 0) << text;
    EXPECT_TRUE(mentions(text, "no room on the disk for save store " + save)) << text;
    EXPECT_TRUE(mentions(text, "\"result\":\"timeout\"")) << text;

    const auto [again, textAgain] = play("");
    EXPECT_EQ(again, 0) << textAgain;
    EXPECT_FALSE(mentions(textAgain, "[warn]")) << textAgain;
    const Contents after = contents(save, nullptr);
    EXPECT_TRUE(after.at("AudioBackgroundVolumns").has_value()) << "the launch with room saved";
}

}  // namespace
}  // namespace reliability_test
