#include "game/foundation/PlayerStorage.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTimeText.h"
#include "engine/platform/KeyValueStore.h"
#include "game/foundation/TimeTool.h"

namespace {

eng::KeyValueStore& store() { return eng::KeyValueStore::shared(); }

bool validFloor(int level, const char* operation) {
    if (level >= 0 && level < GameConst::FLOOR_COUNT) return true;
    eng::Debug::LogWarning(std::string("PlayerStorage::") + operation + ": floor " + std::to_string(level) +
                           " is outside 0.." + std::to_string(GameConst::FLOOR_COUNT - 1) + ", ignored");
    return false;
}

// The ten boss counts; missing or non-numeric fields read as 0.
std::vector<int> bossCountFields(const std::string& text) {
    std::vector<int> fields(GameConst::FLOOR_COUNT, 0);
    size_t start = 0;
    for (int i = 0; i < GameConst::FLOOR_COUNT && start <= text.size(); ++i) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const char* first = text.data() + start;
        const char* last = text.data() + comma;
        int value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        fields[size_t(i)] = (ec == std::errc() && end == last && first != last) ? value : 0;
        start = comma + 1;
    }
    return fields;
}

// The end instant a timer text names, or nothing (logged once per text) when it cannot be read.
std::optional<eng::Clock::time_point> readEnd(const std::string& key, const std::string& text) {
    if (auto end = eng::DateTimeText::parse(text)) return end;
    static std::map<std::string, std::string> reported;
    if (reported[key] != text) {
        reported[key] = text;
        eng::Debug::LogWarning("PlayerStorage: the timer " + key + " holds \"" + text +
                               "\", which is not a date; the timer counts as not running");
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

}  // namespace

bool PlayerStorage::getSound() const { return store().GetInt(PLAYER_SETTING_SOUND, 0) == 0; }

void PlayerStorage::setSound(bool ifSetOn) { store().SetInt(PLAYER_SETTING_SOUND, ifSetOn ? 0 : 1); }

float PlayerStorage::getLmd() const { return store().GetFloat(PLAYER_SETTING_LMD, defaultLmd); }

void PlayerStorage::setLmd(float lmdValue) { store().SetFloat(PLAYER_SETTING_LMD, lmdValue); }

int PlayerStorage::getTitle() const {
    const int title = store().GetInt(PLAYER_MAX_TITLE, 0);
    // The title indexes the eight title pictures; anything else would be out of their range.
    if (title >= GameConst::TITLE_COUNT || title < 0) {
        store().SetInt(PLAYER_MAX_TITLE, 0);
        return 0;
    }
    return title;
}

void PlayerStorage::setTitle(int titleLevel) {
    if (titleLevel > getTitle()) store().SetInt(PLAYER_MAX_TITLE, titleLevel);
}

int PlayerStorage::getGongDe() const { return store().GetInt(PLAYER_PROP_COUNT, 0); }

void PlayerStorage::setGongDe(int gongDeValue) {
    if (gongDeValue > getGongDe()) store().SetInt(PLAYER_PROP_COUNT, gongDeValue);
}

int PlayerStorage::getCurLevel() const { return store().GetInt(PLAYER_CUR_LEVEL, -1); }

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
    const std::string nowText = eng::DateTimeText::format(now);
    const char* key = timerKey(timeType);
    const std::string text = key ? store().GetString(key, nowText) : nowText;
    const auto end = key ? readEnd(key, text) : eng::DateTimeText::parse(nowText);
    if (!end) return 0;
    return TimeTool::Instance().GetSubSeconds(*end, now);
}

void PlayerStorage::setDivineSecond(TIMERTYPE timeType, int second) {
    const char* key = timerKey(timeType);
    if (!key) return;
    AddTime(timeType, key, second);
}

void PlayerStorage::AddTime(TIMERTYPE timeType, const std::string& strTimeName, int second) {
    const auto now = eng::Clock::now();
    auto base = now;
    if (getDivineSecond(timeType) >= 1) {
        if (auto end = eng::DateTimeText::parse(store().GetString(strTimeName, eng::DateTimeText::format(now))))
            base = *end;
    }
    store().SetString(strTimeName, eng::DateTimeText::format(later(base, second)));
}

int PlayerStorage::getFreeDivineCount() const { return store().GetInt(PLAYER_DIVINE_FREE_COUNT, 0); }

void PlayerStorage::setFreeDivineCount(int num) {
    // A count from a damaged or edited save may sit at the edge of the range: it stops there.
    const long long sum = static_cast<long long>(getFreeDivineCount()) + num;
    store().SetInt(PLAYER_DIVINE_FREE_COUNT, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

void PlayerStorage::setDesktop() { store().SetInt(PLAYER_ADD_DESKTOP, 1); }

bool PlayerStorage::getDesktopState() const { return store().GetInt(PLAYER_ADD_DESKTOP, 0) != 0; }
