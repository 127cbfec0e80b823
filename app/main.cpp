#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/RunLoop.h"
#include "app/Script.h"
#include "game/foundation/DataCheck.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine::Result parsed = CommandLine::parse(args, CommandLine::defaultDataDir(GONGDE_SOURCE_DIR));
    switch (parsed.outcome) {
        case CommandLine::Outcome::Help:
            std::printf("%s\nscript commands (one a line; # starts a comment):\n%s", CommandLine::usage().c_str(),
                        Script::reference().c_str());
            return exitWith(0);
        case CommandLine::Outcome::UsageError:
            std::fprintf(stderr, "gongde: %s\n\n%s", parsed.message.c_str(), CommandLine::usage().c_str());
            return exitWith(2);
        case CommandLine::Outcome::BadPath:
            std::fprintf(stderr, "%s\n", parsed.message.c_str());
            return exitWith(2);
        case CommandLine::Outcome::Run:
            break;
    }
    if (parsed.options.checkData) {
        const Options& o = parsed.options;
        return exitWith(runDataCheck(o.checkDataDir.empty() ? o.dataDir : o.checkDataDir, std::cout));
    }
    return runGame(std::make_unique<App>(std::move(parsed.options)));
}
