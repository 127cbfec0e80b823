// A writer process playing the game's store writes is killed at random moments, again and
// again; after each kill the store must open cleanly and hold, for every key, the last value
// the writer was told was stored (or, for the one write in progress, a newer well-formed one),
// and no value that only rises may ever have gone down.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "ReliabilitySupport.h"
#include "StoreKeys.h"
#include "StoreWriter.h"
#include "engine/platform/KeyValueStore.h"

namespace reliability_test {
namespace {

using Snapshot = std::map<std::string, std::optional<std::string>>;

unsigned envNumber(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text && *text ? unsigned(std::strtoul(text, nullptr, 10)) : fallback;
}

// Checks the reopened store against what the writer reported and what was there before it
// started. Returns the store's contents.
Snapshot checkAfterKill(const std::string& path, const WriterReports& reports, const Snapshot& before) {
    eng::KeyValueStore reader;
    LogCapture log;
    EXPECT_TRUE(reader.open(path));
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    Snapshot now;
    for (const StoreKey& k : storeKeys()) {
        SCOPED_TRACE(k.key);
        const std::optional<std::string> value = storedText(reader, k);
        now[k.key] = value;
        std::optional<std::string> expected = before.count(k.key) ? before.at(k.key) : std::nullopt;
        if (auto it = reports.done.find(k.key); it != reports.done.end())
            expected = it->second == "<absent>" ? std::nullopt : std::optional<std::string>(it->second);

        if (value) {
            EXPECT_EQ(malformed(k, *value), "") << "stored \"" << *value << "\"";
        }
        if (k.key == reports.inFlight) {
            // The write that was cut: the old value, or the new one, never anything else.
            if (value != expected) {
                EXPECT_TRUE(value.has_value()) << "the cut write lost the value " << expected.value_or("");
                if (value && expected) {
                    EXPECT_EQ(wentBack(k, *expected, *value), "") << *expected << " -> " << *value;
                }
            }
        } else {
            EXPECT_EQ(value, expected) << "a value the writer was told was stored";
        }
        const std::optional<std::string>& earlier = before.count(k.key) ? before.at(k.key) : std::nullopt;
        if (earlier && value && malformed(k, *value).empty()) {
            EXPECT_EQ(wentBack(k, *earlier, *value), "") << *earlier << " -> " << *value;
        }
        if (earlier) {
            EXPECT_TRUE(value.has_value()) << "a kept value vanished";
        }
    }
    EXPECT_TRUE(filesIn(fs::path(path).parent_path().string(), ".corrupt-").empty()) << "a kill is no damage";
    return now;
}

TEST(StoreKill, EveryKillLeavesTheLastStoredValues) {
    const unsigned kills = envNumber("GONGDE_KILLS", 240);
    const unsigned seed = envNumber("GONGDE_RELIABILITY_SEED", std::random_device{}());
    RecordProperty("seed", int(seed));
    SCOPED_TRACE("GONGDE_RELIABILITY_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    TempDir dir;
    const std::string path = dir.file("save.sqlite");
    Snapshot stored;
    int writes = 0, cutWrites = 0, killedBeforeAnyWrite = 0;
    for (unsigned kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        std::string text;
        {
            Child writer([&](int fd) { writeRounds(fd, path, -1); });
            // Half the kills wait for the first write, so that they land among the writes
            // rather than in the writer's start-up; the rest may hit the opening of the file.
            if (random() % 2) text += writer.readSome();
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 25000));
            writer.killNow();
            const int status = writer.wait();
            text += writer.drain();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the writer ended by itself, status " << status << "\n" << text;
        }
        const WriterReports reports = parseReports(text);
        ASSERT_TRUE(reports.warnings.empty()) << reports.warnings.front();
        writes += reports.writes;
        cutWrites += reports.inFlight.empty() ? 0 : 1;
        killedBeforeAnyWrite += reports.writes == 0 ? 1 : 0;
        stored = checkAfterKill(path, reports, stored);
        if (::testing::Test::HasFailure()) break;
    }
    RecordProperty("writes", writes);
    RecordProperty("cutWrites", cutWrites);
    // The kills must have met the writer at work, or the test proved nothing.
    EXPECT_GT(cutWrites, int(kills) / 4) << "too few kills landed inside a write";
    EXPECT_GT(writes, int(kills)) << "the writers hardly wrote";
    EXPECT_LT(killedBeforeAnyWrite, int(kills)) << "no writer got to write";
    ASSERT_TRUE(stored[PlayerStorage::PLAYER_PROP_COUNT].has_value());
}

}  // namespace
}  // namespace reliability_test
