/*
 * Turns the command line into a printed answer, a data check or a game run. The parse outcome is
 * settled first, so the options are used only after Run. A data folder given by the user is probed
 * before the App is built, so a broken one ends in a single error line and code 2. Exit codes
 * leave through exitWith and the game starts through runGame, because desktop and page end a run
 * differently.
 */
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/RunLoop.h"
#include "app/Script.h"
#include "game/foundation/DataCheck.h"

namespace {

// The first thing --check-data would report about dir, or "" when its tables are whole. A game
// started on a folder without them would otherwise stop at the first screen that reads one.
std::string firstDataProblem(const std::string& dir) {
    std::ostringstream report;
    if (runDataCheck(dir, report) == 0) return {};
    const std::string all = report.str();
    // A report without a newline is kept whole: find gives npos, which substr takes as "to the
    // end".
    return all.substr(0, all.find('\n'));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine::Result parsed = CommandLine::parse(args, CommandLine::defaultDataDir(GONGDE_SOURCE_DIR));
    switch (parsed.outcome) {
        case CommandLine::Outcome::Help:
            std::printf("%s\nscript commands (one a line; # starts a comment):\n%s", CommandLine::usage().c_str(),
                        Script::reference().c_str());
            return exitWith(0);
        case CommandLine::Outcome::UsageError:
            std::fprintf(stderr, "gongde: %s %s\n", parsed.message.c_str(), CommandLine::usageHint().c_str());
            return exitWith(2);
        case CommandLine::Outcome::BadPath:
            std::fprintf(stderr, "%s\n", parsed.message.c_str());
            return exitWith(2);
        case CommandLine::Outcome::Run:
            break;
    }
    if (parsed.options.checkData) {
        const Options& o = parsed.options;
        // The check's own result becomes the exit code, 0 meaning whole tables.
        return exitWith(runDataCheck(o.checkDataDir.empty() ? o.dataDir : o.checkDataDir, std::cout));
    }
    if (parsed.options.dataDirGiven)
        if (const std::string problem = firstDataProblem(parsed.options.dataDir); !problem.empty()) {
            std::fprintf(stderr, "gongde: --data %s: %s (gongde --check-data %s lists every problem)\n",
                         parsed.options.dataDir.c_str(), problem.c_str(), parsed.options.dataDir.c_str());
            return exitWith(2);
        }
    // In the page this returns while frames are still to come, so code after it could not count on
    // the game being over.
    return runGame(std::make_unique<App>(std::move(parsed.options)));
}
