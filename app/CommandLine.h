#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"

// The command line, read through one table: adding an option is adding a row.
class CommandLine {
public:
    // One option. `argument` names its value in the usage ("FILE"); empty for a flag.
    // `apply` stores the value and returns a complaint, or an empty string when it is fine;
    // a row without one asks for the usage.
    struct Row {
        std::string name;
        std::string argument;
        std::string description;
        std::function<std::string(Options&, std::string_view value)> apply;
        // The value may be left out ("--check-data" or "--check-data DIR"); apply then sees "".
        bool valueOptional = false;
    };

    enum class Outcome { Run, Help, UsageError, BadPath };
    struct Result {
        Outcome outcome = Outcome::Run;
        Options options;
        std::string message;  // what was wrong, one line, for UsageError and BadPath
    };

    // `args` excludes the program name. `defaultDataDir` is used when --data is absent.
    // Accepts "--name value" and "--name=value".
    static Result parse(const std::vector<std::string>& args, const std::string& defaultDataDir);

    // The source tree's data folder when it exists (a run from the build tree), else ./data.
    static std::string defaultDataDir(const std::string& sourceDir);

    // Every option with a one-line description.
    static std::string usage();
    // What follows a complaint about the command line, on the same line, instead of the usage.
    static std::string usageHint();
    static const std::vector<Row>& rows();
};
