/*
 * Turns script text into a list of commands, or into one message about the first bad line. load
 * checks the path, reads the file and passes its content to parse, which looks up each line's
 * first word in commandTable and lets that row's reader check the arguments and fill a
 * ScriptCommand. Readers report trouble as a returned string, empty when all is well, and parse
 * puts the place and the command's name before it. reference prints the same table, so the help
 * lists just what the parser accepts.
 */
#include "app/Script.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Numbers.h"
#include "engine/platform/TextResources.h"

namespace {

using Kind = ScriptCommand::Kind;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Control bytes of a binary file shown as \xNN, so an error line stays one clean line.
std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass through, which keeps UTF-8 names readable. The cast to unsigned
        // matters: as a signed char they would be negative and count as control bytes.
        if (byte < 0x20 || byte == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// The words of an argument list, and the raw text after each word's separator so that
// commands ending in free text ("expect-text NAME TEXT") keep their spaces.
struct Arguments {
    // A view into the text being parsed, valid no longer than that text; readers copy what they
    // keep into the command's strings.
    std::string_view all;

    // Word `index` (0-based); empty when there are fewer words.
    std::string_view word(size_t index) const {
        size_t begin = skip(0);
        for (size_t i = 0; i < index && begin < all.size(); ++i) begin = skip(wordEnd(begin));
        return begin < all.size() ? all.substr(begin, wordEnd(begin) - begin) : std::string_view();
    }
    size_t count() const {
        size_t n = 0;
        // Skipping blanks after each word takes p to the end when only blanks remain, so trailing
        // ones do not count as a word.
        for (size_t p = skip(0); p < all.size(); p = skip(wordEnd(p))) ++n;
        return n;
    }
    // Everything after word `index` and the one blank that ends it.
    std::string_view restAfter(size_t index) const {
        // With "txtHello   hi" and index 0 the word ends at 8 and the rest starts at 9, so two of
        // the three blanks belong to the text. Blanks at the end of the line stay too, and an
        // exact comparison sees them.
        size_t begin = skip(0);
        for (size_t i = 0; i < index; ++i) begin = skip(wordEnd(begin));
        const size_t end = wordEnd(begin);
        return end < all.size() ? all.substr(end + 1) : std::string_view();
    }

private:
    // Like wordEnd, stops at the end of the text, so asking for a word that is not there runs
    // harmlessly to the end.
    size_t skip(size_t p) const {
        while (p < all.size() && isBlank(all[p])) ++p;
        return p;
    }
    size_t wordEnd(size_t p) const {
        while (p < all.size() && !isBlank(all[p])) ++p;
        return p;
    }
};

// Fills the command from its arguments; returns a complaint, or empty when they are good.
using Reader = std::function<std::string(const Arguments&, ScriptCommand&)>;

// One command of the language. The string views point at literals, which is what lets the static
// table hold them.
struct CommandRow {
    std::string_view name;
    std::string_view arguments;
    std::string_view description;
    Kind kind;
    Reader read;
};

// For "click a b" the result is "expects NAME, got 2 arguments"; parse adds the place and "click"
// in front.
std::string exactly(const Arguments& a, size_t n, std::string_view usage) {
    if (a.count() == n) return {};
    return "expects " + (n == 0 ? std::string("no arguments") : std::string(usage)) + ", got " +
           std::to_string(a.count()) + " argument" + (a.count() == 1 ? "" : "s");
}

// Reads as double and narrows to float; out is left untouched when the word is refused.
std::string number(std::string_view word, std::string_view what, float& out) {
    const auto v = Numbers::parseReal(word);
    if (!v) return std::string(what) + " must be a number, not '" + std::string(word) + "'";
    out = float(*v);
    return {};
}

// Zero suits a wait but not a drag: ScriptRunner::drag divides by the seconds.
std::string duration(std::string_view word, bool zeroAllowed, double& out) {
    const auto v = Numbers::parseReal(word);
    if (!v || *v < 0 || (!zeroAllowed && *v == 0))
        return std::string("SECONDS must be a number ") + (zeroAllowed ? "of 0 or more" : "above 0") + ", not '" +
               std::string(word) + "'";
    out = *v;
    return {};
}

Reader oneWord(std::string_view usage) {
    // Captures the view, not a copy of the text, so usage must outlive the table; callers pass
    // literals.
    return [usage](const Arguments& a, ScriptCommand& c) {
        if (auto e = exactly(a, 1, usage); !e.empty()) return e;
        c.target = std::string(a.word(0));
        return std::string();
    };
}

// NAME then free text; `emptyAllowed` says whether the text may be missing.
Reader wordAndText(std::string_view usage, bool emptyAllowed) {
    return [usage, emptyAllowed](const Arguments& a, ScriptCommand& c) {
        if (a.count() == 0) return "expects " + std::string(usage) + ", got nothing";
        c.target = std::string(a.word(0));
        c.expected = std::string(a.restAfter(0));
        // A text may be expected to be empty, but a search for an empty text would succeed in any
        // string, so expect-text-has insists on one.
        if (c.expected.empty() && !emptyAllowed) return "expects " + std::string(usage) + ", the text is missing";
        return std::string();
    };
}

// Built on the first call and shared from then on; its order is the order of the help. A new
// command needs a Kind, a row here and a case in ScriptRunner::step, which treats a kind it has no
// case for as done.
const std::vector<CommandRow>& commandTable() {
    static const std::vector<CommandRow> table = {
        {"wait", "SECONDS", "let SECONDS of frames pass (at least one frame; they pass in a pause too)", Kind::Wait,
         [](const Arguments& a, ScriptCommand& c) {
             if (auto e = exactly(a, 1, "SECONDS"); !e.empty()) return e;
             return duration(a.word(0), true, c.seconds);
         }},
        {"click", "NAME", "click the active button NAME (a name or the end of a path, a/b)", Kind::Click,
         oneWord("NAME")},
        {"press", "X Y", "press and release the pointer at design pixels X Y", Kind::Press,
         [](const Arguments& a, ScriptCommand& c) {
             if (auto e = exactly(a, 2, "X Y"); !e.empty()) return e;
             if (auto e = number(a.word(0), "X", c.x); !e.empty()) return e;
             return number(a.word(1), "Y", c.y);
         }},
        {"drag", "X0 X1 SECONDS", "drag the pointer at height 1400 from X0 to X1 over SECONDS", Kind::Drag,
         [](const Arguments& a, ScriptCommand& c) {
             if (auto e = exactly(a, 3, "X0 X1 SECONDS"); !e.empty()) return e;
             if (auto e = number(a.word(0), "X0", c.x); !e.empty()) return e;
             // X1 travels in the command's y, since a drag has a fixed height; ScriptRunner::drag
             // reads it back from there.
             if (auto e = number(a.word(1), "X1", c.y); !e.empty()) return e;
             return duration(a.word(2), false, c.seconds);
         }},
        {"expect-text", "NAME TEXT", "the text NAME reads exactly TEXT (the rest of the line)", Kind::ExpectText,
         wordAndText("NAME TEXT", true)},
        {"expect-text-has", "NAME TEXT", "the text NAME contains TEXT", Kind::ExpectTextHas,
         wordAndText("NAME TEXT", false)},
        {"expect-active", "NAME true|false", "some object NAME is active (true) or none is (false)", Kind::ExpectActive,
         [](const Arguments& a, ScriptCommand& c) {
             if (auto e = exactly(a, 2, "NAME true|false"); !e.empty()) return e;
             c.target = std::string(a.word(0));
             const std::string_view v = a.word(1);
             if (v != "true" && v != "false") return "expects true or false, not '" + std::string(v) + "'";
             c.active = v == "true";
             return std::string();
         }},
        {"expect-store", "KEY VALUE", "the saved value KEY reads VALUE", Kind::ExpectStore,
         wordAndText("KEY VALUE", false)},
        {"host-reply", "KEY", "the host answers KEY (as after a finished advert)", Kind::HostReply, oneWord("KEY")},
        {"back", "", "press the Back key (Escape on the desktop)", Kind::Back,
         [](const Arguments& a, ScriptCommand&) { return exactly(a, 0, ""); }},
        {"lose-focus", "", "the game goes out of sight (the window loses its focus, the page is hidden)",
         Kind::LoseFocus, [](const Arguments& a, ScriptCommand&) { return exactly(a, 0, ""); }},
        {"screenshot", "FILE", "write a PNG of the window to FILE (headless: skipped with a warning)",
         Kind::Screenshot, oneWord("FILE")},
        {"quit", "", "end the run with exit code 0", Kind::Quit,
         [](const Arguments& a, ScriptCommand&) { return exactly(a, 0, ""); }},
    };
    return table;
}

}  // namespace

// Stops at the first bad line and returns no script at all, not the commands read so far. fileName
// serves the messages; nothing is opened here.
Script::Parsed Script::parse(std::string_view text, const std::string& fileName) {
    Script script;
    script.fileName = fileName;
    // Windows editors save with a byte-order mark and CR LF, old Mac ones with a bare CR.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        // Takes CR LF as one ending: in "a\r\nb" the CR is at 1, next moves from 2 to 3, and "b"
        // is left. Without this each such line would count twice and the line numbers in messages
        // would be wrong.
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
        ++lineNumber;
        size_t start = 0;
        while (start < line.size() && isBlank(line[start])) ++start;
        line.remove_prefix(start);
        if (line.empty() || line.front() == '#') continue;

        // A command without arguments has no blank after it; find_first_of then gives npos, and
        // min turns that into the line's length.
        const size_t nameEnd = std::min(line.size(), line.find_first_of(" \t"));
        const std::string_view name = line.substr(0, nameEnd);
        const Arguments args{nameEnd < line.size() ? line.substr(nameEnd + 1) : std::string_view()};
        const std::string here = fileName + ":" + std::to_string(lineNumber) + ": ";
        const CommandRow* row = nullptr;
        for (const CommandRow& r : commandTable())
            if (r.name == name) row = &r;
        if (!row) return {std::nullopt, here + "unknown command '" + printable(name) + "'"};
        ScriptCommand command;
        command.kind = row->kind;
        command.line = lineNumber;
        if (std::string problem = row->read(args, command); !problem.empty())
            return {std::nullopt, here + std::string(row->name) + " " + problem};
        script.commands.push_back(std::move(command));
    }
    return {std::move(script), {}};
}

Script::Parsed Script::load(const std::string& path) {
    // With an error code the file system calls do not throw. A check that fails reads as "no", so
    // the existence test ends in the plain message.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return {std::nullopt, "cannot read script " + path + ": it is a folder"};
    if (!std::filesystem::exists(path, ec)) return {std::nullopt, "cannot read script " + path};
    // A FIFO would hang the game and a device or a huge file would fill its memory.
    std::string why;
    const std::optional<std::string> content = eng::TextResources::readFile(path, &why);
    if (!content) return {std::nullopt, "cannot read script " + path + ": " + why};
    return parse(*content, path);
}

std::string Script::where(const ScriptCommand& command) const {
    return fileName + ":" + std::to_string(command.line) + ": ";
}

std::string Script::reference() {
    std::ostringstream out;
    auto head = [](const CommandRow& r) {
        return std::string(r.name) + (r.arguments.empty() ? "" : " " + std::string(r.arguments));
    };
    // Two passes: the widest head first, then each one padded to it. At present that is
    // "expect-active NAME true|false", 29 characters, so descriptions start in one column.
    size_t width = 0;
    for (const CommandRow& r : commandTable()) width = std::max(width, head(r).size());
    for (const CommandRow& r : commandTable()) {
        std::string h = head(r);
        h.resize(width, ' ');
        out << "  " << h << "  " << r.description << "\n";
    }
    return out.str();
}
