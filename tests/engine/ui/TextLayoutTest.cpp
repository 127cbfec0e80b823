#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

namespace {

// Every code point 10 wide: lengths are easy to read off.
float width10(const std::string& s) {
    float w = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and add nothing, so a three-byte
    // Chinese character measures 10 and not 30.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) w += 10;
    return w;
}

using Lines = std::vector<std::string>;

TEST(TextLayout, WrapTable) {
    const struct {
        const char* what;
        std::string text;
        float width;
        bool wrap;
        Lines expected;
    } cases[] = {
        {"fits", "获得宝物", 100, true, {"获得宝物"}},
        {"CJK breaks anywhere", "尽可能打爆每一个道具", 40, true, {"尽可能打", "爆每一个", "道具"}},
        {"no line starts with a comma", "打不动道具了，试试", 60, true, {"打不动道具", "了，试试"}},
        {"latin breaks at spaces", "share the video", 95, true, {"share the", "video"}},
        {"newlines always break", "第一层\n击败妖魔", 500, true, {"第一层", "击败妖魔"}},
        {"no wrapping keeps long lines", "尽可能打爆每一个道具", 40, false, {"尽可能打爆每一个道具"}},
        {"a long word gets its own line", "a verylongword b", 50, true, {"a", "verylongword", "b"}},
        {"numbers stay together", "击败妖魔 ( 12/30 )", 90, true, {"击败妖魔 (", "12/30 )"}},
        {"empty text is one empty line", "", 100, true, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A line exactly as wide as the limit still fits: four characters at width 40. In the
        // comma case six characters would fit in 60, but the comma would then start the next line,
        // so the character before it moves down too.
        EXPECT_EQ(eng::wrapText(c.text, c.width, c.wrap, width10), c.expected);
    }
}

TEST(TextLayout, BrokenUtf8DoesNotCrash) {
    const std::string bad = "ab\xE4\xB8";  // a truncated three-byte sequence
    const Lines lines = eng::wrapText(bad, 1000, true, width10);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], bad);
}

}  // namespace
