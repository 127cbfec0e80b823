#pragma once
// The writing side of the kill and disk-full tests: plays the game's store writes round after
// round, every key of the save store each round with rising values, and reports each write to
// the parent through a pipe:
//   "B <key>"          the write of key begins
//   "E <key> <value>"  it returned, and the store now reads value
//   "W <line>"         the game logged this warning
// A write that began without an "E" may or may not have reached the file when the writer died.
#include <algorithm>
#include <map>
#include <string>

#include "ReliabilitySupport.h"
#include "StoreKeys.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/PlayerStorage.h"

namespace reliability_test {

// What the parent learnt from one writer's reports.
struct WriterReports {
    std::map<std::string, std::string> done;  // last value reported per key
    std::string inFlight;                     // a key whose write began and did not return
    std::vector<std::string> warnings;
    int writes = 0;  // writes that returned
    std::vector<std::pair<std::string, std::string>> sequence;  // every returned write, in order
};

inline WriterReports parseReports(const std::string& text) {
    WriterReports r;
    for (const std::string& line : splitLines(text)) {
        if (line.rfind("B ", 0) == 0) {
            r.inFlight = line.substr(2);
        } else if (line.rfind("E ", 0) == 0) {
            const size_t space = line.find(' ', 2);
            const std::string key = line.substr(2, space - 2);
            r.done[key] = space == std::string::npos ? "" : line.substr(space + 1);
            r.sequence.emplace_back(key, r.done[key]);
            r.inFlight.clear();
            ++r.writes;
        } else if (line.rfind("W ", 0) == 0) {
            r.warnings.push_back(line.substr(2));
        }
    }
    return r;
}

// Runs in the child: never returns while rounds is negative (until killed).
inline void writeRounds(int fd, const std::string& path, int rounds) {
    eng::Debug::setSink([fd](eng::LogLevel level, std::string_view text) {
        if (level != eng::LogLevel::Info) report(fd, "W " + std::string(text));
    });
    eng::KeyValueStore::openShared(path);
    eng::KeyValueStore& kv = eng::KeyValueStore::shared();
    PlayerStorage& s = PlayerStorage::Instance();

    auto step = [&](const char* key, const auto& write) {
        report(fd, std::string("B ") + key);
        write();
        const StoreKey* k = findStoreKey(key);
        report(fd, std::string("E ") + key + " " + storedText(kv, *k).value_or("<absent>"));
    };
    // Merit counts the rounds done, so a new writer carries on where the killed one stopped.
    int round = std::max(0, s.getGongDe());
    for (int played = 0; rounds < 0 || played < rounds; ++played) {
        ++round;
        step(PlayerStorage::PLAYER_PROP_COUNT, [&] { s.setGongDe(round); });
        step(PlayerStorage::PLAYER_MAX_TITLE, [&] { s.setTitle(std::min(round / 25, 7)); });
        step(PlayerStorage::PLAYER_CUR_LEVEL, [&] { s.setCurLevel(std::min(round / 60, 10) - 1); });
        const int floor = std::clamp(s.getCurLevel() + round % 2, 0, 9);
        step(PlayerStorage::PLAYER_LEVEL_XIAOYAO, [&] { s.setBossCount(floor, round); });
        step(PlayerStorage::PLAYER_DIVINE_FREE_COUNT, [&] { s.setFreeDivineCount(1); });
        const auto timer = static_cast<TIMERTYPE>(round % 4);
        step(PlayerStorage::timerKey(timer), [&] { s.setDivineSecond(timer, 600); });
        step(PlayerStorage::PLAYER_SETTING_LMD, [&] { s.setLmd(0.1f * float(round % 10)); });
        step(PlayerStorage::PLAYER_SETTING_SOUND, [&] { s.setSound(round % 3 != 0); });
        const float volume = round % 3 != 0 ? 1.0f : 0.0f;
        step("AudioBackgroundVolumns", [&] { AudioManager::SetAudioBackgroundVolumns(volume); });
        step("AudioEffectVolumns", [&] { AudioManager::SetAudioEffectVolumns(volume); });
        if (round >= 30) step(PlayerStorage::PLAYER_ADD_DESKTOP, [&] { s.setDesktop(); });
    }
}

}  // namespace reliability_test
