#include "game/foundation/PlayerStorage.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTimeText.h"
#include "engine/platform/KeyValueStore.h"
#include "game/foundation/TimeTool.h"
#include "game/foundation/TimerSpan.h"

namespace {

eng::KeyValueStore& store() { return eng::KeyValueStore::shared(); }

bool validFloor(int level, const char* operation) {
    if (level >= 0 && level < GameConst::FLOOR_COUNT) return true;
    eng::Debug::LogWarning(std::string("PlayerStorage::") + operation + ": floor " + std::to_string(level) +
                           " is outside 0.." + std::to_string(GameConst::FLOOR_COUNT - 1) + ", ignored");
    return false;
}

// The damaged value last reported under each key.
std::map<std::string, std::string, std::less<>>& reportedDamage() {
    static std::map<std::string, std::string, std::less<>> reported;
    return reported;
}

// A stored value the game never writes (edited by hand, or left by another build): one warning
// for each key and value, and the getter gives the default. The value stays in the store until
// the game writes the key again.
void damaged(const char* key, const std::string& value, const std::string& allowed, const std::string& def) {
    auto [it, fresh] = reportedDamage().try_emplace(key, value);
    if (!fresh && it->second == value) return;
    it->second = value;
    eng::Debug::LogWarning(std::string("PlayerStorage: \"") + key + "\" holds " + value + ", which is not " + allowed +
                           "; it reads as " + def);
}

// The key reads well again: should the same damage come back, it is reported again.
void readsWell(const char* key) {
    auto& reported = reportedDamage();
    if (reported.empty()) return;
    if (auto it = reported.find(std::string_view(key)); it != reported.end()) reported.erase(it);
}

int storedInt(const char* key, int def, int low, int high) {
    const int value = store().GetInt(key, def);
    if (value >= low && value <= high) {
        readsWell(key);
        return value;
    }
    damaged(key, std::to_string(value), std::to_string(low) + ".." + std::to_string(high), std::to_string(def));
    return def;
}

// The ten boss counts; fields that are missing or not whole numbers of at least 0 read as 0.
std::vector<int> bossCountFields(const std::string& text) {
    std::vector<int> fields(GameConst::FLOOR_COUNT, 0);
    bool whole = true;
    size_t start = 0;
    for (int i = 0; i < GameConst::FLOOR_COUNT; ++i) {
        if (start > text.size()) {
            whole = false;
            break;
        }
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const char* first = text.data() + start;
        const char* last = text.data() + comma;
        int value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        const bool good = ec == std::errc() && end == last && first != last && value >= 0;
        fields[size_t(i)] = good ? value : 0;
        whole = whole && good;
        start = comma + 1;
    }
    if (whole && start > text.size())
        readsWell(PlayerStorage::PLAYER_LEVEL_XIAOYAO);
    else
        damaged(PlayerStorage::PLAYER_LEVEL_XIAOYAO, "\"" + text + "\"",
                std::to_string(GameConst::FLOOR_COUNT) + " whole numbers joined by \",\"",
                "0 where a field is not one");
    return fields;
}

// The span a timer text names, or nothing (logged once per text) when it cannot be read.
std::optional<TimerSpan> readSpan(const std::string& key, const std::string& text) {
    if (auto span = TimerSpan::parse(text)) return span;
    static std::map<std::string, std::string> reported;
    if (reported[key] != text) {
        reported[key] = text;
        eng::Debug::LogWarning("PlayerStorage: the timer " + key + " holds \"" + text +
                               "\", which is not a date or a span of two; the timer counts as not running");
    }
    return std::nullopt;
}

// base + seconds. An end read from a damaged save may lie at the edge of what the clock can
// hold: the sum stops there instead of overflowing.
eng::Clock::time_point later(eng::Clock::time_point base, int seconds) {
    using Ticks = eng::Clock::time_point::duration;
    const Ticks::rep step = std::chrono::duration_cast<Ticks>(std::chrono::seconds(seconds)).count();
    Ticks::rep sum;
    if (__builtin_add_overflow(base.time_since_epoch().count(), step, &sum))
        return seconds > 0 ? eng::Clock::time_point::max() : eng::Clock::time_point::min();
    return eng::Clock::time_point(Ticks(sum));
}

// The stored span of the timer under key as far as it may be believed at now; nothing when the
// text cannot be read. A start still ahead of now means the clock was moved back since the
// time was granted (or it ran ahead when it was): counted from the end, the timer would run
// for as long as the clock jumped. It runs instead from now for the time it was granted, and
// is stored so, that the next read counts down from there.
std::optional<TimerSpan> believedSpan(const std::string& key, eng::Clock::time_point now) {
    auto span = readSpan(key, store().GetString(key, eng::DateTimeText::format(now)));
    if (!span || span->start <= now) return span;
    using std::chrono::seconds;
    // In whole seconds: the two instants may lie further apart than the clock's ticks can count.
    const seconds granted = std::chrono::duration_cast<seconds>(span->end.time_since_epoch()) -
                            std::chrono::duration_cast<seconds>(span->start.time_since_epoch());
    const auto start = std::chrono::floor<seconds>(now);
    const TimerSpan again{start, later(start, int(std::min<seconds::rep>(granted.count(), INT_MAX)))};
    eng::Debug::Log("PlayerStorage: the timer " + key + " began at " + eng::DateTimeText::format(span->start) +
                    ", after the clock's now; it runs from now for the " + std::to_string(granted.count()) +
                    " s it was granted");
    store().SetString(key, again.format());
    return again;
}

}  // namespace

bool PlayerStorage::getSound() const { return storedInt(PLAYER_SETTING_SOUND, 0, 0, 1) == 0; }

void PlayerStorage::setSound(bool ifSetOn) { store().SetInt(PLAYER_SETTING_SOUND, ifSetOn ? 0 : 1); }

bool PlayerStorage::getVibrate() const { return storedInt(PLAYER_SETTING_VIBRATE, 0, 0, 1) == 0; }

void PlayerStorage::setVibrate(bool ifSetOn) { store().SetInt(PLAYER_SETTING_VIBRATE, ifSetOn ? 0 : 1); }

float PlayerStorage::getLmd() const {
    const float lmd = store().GetFloat(PLAYER_SETTING_LMD, defaultLmd);
    // NaN or infinity would move the hero off every finite place: no block would ever be met.
    if (lmd >= minLmd && lmd <= maxLmd) {
        readsWell(PLAYER_SETTING_LMD);
        return lmd;
    }
    damaged(PLAYER_SETTING_LMD, eng::NumberText::shortest(lmd),
            eng::NumberText::shortest(minLmd) + ".." + eng::NumberText::shortest(maxLmd),
            eng::NumberText::shortest(defaultLmd));
    return defaultLmd;
}

void PlayerStorage::setLmd(float lmdValue) { store().SetFloat(PLAYER_SETTING_LMD, lmdValue); }

int PlayerStorage::getTitle() const {
    const int title = store().GetInt(PLAYER_MAX_TITLE, 0);
    // The title indexes the eight title pictures; anything else would be out of their range.
    if (title >= GameConst::TITLE_COUNT || title < 0) {
        damaged(PLAYER_MAX_TITLE, std::to_string(title), "0.." + std::to_string(GameConst::TITLE_COUNT - 1), "0");
        store().SetInt(PLAYER_MAX_TITLE, 0);
        return 0;
    }
    return title;
}

void PlayerStorage::setTitle(int titleLevel) {
    if (titleLevel > getTitle()) store().SetInt(PLAYER_MAX_TITLE, titleLevel);
}

int PlayerStorage::getGongDe() const { return storedInt(PLAYER_PROP_COUNT, 0, 0, INT_MAX); }

void PlayerStorage::setGongDe(int gongDeValue) {
    if (gongDeValue > getGongDe()) store().SetInt(PLAYER_PROP_COUNT, gongDeValue);
}

int PlayerStorage::getCurLevel() const { return storedInt(PLAYER_CUR_LEVEL, -1, -1, GameConst::FLOOR_COUNT - 1); }

void PlayerStorage::setCurLevel(int level) {
    if (level > getCurLevel()) store().SetInt(PLAYER_CUR_LEVEL, level);
}

int PlayerStorage::getBossCount(int level) const {
    if (!validFloor(level, "getBossCount")) return 0;
    return bossCountFields(store().GetString(PLAYER_LEVEL_XIAOYAO, defaultBossCounts))[size_t(level)];
}

void PlayerStorage::setBossCount(int level, int bossCount) {
    if (!validFloor(level, "setBossCount")) return;
    if (level < getCurLevel()) return;
    if (getBossCount(level) >= bossCount) return;
    std::vector<int> fields = bossCountFields(store().GetString(PLAYER_LEVEL_XIAOYAO, defaultBossCounts));
    fields[size_t(level)] = bossCount;
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) text += (i ? "," : "") + std::to_string(fields[i]);
    store().SetString(PLAYER_LEVEL_XIAOYAO, text);
}

const char* PlayerStorage::timerKey(TIMERTYPE timeType) {
    switch (timeType) {
        case TIMERTYPE::divineTime: return PLAYER_DIVINE_TIME;
        case TIMERTYPE::divineAttackTime: return PLAYER_DIVINE_TIME_ATTACK;
        case TIMERTYPE::divineRateTime: return PLAYER_DIVINE_TIME_RATE;
        case TIMERTYPE::divineGdTime: return PLAYER_DIVINE_TIME_GD;
    }
    return nullptr;
}

int PlayerStorage::getDivineSecond(TIMERTYPE timeType) const {
    const auto now = eng::Clock::now();
    const char* key = timerKey(timeType);
    // Without a key the default, now cut to the second, has less than a second left.
    const auto span = key ? believedSpan(key, now) : std::nullopt;
    if (!span) return 0;
    return TimeTool::Instance().GetSubSeconds(span->end, now);
}

void PlayerStorage::setDivineSecond(TIMERTYPE timeType, int second) {
    const char* key = timerKey(timeType);
    if (!key) return;
    AddTime(timeType, key, second);
}

void PlayerStorage::AddTime(TIMERTYPE timeType, const std::string& strTimeName, int second) {
    const auto now = eng::Clock::now();
    TimerSpan next{now, later(now, second)};
    const auto running = believedSpan(strTimeName, now);
    if (running && TimeTool::Instance().GetSubSeconds(running->end, now) >= 1)
        next = TimerSpan{running->start, later(running->end, second)};
    // Time taken away may end the run before it began.
    next.start = std::min(next.start, next.end);
    store().SetString(strTimeName, next.format());
}

int PlayerStorage::getFreeDivineCount() const { return storedInt(PLAYER_DIVINE_FREE_COUNT, 0, 0, INT_MAX); }

void PlayerStorage::setFreeDivineCount(int num) {
    // The sum stops at the ends of what a count of draws can be, instead of overflowing or
    // storing a count that would read as damaged.
    const long long sum = static_cast<long long>(getFreeDivineCount()) + num;
    store().SetInt(PLAYER_DIVINE_FREE_COUNT, static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
}

void PlayerStorage::setDesktop() { store().SetInt(PLAYER_ADD_DESKTOP, 1); }

bool PlayerStorage::getDesktopState() const { return storedInt(PLAYER_ADD_DESKTOP, 0, 0, 1) != 0; }

int PlayerStorage::getSteerLessons() const { return storedInt(PLAYER_STEER_LESSONS, 0, 0, INT_MAX); }

void PlayerStorage::addSteerLesson() {
    const int lessons = getSteerLessons();
    if (lessons < INT_MAX) store().SetInt(PLAYER_STEER_LESSONS, lessons + 1);
}
