/*
 * Turns the argument list into an Options value by looking each argument up in a static table. A
 * row holds the text for the usage and a function that checks a value and stores it, so parsing
 * and help read the same data. The loop in parse settles where a value comes from, and the row's
 * function judges what it says. The first complaint ends the parse with the option's name in
 * front. The folders are looked at only after every argument has been applied.
 */
#include "app/CommandLine.h"

#include <filesystem>
#include <sstream>

#include "app/Numbers.h"

namespace {

using Apply = std::function<std::string(Options&, std::string_view)>;

// Builds a row's function around a pointer to member, so one helper serves every plain switch. The
// value is ignored because parse has already refused one for these rows.
Apply flag(bool Options::*member) {
    return [member](Options& o, std::string_view) {
        o.*member = true;
        return std::string();
    };
}

// An empty value, as in --scene=, is refused because the run reads an empty string as the option
// not being given.
Apply text(std::string Options::*member) {
    return [member](Options& o, std::string_view v) {
        if (v.empty()) return std::string("needs a non-empty value");
        o.*member = std::string(v);
        return std::string();
    };
}

// A real number of seconds, zero or more.
template <class Target>
Apply seconds(Target Options::*member) {
    return [member](Options& o, std::string_view v) {
        const auto s = Numbers::parseReal(v);
        if (!s || *s < 0) return "expects a number of seconds (0 or more), not '" + std::string(v) + "'";
        o.*member = *s;
        return std::string();
    };
}

std::string applyWindow(Options& o, std::string_view v) {
    const size_t x = v.find('x');
    // Without an x both halves stay empty, so a missing separator and a bad number end in the same
    // complaint. For 540x960 the halves are 540 and 960.
    const auto w = x == std::string_view::npos ? std::nullopt : Numbers::parseInteger(v.substr(0, x));
    const auto h = x == std::string_view::npos ? std::nullopt : Numbers::parseInteger(v.substr(x + 1));
    constexpr long long largest = 16384;
    if (!w || !h || *w < 1 || *h < 1 || *w > largest || *h > largest)
        return "expects WIDTHxHEIGHT in pixels such as 540x960, not '" + std::string(v) + "'";
    // The narrowing to int loses nothing, as both sizes were just held between 1 and 16384.
    o.windowWidth = int(*w);
    o.windowHeight = int(*h);
    return {};
}

std::string applyMsaa(Options& o, std::string_view v) {
    if (v == "auto") {
        // Auto is kept as -1, which cannot clash with a typed count because the check below admits
        // only 0, 2, 4 and 8.
        o.msaa = -1;
        return {};
    }
    const auto n = Numbers::parseInteger(v);
    if (!n || (*n != 0 && *n != 2 && *n != 4 && *n != 8))
        return "expects 0, 2, 4, 8 or auto, not '" + std::string(v) + "'";
    o.msaa = int(*n);
    return {};
}

std::string applySeed(Options& o, std::string_view v) {
    const auto n = Numbers::parseInteger(v);
    // The sign is checked before the conversion to unsigned, where -1 would turn into a huge seed.
    if (!n || *n < 0) return "expects a whole number (0 or more), not '" + std::string(v) + "'";
    o.seed = std::uint64_t(*n);
    return {};
}

std::string applyFrames(Options& o, std::string_view v) {
    const auto n = Numbers::parseInteger(v);
    if (!n || *n < 1) return "expects a whole number of frames (1 or more), not '" + std::string(v) + "'";
    o.maxFrames = *n;
    return {};
}

std::string applyMaxSeconds(Options& o, std::string_view v) {
    const auto s = Numbers::parseReal(v);
    // Zero is refused here, unlike in seconds(): a bound of 0 would already be reached at game
    // time 0, before any frame ran.
    if (!s || *s <= 0) return "expects a number of seconds above 0, not '" + std::string(v) + "'";
    o.maxSeconds = *s;
    return {};
}

// A whole number of any sign; its range is checked where it is used.
Apply integer(long long Options::*member) {
    return [member](Options& o, std::string_view v) {
        const auto n = Numbers::parseInteger(v);
        if (!n) return "expects a whole number, not '" + std::string(v) + "'";
        o.*member = *n;
        return std::string();
    };
}

std::string applyFloor(Options& o, std::string_view v) {
    const auto n = Numbers::parseInteger(v);
    if (!n) return "expects a floor number, not '" + std::string(v) + "'";
    // The range is left to BattleLaunch::check, so --floor 0 passes here and is refused when the
    // run begins.
    o.floor = *n;
    return {};
}

std::string applyHostAnswer(Options& o, std::string_view v) {
    if (v != "overlay" && v != "success" && v != "never")
        return "expects overlay, success or never, not '" + std::string(v) + "'";
    o.hostAnswer = std::string(v);
    return {};
}

std::string applyMaxGameSeconds(Options& o, std::string_view v) {
    const auto s = Numbers::parseReal(v);
    if (!s || *s <= 0) return "expects a number of seconds above 0, not '" + std::string(v) + "'";
    o.maxGameSeconds = *s;
    return {};
}

// Only the exact, full name matches; abbreviations are not tried. The returned pointer stays valid
// because the table is static and is not changed after it is built.
const CommandLine::Row* findRow(std::string_view name) {
    for (const CommandLine::Row& r : CommandLine::rows())
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

const std::vector<CommandLine::Row>& CommandLine::rows() {
    // Built once, on the first call, and listed in the usage in this order. An empty argument name
    // makes parse refuse a value, and a null function is what marks the row that asks for help.
    static const std::vector<Row> table = {
        {"--help", "", "list the options and exit", nullptr},
        {"--headless", "", "run without a window or sound, at a fixed 1/60 s step, as fast as possible",
         flag(&Options::headless)},
        {"--script", "FILE", "run the automation script FILE, then exit (0 when every check held)",
         text(&Options::scriptPath)},
        {"--screenshot", "FILE", "write a PNG of the window to FILE after --after seconds, then exit",
         text(&Options::screenshotPath)},
        {"--after", "SECONDS", "game time before --screenshot is taken (default 1)", seconds(&Options::afterSeconds)},
        {"--save", "PATH", "keep the saved game in PATH instead of the user's data folder", text(&Options::savePath)},
        {"--data", "DIR", "read the data tables from DIR (default: the source tree's data, else ./data)", text(&Options::dataDir)},
        {"--seed", "N", "seed the random numbers for a reproducible run", applySeed},
        {"--window", "WxH", "window size in pixels (default 540x960)", applyWindow},
        {"--msaa", "N", "samples per pixel smoothing the edges: 0 (off), 2, 4, 8 or auto (default: 4, off on a software rasteriser)",
         applyMsaa},
        {"--scene", "NAME", "start in the scene NAME instead of the start scene", text(&Options::scene)},
        {"--frames", "N", "stop after N frames", applyFrames},
        {"--max-seconds", "S", "stop after S seconds of game time", applyMaxSeconds},
        {"--quiet", "", "drop information lines from the log", flag(&Options::quiet)},
        {"--fps", "", "at the end of a window run, print the frame rate, the slowest frames and the work a frame",
         flag(&Options::reportFps)},
        {"--platform", "NAME", "editor (default: adverts and the desktop shortcut succeed at once) or device (as on a phone)",
         [](Options& o, std::string_view v) {
             if (v != "editor" && v != "device") return "expects editor or device, not '" + std::string(v) + "'";
             o.platform = std::string(v);
             return std::string();
         }},
        {"--check-data", "[DIR]", "check every data table (in DIR, default the data folder), print ok or each problem, exit 0 or 1",
         [](Options& o, std::string_view v) {
             o.checkData = true;
             o.checkDataDir = std::string(v);
             return std::string();
         },
         true},
        {"--floor", "N", "start the battle on floor N (1 to 10)", applyFloor},
        {"--autoplay", "",
         "let the bot play the battle (floor 1 unless --floor); prints a JSON summary at the end, and exits then "
         "unless in a window without --max-game-seconds (the results stay on screen)",
         flag(&Options::autoplay)},
        {"--revives", "N", "revives the bot may take for an advert (default 0)", integer(&Options::revives)},
        {"--max-game-seconds", "S", "with --autoplay: end the battle after S seconds of game time and exit, in a window too",
         applyMaxGameSeconds},
        {"--host-answer", "MODE", "how the stand-in host answers adverts: overlay (default), success or never",
         applyHostAnswer},
    };
    return table;
}

std::string CommandLine::usage() {
    std::ostringstream out;
    out << "usage: gongde [options]\n\noptions:\n";
    size_t width = 0;
    // The column is as wide as the longest name plus, where there is an argument, a space and its
    // name. For --max-game-seconds S that is 18 + 1 + 1 = 20, and shorter heads are padded to
    // match so the descriptions line up.
    for (const Row& r : rows()) width = std::max(width, r.name.size() + (r.argument.empty() ? 0 : r.argument.size() + 1));
    for (const Row& r : rows()) {
        std::string head = r.name + (r.argument.empty() ? "" : " " + r.argument);
        head.resize(width, ' ');
        out << "  " << head << "  " << r.description << "\n";
    }
    return out.str();
}

// Works from left to right, so a repeated option is applied again and a later plain value replaces
// the earlier one. On failure the result still carries whatever options were stored before it, so
// the outcome must be looked at first.
CommandLine::Result CommandLine::parse(const std::vector<std::string>& args, const std::string& defaultDataDir) {
    Result result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.outcome = Outcome::UsageError;
        result.message = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const size_t eq = arg.find('=');
        // With no equals sign the position is npos and the whole argument is the name. Otherwise
        // the split is at the first one, so --save=a=b gives the name --save and the value a=b.
        const std::string name = arg.substr(0, eq);
        const Row* row = arg.rfind("--", 0) == 0 ? findRow(name) : nullptr;
        if (!row) return fail("unknown option '" + arg + "'");
        // Help ends the parse at once: what follows it is not examined, while a mistake before it
        // has already been reported.
        if (!row->apply) {
            result.outcome = Outcome::Help;
            return result;
        }
        std::string value;
        if (row->argument.empty()) {
            if (eq != std::string::npos) return fail(row->name + " takes no value");
        } else if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (row->valueOptional) {
            // The next argument is taken only if it does not start with two dashes. In
            // --check-data --quiet the value stays empty and --quiet is read as its own option.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
        } else if (i + 1 < args.size()) {
            // A required value is taken whatever it starts with, which lets a negative number such
            // as --revives -1 reach the check that explains its range.
            value = args[++i];
        } else {
            return fail(row->name + " needs " + row->argument);
        }
        if (std::string problem = row->apply(o, value); !problem.empty()) return fail(row->name + " " + problem);
    }
    auto badPath = [&](std::string message) {
        result.outcome = Outcome::BadPath;
        result.message = std::move(message);
        return result;
    };
    // The error_code overloads report a failed lookup as false instead of throwing, so an
    // unreadable path counts as a missing folder. A --save path with no folder part has an empty
    // parent and skips the test.
    std::error_code ec;
    if (!o.dataDir.empty()) {
        if (!std::filesystem::is_directory(o.dataDir, ec)) return badPath("data folder not found: " + o.dataDir);
        o.dataDirGiven = true;
    } else {
        o.dataDir = defaultDataDir;
    }
    // A mistyped folder would otherwise be made, and the save kept where nobody looks for it.
    if (const std::string folder = std::filesystem::path(o.savePath).parent_path().string();
        !folder.empty() && !std::filesystem::is_directory(folder, ec))
        return badPath("--save: the folder " + folder + " does not exist");
    return result;
}

std::string CommandLine::usageHint() { return "(gongde --help lists every option)"; }

std::string CommandLine::defaultDataDir(const std::string& sourceDir) {
    std::error_code ec;
    const std::string inSource = sourceDir + "/data";
    // Only the source folder is tested; ./data is returned whether or not it exists.
    return std::filesystem::is_directory(inSource, ec) ? inSource : std::string("./data");
}
