#pragma once
// Every key the game keeps in its save store, how it is stored, and how a value of it may
// change over time: what the kill and disk-full tests check a reopened store against.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "game/foundation/PlayerStorage.h"
#include "game/foundation/TimerSpan.h"

namespace reliability_test {

enum class StoredAs { Integer, Float, Text };

// How later values of a key relate to earlier ones.
enum class Course {
    Rising,        // an integer that never goes down (best values, counters, a one-way flag)
    RisingFields,  // ten comma-separated integers, each of which never goes down
    RisingDate,    // a timer's span, its end extended and never moved back by the writer
    Any,           // a setting: any value of its type
};

struct StoreKey {
    const char* key;
    StoredAs type;
    Course course;
};

inline const std::vector<StoreKey>& storeKeys() {
    static const std::vector<StoreKey> keys{
        {PlayerStorage::PLAYER_MAX_TITLE, StoredAs::Integer, Course::Rising},
        {PlayerStorage::PLAYER_PROP_COUNT, StoredAs::Integer, Course::Rising},
        {PlayerStorage::PLAYER_SETTING_LMD, StoredAs::Float, Course::Any},
        {PlayerStorage::PLAYER_SETTING_SOUND, StoredAs::Integer, Course::Any},
        {PlayerStorage::PLAYER_SETTING_VIBRATE, StoredAs::Integer, Course::Any},
        {PlayerStorage::PLAYER_CUR_LEVEL, StoredAs::Integer, Course::Rising},
        {PlayerStorage::PLAYER_LEVEL_XIAOYAO, StoredAs::Text, Course::RisingFields},
        {PlayerStorage::PLAYER_DIVINE_TIME, StoredAs::Text, Course::RisingDate},
        {PlayerStorage::PLAYER_DIVINE_TIME_ATTACK, StoredAs::Text, Course::RisingDate},
        {PlayerStorage::PLAYER_DIVINE_TIME_RATE, StoredAs::Text, Course::RisingDate},
        {PlayerStorage::PLAYER_DIVINE_TIME_GD, StoredAs::Text, Course::RisingDate},
        {PlayerStorage::PLAYER_DIVINE_FREE_COUNT, StoredAs::Integer, Course::Rising},
        {PlayerStorage::PLAYER_ADD_DESKTOP, StoredAs::Integer, Course::Rising},
        {PlayerStorage::PLAYER_STEER_LESSONS, StoredAs::Integer, Course::Rising},
        {"AudioBackgroundVolumns", StoredAs::Float, Course::Any},
        {"AudioEffectVolumns", StoredAs::Float, Course::Any},
    };
    return keys;
}

inline const StoreKey* findStoreKey(const std::string& key) {
    for (const StoreKey& k : storeKeys())
        if (key == k.key) return &k;
    return nullptr;
}

// The stored value as text ("12", "0.7", the text itself), or nothing when the key is absent.
// A value stored under another type than the key's reads as "<wrong type>".
inline std::optional<std::string> storedText(eng::KeyValueStore& store, const StoreKey& k) {
    if (!store.HasKey(k.key)) return std::nullopt;
    switch (k.type) {
        case StoredAs::Integer: {
            const int a = store.GetInt(k.key, 0), b = store.GetInt(k.key, 1);
            return a == b ? std::to_string(a) : "<wrong type>";
        }
        case StoredAs::Float: {
            const float a = store.GetFloat(k.key, 0), b = store.GetFloat(k.key, 1);
            if (a != b) return "<wrong type>";
            char buffer[32];
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, a);
            return std::string(buffer, end);
        }
        case StoredAs::Text: {
            const std::string a = store.GetString(k.key, "\x01"), b = store.GetString(k.key, "\x02");
            return a == b ? a : "<wrong type>";
        }
    }
    return std::nullopt;
}

inline std::optional<long long> wholeNumber(const std::string& text) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

inline std::optional<std::vector<long long>> tenFields(const std::string& text) {
    std::vector<long long> out;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const auto field = wholeNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!field) return std::nullopt;
        out.push_back(*field);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out.size() != 10) return std::nullopt;
    return out;
}

// Empty when `value` is a well-formed value of the key; otherwise what is wrong with it.
inline std::string malformed(const StoreKey& k, const std::string& value) {
    if (value == "<wrong type>") return "stored under another type";
    switch (k.course) {
        case Course::Rising:
            return wholeNumber(value) ? "" : "not a whole number";
        case Course::RisingFields:
            return tenFields(value) ? "" : "not ten comma-separated numbers";
        case Course::RisingDate:
            return TimerSpan::parse(value) ? "" : "not a timer span";
        case Course::Any:
            return "";
    }
    return "";
}

// Empty when `later` may follow `earlier` (both well formed); otherwise how it went back.
inline std::string wentBack(const StoreKey& k, const std::string& earlier, const std::string& later) {
    switch (k.course) {
        case Course::Rising:
            return *wholeNumber(later) < *wholeNumber(earlier) ? "went down" : "";
        case Course::RisingFields: {
            const auto a = *tenFields(earlier), b = *tenFields(later);
            for (size_t i = 0; i < a.size(); ++i)
                if (b[i] < a[i]) return "field " + std::to_string(i) + " went down";
            return "";
        }
        case Course::RisingDate:
            return TimerSpan::parse(later)->end < TimerSpan::parse(earlier)->end ? "end moved back" : "";
        case Course::Any:
            return "";
    }
    return "";
}

}  // namespace reliability_test
