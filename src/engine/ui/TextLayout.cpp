/*
 * Splits text into paragraphs at newlines, then packs each paragraph's tokens greedily into lines.
 * The tokenizer decides where a break is allowed; wrapText decides where one is needed, using the
 * caller's measure function. Both work on whole UTF-8 sequences, so a well-formed character is
 * never cut in two.
 */
#include "engine/ui/TextLayout.h"

namespace eng {

namespace {

// One code point at s[i]: its value and byte length (a stray byte counts as one).
char32_t decode(const std::string& s, size_t i, size_t& len) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the string is taken as a single byte, which keeps the loop
    // below within bounds.
    if (i + len > s.size()) len = 1;
    if (len == 1) return c;
    // The mask keeps the lead byte's payload bits. For "，" (EF BC 8C) it leaves 0xF, and the two
    // following bytes add six bits each: 0x3FC, then 0xFF0C.
    char32_t cp = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

bool isCJK(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

bool noBreakBefore(char32_t c) {
    switch (c) {
    case U'，': case U'。': case U'！': case U'？': case U'、': case U'：': case U'；': case U'）': case U'》':
    case U'」': case U'』': case U'】': case U'…': case U'.': case U',': case U'!': case U'?': case U')':
    case U':': case U';':
        return true;
    default:
        return false;
    }
}

struct Token {
    std::string text;
    bool spaceBefore = false;
};

// Pieces a line may break between.
std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> out;
    bool space = false;
    bool lastWasCJK = false;
    for (size_t i = 0; i < line.size();) {
        size_t len = 1;
        const char32_t c = decode(line, i, len);
        const std::string piece = line.substr(i, len);
        i += len;
        if (c == U' ' || c == U'\t') {
            space = true;
            continue;
        }
        const bool cjk = isCJK(c);
        // A character joins the previous token when no space came between and it is closing
        // punctuation, or neither neighbour is CJK. "ab，cd" gives "ab，" and "cd".
        const bool glue = !out.empty() && !space && (noBreakBefore(c) || (!cjk && !lastWasCJK));
        if (glue)
            out.back().text += piece;
        else
            out.push_back({piece, space && !out.empty()});
        space = false;
        lastWasCJK = cjk;
    }
    return out;
}

}  // namespace

std::vector<std::string> wrapText(const std::string& utf8, float maxWidth, bool wrap,
                                  const std::function<float(const std::string&)>& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = utf8.find('\n', start);
        std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (!wrap) {
            lines.push_back(para);
        } else {
            std::string current;
            for (const Token& t : tokenize(para)) {
                // The first token is taken unmeasured, which is how a word that is too wide gets
                // its own line.
                if (current.empty()) {
                    current = t.text;
                    continue;
                }
                const std::string candidate = current + (t.spaceBefore ? " " : "") + t.text;
                // At one unit per character and width 5, "ab cd ef" becomes "ab cd" (exactly 5
                // fits) and "ef".
                if (measure(candidate) <= maxWidth) {
                    current = candidate;
                } else {
                    lines.push_back(current);
                    current = t.text;
                }
            }
            // Runs for an empty paragraph as well, so blank lines are kept and empty text yields
            // one empty line.
            lines.push_back(current);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace eng
