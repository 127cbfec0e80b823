/*
 * Checks that DateTimeText writes an instant as local time with its offset and reads such text
 * back to the same instant, whatever the zone or locale of the process, and that it refuses other
 * spellings. The zone and the locale are state of the whole process, so ZoneScope and LocaleSource
 * change the environment for a test and their destructors clean up after it. A last test covers
 * pinning and releasing Clock.
 */
#include "engine/platform/DateTimeText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <locale>
#include <optional>
#include <string>

#include "PlatformTestSupport.h"
#include "engine/platform/Clock.h"

using eng::DateTimeText;
using std::chrono::seconds;
using std::chrono::system_clock;

namespace {

// Counts from the Unix epoch; negative values lie before 1970.
system_clock::time_point at(long long unixSeconds) { return system_clock::time_point(seconds(unixSeconds)); }

// 2026-12-23T07:10:17Z
constexpr long long kInstant = 1798009817;

// Sets TZ for the life of the object.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // has changed the variable.
        if (old) saved_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library read the new TZ now; not every conversion function is bound to look
        // at it again by itself.
        tzset();
    }
    ~ZoneScope() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Stays without a value when TZ was not set at all, so that the destructor removes the
    // variable instead of setting it.
    std::optional<std::string> saved_;
};

}  // namespace

TEST(DateTimeText, FormatsLocalTimeWithItsOffset) {
    // In the POSIX form "<+0230>-2:30" the sign counts westward, so -2:30 means two and a half
    // hours ahead of UTC. The -1 row needs the borrow across midnight and the year to come out
    // right.
    const struct {
        const char* zone;
        long long instant;
        const char* text;
    } cases[] = {
        {"UTC", kInstant, "2026-12-23T07:10:17+00:00"},
        {"Asia/Shanghai", kInstant, "2026-12-23T15:10:17+08:00"},
        {"America/New_York", kInstant, "2026-12-23T02:10:17-05:00"},
        {"America/New_York", kInstant - 180 * 86400, "2026-06-26T03:10:17-04:00"},  // summer time
        {"Asia/Kolkata", kInstant, "2026-12-23T12:40:17+05:30"},
        {"America/St_Johns", kInstant, "2026-12-23T03:40:17-03:30"},
        {"Pacific/Chatham", kInstant, "2026-12-23T20:55:17+13:45"},
        {"<+0230>-2:30", kInstant, "2026-12-23T09:40:17+02:30"},
        {"UTC", 0, "1970-01-01T00:00:00+00:00"},
        {"UTC", -1, "1969-12-31T23:59:59+00:00"},
        {"Asia/Shanghai", 951782400, "2000-02-29T08:00:00+08:00"},
    };
    for (const auto& c : cases) {
        ZoneScope zone(c.zone);
        EXPECT_EQ(DateTimeText::format(at(c.instant)), c.text) << c.zone;
    }
}

// The second check is the instant -0.5 s. Rounding down gives second -1, the last of 1969; cutting
// towards zero would give the first second of 1970.
TEST(DateTimeText, DropsFractionsOfASecond) {
    ZoneScope zone("UTC");
    EXPECT_EQ(DateTimeText::format(at(kInstant) + std::chrono::milliseconds(999)), "2026-12-23T07:10:17+00:00");
    // Before 1970 the whole second is still the earlier one.
    EXPECT_EQ(DateTimeText::format(at(-1) + std::chrono::milliseconds(500)), "1969-12-31T23:59:59+00:00");
}

TEST(DateTimeText, ParsesAnyOffsetToTheSameInstant) {
    // The offset is subtracted to reach UTC, which can cross a date: 06:10:17 on the 24th less 23
    // hours is 07:10:17 on the 23rd.
    const char* texts[] = {
        "2026-12-23T07:10:17Z",      "2026-12-23T07:10:17+00:00", "2026-12-23T07:10:17-00:00",
        "2026-12-23T15:10:17+08:00", "2026-12-23T02:10:17-05:00", "2026-12-23T12:40:17+05:30",
        "2026-12-24T06:10:17+23:00", "2026-12-22T08:10:17-23:00",
    };
    for (const char* text : texts) {
        const auto parsed = DateTimeText::parse(text);
        // Must be an ASSERT: it leaves the test on failure, before the empty optional is
        // dereferenced below.
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, at(kInstant)) << text;
    }
}

TEST(DateTimeText, RoundTripsInEveryZoneAndAcrossZones) {
    const char* zones[] = {"UTC", "Asia/Shanghai", "America/Los_Angeles", "Europe/Berlin", "Australia/Lord_Howe",
                           "Pacific/Kiritimati"};
    // At the Berlin change one second separates 01:59:59+01:00 from 03:00:00+02:00, so a wrong
    // offset on either side would shift the result by an hour.
    const long long instants[] = {kInstant, 0, 951782400, 1711846800 /* a summer-time change in Berlin */,
                                  1711846799, 4102444799 /* 2099-12-31T23:59:59Z */, -2208988800 /* 1900 */};
    for (const char* writeZone : zones) {
        for (long long instant : instants) {
            std::string text;
            {
                // The inner block ends this zone before any reading starts.
                ZoneScope zone(writeZone);
                text = DateTimeText::format(at(instant) + std::chrono::milliseconds(250));
            }
            // The text carries its own offset, so the reader's zone must make no difference. The
            // quarter second added when writing is gone, hence the comparison with the whole
            // instant.
            for (const char* readZone : {"UTC", "Asia/Tokyo", writeZone}) {
                ZoneScope zone(readZone);
                const auto parsed = DateTimeText::parse(text);
                ASSERT_TRUE(parsed.has_value()) << text;
                EXPECT_EQ(*parsed, at(instant)) << text << " written in " << writeZone << ", read in " << readZone;
            }
        }
    }
}

// Installed locales are used as they are; missing ones are compiled into a temporary folder
// when the machine has the locale sources.
class LocaleSource {
public:
    // Returns true with the locale in force for the whole process; putting the old one back is
    // left to the caller.
    bool use(const std::string& name) {
        // glibc remembers a locale it failed to find under a path; probe only where it may be.
        unsetenv("LOCPATH");
        if (std::setlocale(LC_ALL, name.c_str())) return true;
        // Drops the encoding: "de_DE.UTF-8" becomes "de_DE", the name the source file goes by.
        const std::string source = name.substr(0, name.find('.'));
        if (!std::filesystem::exists("/usr/share/i18n/locales/" + source)) return false;
        const std::string command = "localedef -i " + source + " -f UTF-8 " + dir_.file(name) + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return false;
        setenv("LOCPATH", dir_.path().c_str(), 1);
        return std::setlocale(LC_ALL, name.c_str()) != nullptr;
    }
    // Runs before dir_ is destroyed, so LOCPATH does not outlive the folder it names.
    ~LocaleSource() { unsetenv("LOCPATH"); }

private:
    platform_test::TempDir dir_;
};

TEST(DateTimeText, IgnoresTheProcessLocale) {
    // Copied at once, since later setlocale calls may overwrite the text it returns.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    LocaleSource locales;
    int tried = 0;
    for (const char* name : {"de_DE.UTF-8", "ja_JP.UTF-8"}) {
        if (!locales.use(name)) continue;
        ++tried;
        // Sets the global C++ locale, which newly made streams take over, and with a named locale
        // the C locale as well.
        std::locale::global(std::locale(name));
        ZoneScope zone("Asia/Shanghai");
        EXPECT_EQ(DateTimeText::format(at(kInstant)), "2026-12-23T15:10:17+08:00") << name;
        EXPECT_EQ(DateTimeText::parse("2026-12-23T15:10:17+08:00"), at(kInstant)) << name;
        std::locale::global(std::locale::classic());
    }
    std::setlocale(LC_ALL, before.c_str());
    RecordProperty("locales", tried);
    // Without any locale to try, the test reports itself as skipped instead of passing with
    // nothing checked.
    if (tried == 0) GTEST_SKIP() << "neither a de_DE nor a ja_JP locale can be had here";
}

TEST(DateTimeText, RejectsEverythingElse) {
    // Each entry strays from the accepted form or names a date, time or offset out of range. A
    // clock that counts nanoseconds in 64 bits spans roughly the years 1677 to 2262, so
    // well-formed texts from 1600 and 9999 cannot be held.
    const char* rejected[] = {
        "",
        "garbage",
        "2026-12-23",
        "2026-12-23T15:10:17",          // no offset
        "2026-12-23 15:10:17+08:00",    // space for T
        "2026-12-23t15:10:17+08:00",    // lower-case t
        "2026-12-23T15:10:17z",         // lower-case z
        "2026-12-23T15:10:17+0800",     // offset without colon
        "2026-12-23T15:10:17+08",       // offset without minutes
        "2026-12-23T15:10:17.5+08:00",  // fraction
        "2026-12-23T15:10:17+08:00 ",   // trailing space
        " 2026-12-23T15:10:17+08:00",   // leading space
        "2026-12-23T15:10:17+08:00x",   // trailing text
        "2026-12-23T15:10:17Z+08:00",
        "26-12-23T15:10:17+08:00",
        "2026-1-23T15:10:17+08:00",
        "2026-13-23T15:10:17+08:00",
        "2026-00-23T15:10:17+08:00",
        "2026-12-00T15:10:17+08:00",
        "2026-12-32T15:10:17+08:00",
        "2026-02-29T15:10:17+08:00",  // not a leap year
        "1900-02-29T15:10:17+08:00",  // nor a leap century
        "2026-04-31T15:10:17+08:00",
        "2026-12-23T24:00:00+08:00",
        "2026-12-23T15:60:17+08:00",
        "2026-12-23T15:10:60+08:00",
        "2026-12-23T15:10:17+24:00",
        "2026-12-23T15:10:17+08:60",
        "2026-12-23T15:10:17±08:00",
        "+2026-12-23T15:10:17+08:00",
        "2026-12-23T1a:10:17+08:00",
        "9999-12-31T23:59:59Z",  // beyond what the clock can hold
        "1600-01-01T00:00:00Z",
        "23.12.2026 15:10:17",  // another culture's general form
        "12/23/2026 3:10:17 PM",
    };
    for (const char* text : rejected) EXPECT_FALSE(DateTimeText::parse(text).has_value()) << "\"" << text << "\"";
    // The valid text has 25 characters; the length 26 takes in the zero byte after it, which a
    // parser that stops at the end of a C string would overlook.
    EXPECT_FALSE(DateTimeText::parse(std::string_view("2026-12-23T15:10:17+08:00\0", 26)).has_value());
    // Counterparts to the rejected 29 February entries: 2024 is divisible by 4 and 2000 by 400,
    // while 1900 is only a century year.
    EXPECT_TRUE(DateTimeText::parse("2024-02-29T00:00:00Z").has_value());
    EXPECT_TRUE(DateTimeText::parse("2000-02-29T00:00:00Z").has_value());
}

TEST(Clock, AnOverridePinsNowUntilRemoved) {
    const auto pinned = at(kInstant);
    eng::Clock::setOverride(pinned);
    EXPECT_EQ(eng::Clock::now(), pinned);
    // Asked twice to show that a pinned clock does not run on.
    EXPECT_EQ(eng::Clock::now(), pinned);
    eng::Clock::setOverride(std::nullopt);
    // The real clock is read before and after, so now() has to fall between the two readings
    // without any tolerance.
    const auto before = system_clock::now();
    const auto now = eng::Clock::now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, system_clock::now());
}
