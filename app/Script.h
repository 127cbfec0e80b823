#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of an automation script, parsed.
struct ScriptCommand {
    enum class Kind {
        Wait, Click, Press, Drag, ExpectText, ExpectTextHas, ExpectActive, ExpectStore, HostReply, Back, LoseFocus,
        Screenshot, Quit
    };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string target;    // object name or path, store key, host key or file
    std::string expected;  // the text or stored value to compare with
    bool active = false;   // expect-active
    float x = 0, y = 0;    // press: design pixels; drag: x from x, to y
    double seconds = 0;    // wait, drag
};

struct ScriptParseResult;

// An automation script: one command a line; blank lines and lines starting with # are skipped.
// The whole file is parsed before anything runs, so a typo on the last line costs no run.
class Script {
public:
    std::string fileName;
    std::vector<ScriptCommand> commands;

    using Parsed = ScriptParseResult;
    static Parsed parse(std::string_view text, const std::string& fileName);
    // Reads and parses a file; an unreadable file is an error naming it.
    static Parsed load(const std::string& path);

    // "FILE:LINE: " for messages about a command.
    std::string where(const ScriptCommand& command) const;
    // One line per command: what the script language accepts.
    static std::string reference();
};

struct ScriptParseResult {
    std::optional<Script> script;
    std::string error;  // "FILE:LINE: problem" when script is empty
};
