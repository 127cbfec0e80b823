// Reads the JSON files of a benchmark run (tools/run-bench.sh) and prints each figure beside its
// budget. Exit status 1 when a budget is missed or a budgeted benchmark is missing or failed.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// One printed line of the report. main() fills the rows in the order they are to appear and prints
// them only at the end, when the longest text of each column is known. The texts are ready-made,
// so the comparison with the budget must be done on the number before it becomes text. A row that
// sets no verdict counts as Info and cannot change the exit status.
struct Row {
    std::string figure;
    std::string measured;
    std::string budget;
    enum class Verdict { Pass, Fail, Info, Missing } verdict = Verdict::Info;
};

// Takes a pattern with exactly one floating-point conversion, since one double is all it passes
// on. Text beyond 63 characters is cut off, which is why callers join longer cells from several
// short calls.
std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Benchmark results by name, from every file given.
std::map<std::string, json> loadResults(int argc, char** argv, std::vector<std::string>& unreadable) {
    // Results are keyed by the full benchmark name. When a name occurs twice, in one file or
    // across files, the later entry replaces the earlier one, so the order of the arguments
    // matters.
    std::map<std::string, json> results;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        // With exceptions turned off, a file that cannot be opened or parsed gives a discarded
        // value instead of ending the program. It is noted as unreadable, the other files are
        // still read, and main() later turns the note into exit status 1.
        json doc = json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("benchmarks")) {
            unreadable.push_back(argv[i]);
            continue;
        }
        for (const json& b : doc["benchmarks"])
            if (b.contains("name")) results[b["name"].get<std::string>()] = b;
    }
    return results;
}

// Returns a pointer into the map, or null for a name that was not run. The pointer holds only as
// long as the map does; main() keeps it unchanged until the end.
const json* find(const std::map<std::string, json>& results, const std::string& name) {
    auto it = results.find(name);
    return it == results.end() ? nullptr : &it->second;
}

std::optional<double> number(const json* b, const char* key) {
    // The contains() test has to come first: the const operator[] of nlohmann::json must not be
    // used with an absent key. A null entry is accepted too, so a lookup from find() can be passed
    // straight in.
    if (!b || !b->contains(key) || !(*b)[key].is_number()) return std::nullopt;
    return (*b)[key].get<double>();
}

// True for an entry that benchmark wrote after SkipWithError. A null entry gives false, so a
// caller that needs a usable result must test the pointer as well.
bool failed(const json* b) { return b && b->value("error_occurred", false); }

// The time of one iteration in the given unit ("us", "ms"): the wall clock, or the CPU time.
std::optional<double> timeIn(const json* b, const std::string& unit, const char* clock = "real_time") {
    const auto t = number(b, clock);
    if (!t || !b->contains("time_unit")) return std::nullopt;
    // Converts through nanoseconds: 2.5 ms asked for in "us" is 2.5 * 1e6 / 1e3 = 2500. A unit
    // outside this table, on either side, gives no value.
    static const std::map<std::string, double> toNs{{"ns", 1}, {"us", 1e3}, {"ms", 1e6}, {"s", 1e9}};
    const std::string from = (*b)["time_unit"].get<std::string>();
    if (!toNs.count(from) || !toNs.count(unit)) return std::nullopt;
    return *t * toNs.at(from) / toNs.at(unit);
}

std::optional<double> cpuTimeIn(const json* b, const std::string& unit) { return timeIn(b, unit, "cpu_time"); }

Row missing(const std::string& figure, const std::string& budget, const json* b) {
    // Tells a benchmark absent from the results, where b is null, from one that ran and reported
    // an error, whose message is shown.
    std::string why = "not run";
    if (failed(b)) why = "failed: " + b->value("error_message", std::string("?"));
    // A budget of "-" marks a figure that is only informative, so its absence leaves the exit
    // status alone. With any other budget the absence counts as much as a missed budget.
    return {figure, why, budget, budget == "-" ? Row::Verdict::Info : Row::Verdict::Missing};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> unreadable;
    const auto results = loadResults(argc, argv, unreadable);
    std::vector<Row> rows;

    // Per-frame cost of the heaviest fight, judged on the thread's CPU time: the wall clock of a
    // machine shared with other builds also counts the waits for a core.
    if (const json* b = find(results, "BM_PeakBattleFrame/min_time:2.000"); b && !failed(b)) {
        const double us = *cpuTimeIn(b, "us");
        rows.push_back({"peak battle frame (logic, triggers, particles; CPU)",
                        format("%.1f us", us) + format(" (wall %.1f us;", *timeIn(b, "us")) +
                            format(" %.0f particles;", number(b, "particles").value_or(NAN)) +
                            format(" title step %.0f us)", number(b, "title_step_frame_us").value_or(NAN)),
                        "<= 25 us", us <= 25 ? Row::Verdict::Pass : Row::Verdict::Fail});
    } else {
        // The b of the if is still in scope in the else: either null or the failed entry, and
        // missing() words the two cases differently.
        rows.push_back(missing("peak battle frame (logic, triggers, particles; CPU)", "<= 25 us", b));
    }

    if (const json* b = find(results, "BM_SteadyStateAllocations/iterations:1"); b && !failed(b)) {
        // A counter that is absent becomes NaN, and NaN == 0 is false, so the row fails rather
        // than passing without a figure. The >= and <= tests on other counters below rely on the
        // same rule.
        const double perFrame = number(b, "allocs/frame").value_or(NAN);
        const std::string measured =
            format("%.3f", perFrame) + format(" (%.0f title steps", number(b, "title_steps").value_or(NAN)) +
            format(" x %.0f; other frames", number(b, "allocs/title_step").value_or(NAN)) +
            format(" %.3f)", number(b, "allocs/other_frame").value_or(NAN));
        // The test is exact while the text is rounded: 0.0004 allocations per frame prints as
        // 0.000 and is still missed.
        rows.push_back({"heap allocations per frame, steady play", measured, "0",
                        perFrame == 0 ? Row::Verdict::Pass : Row::Verdict::Fail});
    } else {
        rows.push_back(missing("heap allocations per frame, steady play", "0", b));
    }

    for (const char* floor : {"1", "5", "10"}) {
        // The name must match what benchmark builds from the registration: argument names and
        // values, then the iteration count, then the manual-time mark. Changing Args, ArgNames or
        // Iterations there without changing this string makes the row "not run" and the exit
        // status 1.
        const std::string name = std::string("BM_HeadlessFloor/floor:") + floor + "/seed:11/iterations:3/manual_time";
        const std::string figure = std::string("headless floor ") + floor + " in one process (game s per wall s)";
        if (const json* b = find(results, name); b && !failed(b)) {
            const double ratio = number(b, "game_s_per_wall_s").value_or(NAN);
            // The CPU-time figure beside it: on a shared machine the wall clock also counts waits.
            const std::string measured = format("%.0f", ratio) +
                                         format(" (per CPU s %.0f", number(b, "game_s_per_cpu_s").value_or(NAN)) +
                                         format(", %.0f s of play)", number(b, "game_s").value_or(NAN));
            rows.push_back({figure, measured, ">= 2000", ratio >= 2000 ? Row::Verdict::Pass : Row::Verdict::Fail});
        } else {
            rows.push_back(missing(figure, ">= 2000", b));
        }
    }

    // The whole process, judged on its CPU time (user and system) for the same reason.
    for (const char* floor : {"1", "5", "10"}) {
        const std::string name =
            std::string("BM_HeadlessFloorProcess/floor:") + floor + "/seed:11/iterations:5/manual_time";
        const std::string figure = std::string("headless floor ") + floor + ", whole gongde process (per CPU s)";
        if (const json* b = find(results, name); b && !failed(b)) {
            // For example, 73.55 s of play for 0.02 s of CPU time gives 3677, which meets the
            // 3,500; the wall-clock ratio is shown but not judged.
            const double ratio = number(b, "game_s_per_cpu_s").value_or(NAN);
            rows.push_back({figure,
                            format("%.0f", ratio) + format(" (per wall s %.0f;", number(b, "game_s_per_wall_s").value_or(NAN)) +
                                format(" %.0f s of play", number(b, "game_s").value_or(NAN)) +
                                format(" in %.0f ms)", *timeIn(b, "ms")),
                            ">= 3500", ratio >= 3500 ? Row::Verdict::Pass : Row::Verdict::Fail});
        } else {
            rows.push_back(missing(figure, ">= 3500", b));
        }
    }

    // Complexity() adds this entry after the runs of the family, with the name of the fitted curve
    // in big_o instead of a time per iteration.
    if (const json* b = find(results, "TriggerStep/auto_BigO"); b && !failed(b)) {
        const std::string fit = b->value("big_o", std::string("?"));
        // Accepts the curves that grow no faster than n log n, in benchmark's own spelling.
        // Anything else, such as N^2 or the "?" of an absent name, misses the budget.
        const bool ok = fit == "(1)" || fit == "lgN" || fit == "N" || fit == "NlgN";
        rows.push_back({"trigger step, 10..1,000 colliders (best fit)",
                        fit + format(", %.1f ns x f(n)", number(b, "real_coefficient").value_or(NAN)),
                        "<= NlgN", ok ? Row::Verdict::Pass : Row::Verdict::Fail});
    } else {
        rows.push_back(missing("trigger step, 10..1,000 colliders (best fit)", "<= NlgN", b));
    }
    // The error is stored as a fraction, so 0.07 is shown as 7 %. This row and the two smaller
    // collider counts below have no else branch: without a result they are simply left out.
    if (const json* b = find(results, "TriggerStep/nlogn_RMS"); b && !failed(b))
        rows.push_back({"trigger step, n log n fit error (RMS)", format("%.0f %%", 100 * number(b, "rms").value_or(NAN)),
                        "-", Row::Verdict::Info});
    for (const char* n : {"10", "100"})
        if (const json* b = find(results, std::string("TriggerStep/auto/") + n); b && !failed(b))
            rows.push_back({std::string("trigger step, ") + n + " colliders (CPU)", format("%.2f us", *cpuTimeIn(b, "us")),
                            "-", Row::Verdict::Info});
    if (const json* b = find(results, "TriggerStep/auto/1000"); b && !failed(b)) {
        const double us = *cpuTimeIn(b, "us");
        rows.push_back({"trigger step, 1,000 colliders (CPU)", format("%.0f us", us) + format(" (wall %.0f us)", *timeIn(b, "us")),
                        "<= 150 us", us <= 150 ? Row::Verdict::Pass : Row::Verdict::Fail});
    } else {
        rows.push_back(missing("trigger step, 1,000 colliders (CPU)", "<= 150 us", b));
    }

    // Cold start and memory: wall-clock figures of whole processes with the GL driver in them.
    struct Limit {
        const char* name;
        const char* figure;
        const char* unit;
        double limit;
    };
    // The limit is in the row's own unit, and the measured time is converted to that unit before
    // the comparison. Nothing is subtracted here, so the time is judged just as the benchmark
    // reported it.
    const Limit limits[] = {
        {"BM_ColdStartToLoadingScreen/iterations:10/manual_time", "cold start to the loading screen", "ms", 250},
        {"BM_ColdStartToMainMenu/iterations:5/manual_time", "cold start to \"main\", less the 4 s wait", "ms", 400},
    };
    for (const Limit& l : limits) {
        const std::string budget = format("<= %.0f ", l.limit) + l.unit;
        if (const json* b = find(results, l.name); b && !failed(b)) {
            const double t = *timeIn(b, l.unit);
            rows.push_back({l.figure, format("%.0f ", t) + l.unit, budget, t <= l.limit ? Row::Verdict::Pass : Row::Verdict::Fail});
        } else {
            rows.push_back(missing(l.figure, budget, b));
        }
    }
    if (const json* b = find(results, "BM_WindowRunPeakMemory/iterations:2/manual_time"); b && !failed(b)) {
        const double mb = number(b, "peak_rss_mb").value_or(NAN);
        rows.push_back({"peak memory of a window run, menu and a floor (RSS)", format("%.0f MB", mb), "<= 150 MB",
                        mb <= 150 ? Row::Verdict::Pass : Row::Verdict::Fail});
    } else {
        rows.push_back(missing("peak memory of a window run, menu and a floor (RSS)", "<= 150 MB", b));
    }

    // Figures without a budget of their own.
    struct Info {
        const char* name;
        const char* figure;
        const char* unit;
        const char* pattern;
    };
    // The pattern spells out the unit a second time, so unit and pattern must be changed together
    // or the number would carry the wrong label. The "/real_time" ending belongs to benchmarks
    // registered with UseRealTime.
    const Info infos[] = {
        {"BM_LoadMainTables", "data tables: the five lists", "us", "%.0f us"},
        {"BM_LoadAllTables", "data tables: all, ten floors included", "us", "%.0f us"},
        {"BM_StoreSetInt/real_time", "save store: one SetInt", "us", "%.0f us"},
        {"BM_StoreSetString/real_time", "save store: one SetString", "us", "%.0f us"},
        {"BM_RunWrites/real_time", "save store: a won run's writes", "ms", "%.2f ms"},
        {"BM_BuildBattleScene", "battle scene build", "ms", "%.1f ms"},
        {"BM_ClearAndPresent/1080/1920/real_time", "window frame that clears and presents, 1080x1920", "ms", "%.2f ms"},
        {"BM_ClearAndPresent/540/960/real_time", "window frame that clears and presents, 540x960", "ms", "%.2f ms"},
    };
    for (const Info& i : infos) {
        const json* b = find(results, i.name);
        if (b && !failed(b))
            rows.push_back({i.figure, format(i.pattern, *timeIn(b, i.unit)), "-", Row::Verdict::Info});
        else
            rows.push_back(missing(i.figure, "-", b));
    }
    for (const char* size : {"1080/1920", "540/960"}) {
        // Turns the argument form of the name into a readable size: "1080/1920" becomes
        // "1080x1920".
        const std::string shown = std::string(size).replace(std::string(size).find('/'), 1, "x");
        for (const char* kind : {"BM_PeakBattleDraw/", "BM_PeakBattleFrameInWindow/"}) {
            const std::string name = std::string(kind) + size + "/real_time";
            const bool drawOnly = std::string(kind).find("Draw") != std::string::npos;
            const std::string figure = drawOnly ? "busiest battle drawn, " + shown + " (x clear+present)"
                                                : "busiest battle frame in the window, " + shown + " (x clear+present)";
            const json* b = find(results, name);
            if (b && !failed(b)) {
                // The bracket stays open here because only the whole-frame benchmark has an fps
                // counter; it is closed when the row is added, as in "3.2 x (9.5 ms, 105 fps)".
                std::string measured = format("%.1f x", number(b, "ratio").value_or(NAN)) + format(" (%.1f ms", *timeIn(b, "ms"));
                if (!drawOnly) measured += format(", %.0f fps", number(b, "fps").value_or(NAN));
                rows.push_back({figure, measured + ")", "-", Row::Verdict::Info});
            } else {
                rows.push_back(missing(figure, "-", b));
            }
        }
    }

    // The starting widths are the lengths of the headings "figure", "measured" and "budget", so a
    // column is never narrower than its heading.
    size_t w0 = 6, w1 = 8, w2 = 6;
    for (const Row& r : rows) {
        w0 = std::max(w0, r.figure.size());
        w1 = std::max(w1, r.measured.size());
        w2 = std::max(w2, r.budget.size());
    }
    std::printf("%-*s  %-*s  %-*s  %s\n", int(w0), "figure", int(w1), "measured", int(w2), "budget", "verdict");
    // One unreadable file is enough for exit status 1, even if every budget is met by the others.
    bool ok = unreadable.empty();
    for (const Row& r : rows) {
        const char* verdict = "";
        switch (r.verdict) {
            case Row::Verdict::Pass: verdict = "met"; break;
            case Row::Verdict::Fail: verdict = "MISSED"; ok = false; break;
            case Row::Verdict::Missing: verdict = "NOT MEASURED"; ok = false; break;
            case Row::Verdict::Info: verdict = ""; break;
        }
        std::printf("%-*s  %-*s  %-*s  %s\n", int(w0), r.figure.c_str(), int(w1), r.measured.c_str(), int(w2),
                    r.budget.c_str(), verdict);
    }
    for (const std::string& f : unreadable) std::printf("unreadable result file: %s\n", f.c_str());
    return ok ? 0 : 1;
}
