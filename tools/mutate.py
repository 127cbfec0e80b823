#!/usr/bin/env python3
"""Checks that the suite catches faults: plants each fault of a list, one at a time, in a scratch
copy of the tree, rebuilds it, runs the suite, and reports every fault no test caught.

    tools/mutate.py [--list tools/mutations.txt] [--dir build-mutate] [--jobs 6]
                    [--only ID,ID...] [--report FILE] [--check]

The copy lives in DIR/tree and builds in DIR/build; the tree the command runs from is only read.
Later runs copy only what changed and rebuild incrementally. Each fault's build and test output is
kept in DIR/logs/ID.log.

The list holds one fault per paragraph (blank lines between them, '#' starts a comment line):

    id: battle-gun-interval            a name for the report, unique in the list
    file: src/game/battle/Ejector.cpp  relative to the tree
    find: firingRate * 0.5f            text that occurs exactly once in the file (\\n for a line
                                       break, \\\\ for a backslash)
    replace: firingRate * 0.6f         what it becomes
    why: the gun's interval            what the fault breaks, in words
    tests: Ejector|GameRun             optional: a ctest -R regex, when only these can catch it
    harmless: ...                      optional: why the suite may let it pass (it changes nothing
                                       a player or a caller could tell)

A test that fails is run once more with the fault still in place; only a second failure counts,
and the suite is run again without the tests that passed then. A fault is "unsettled" when the
suite never got through on a machine too busy to run it.

The exit status is 0 when every fault was caught or is written down as harmless, 1 when one
slipped through unexplained, could not be planted, did not build or is unsettled, 2 when the
list or the unchanged tree is broken.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time

FIELDS = ("id", "file", "find", "replace", "why", "tests", "harmless")
REQUIRED = ("id", "file", "find", "replace", "why")
# Never copied into the scratch tree: builds, the repository, downloaded packages.
SKIPPED_DIRS = re.compile(r"^(build.*|\.git|node_modules|out)$")


class ListError(Exception):
    pass


def read_list(path):
    faults, current, line_of = [], {}, {}
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for number, raw in enumerate(lines + [""], start=1):
        line = raw.rstrip()
        if line.startswith("#"):
            continue
        if not line.strip():
            if current:
                faults.append(current)
                current = {}
            continue
        name, sep, value = line.partition(":")
        name = name.strip()
        if not sep or name not in FIELDS:
            raise ListError(f"{path}:{number}: expected one of {', '.join(FIELDS)} then ':', saw {line!r}")
        if name in current:
            raise ListError(f"{path}:{number}: '{name}' twice in one fault")
        value = value.strip()
        if name in ("find", "replace"):
            value = value.replace("\\\\", "\0").replace("\\n", "\n").replace("\0", "\\")
        current[name] = value
        current.setdefault("_line", number)
    seen = set()
    for fault in faults:
        for name in REQUIRED:
            if not fault.get(name):
                raise ListError(f"{path}:{fault['_line']}: the fault has no '{name}'")
        if fault["id"] in seen:
            raise ListError(f"{path}:{fault['_line']}: the id {fault['id']} is used twice")
        if fault["find"] == fault["replace"]:
            raise ListError(f"{path}:{fault['_line']}: {fault['id']} replaces its text with itself")
        seen.add(fault["id"])
    return faults


def same_content(a, b):
    try:
        if os.path.getsize(a) != os.path.getsize(b):
            return False
        with open(a, "rb") as fa, open(b, "rb") as fb:
            return fa.read() == fb.read()
    except OSError:
        return False


def sync_tree(source, target, scratch):
    """Makes target a copy of source's files, copying only those that changed; the scratch folder
    is left out when it lies inside source."""
    source, target = os.path.abspath(source), os.path.abspath(target)
    wanted = set()
    for folder, dirs, files in os.walk(source):
        dirs[:] = [d for d in dirs if not SKIPPED_DIRS.match(d) and os.path.join(folder, d) != scratch]
        relative = os.path.relpath(folder, source)
        os.makedirs(os.path.join(target, relative), exist_ok=True)
        wanted.add(os.path.normpath(relative))
        for name in files:
            src = os.path.join(folder, name)
            dst = os.path.join(target, relative, name)
            wanted.add(os.path.normpath(os.path.join(relative, name)))
            if os.path.islink(src) or not os.path.isfile(src):
                continue
            if same_content(src, dst):
                continue
            # A fresh modification time, never the source's: a build made from a planted fault
            # is newer than the source file and would otherwise be kept.
            shutil.copyfile(src, dst)
            shutil.copymode(src, dst)
    for folder, dirs, files in os.walk(target, topdown=False):
        relative = os.path.relpath(folder, target)
        for name in files:
            if os.path.normpath(os.path.join(relative, name)) not in wanted:
                os.remove(os.path.join(folder, name))
        if os.path.normpath(relative) not in wanted and relative != ".":
            shutil.rmtree(folder, ignore_errors=True)


def run(command, log, timeout=None, cwd=None):
    """Runs command, appending its output to log; its exit status (124 on a time-out). A planted
    fault can hang what the command starts, so on a time-out, or when this script is stopped,
    the command's whole process group goes."""
    with open(log, "a", encoding="utf-8") as out:
        out.write("$ " + " ".join(command) + "\n")
        out.flush()
        child = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, cwd=cwd, start_new_session=True)
        try:
            return child.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            out.write(f"\n(stopped after {timeout} s)\n")
            return 124
        finally:
            if child.poll() is None:
                os.killpg(child.pid, signal.SIGKILL)
                child.wait()


def failed_tests(log):
    """The tests ctest listed as failed in the last run written to log."""
    with open(log, encoding="utf-8", errors="replace") as f:
        text = f.read()
    block = text.rsplit("The following tests FAILED:", 1)
    if len(block) < 2:
        return []
    names = []
    for line in block[1].splitlines()[1:]:
        m = re.match(r"\s*\d+ - (\S+) \((\w+)", line)
        if not m:
            break
        names.append(m.group(1) if m.group(2) == "Failed" else f"{m.group(1)} ({m.group(2).lower()})")
    return names


class Runner:
    def __init__(self, args):
        self.source = os.path.abspath(args.source)
        self.dir = os.path.abspath(args.dir)
        self.tree = os.path.join(self.dir, "tree")
        self.build = os.path.join(self.dir, "build")
        self.logs = os.path.join(self.dir, "logs")
        self.jobs = str(args.jobs)
        self.test_timeout = str(args.test_timeout)
        self.skip_failing = args.skip_failing
        self.excluded = []
        self.unsure = set()  # tests that failed once with a fault and passed when run again

    def prepare(self):
        os.makedirs(self.logs, exist_ok=True)
        if self.source == self.dir or self.source.startswith(self.dir + os.sep):
            sys.exit("mutate: --dir must not hold the tree it copies")
        sync_tree(self.source, self.tree, self.dir)
        log = os.path.join(self.logs, "baseline.log")
        open(log, "w").close()
        if run(["cmake", "-S", self.tree, "-B", self.build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                "-DGONGDE_BUILD_BENCH=OFF"], log) != 0:
            sys.exit(f"mutate: the scratch tree does not configure (see {log})")
        if not self.build_tests(log):
            sys.exit(f"mutate: the unchanged tree does not build (see {log})")
        if self.test(log, None, stop_early=False) != 0:
            failed = failed_tests(log)
            if not self.skip_failing or not failed:
                sys.exit(f"mutate: the suite fails on the unchanged tree ({', '.join(failed) or 'see the log'}; {log})")
            # Someone's unfinished change: those tests say nothing about a planted fault.
            self.excluded = failed
            print(f"mutate: left out, failing without any fault: {', '.join(failed)}", flush=True)

    def build_tests(self, log):
        return run(["cmake", "--build", self.build, "-j", self.jobs, "--target", "tests"], log, timeout=3600) == 0

    def test(self, log, regex, stop_early=True, also_excluded=()):
        command = ["ctest", "-j", self.jobs, "--timeout", self.test_timeout, "--output-on-failure"]
        if stop_early:
            command.append("--stop-on-failure")
        if regex:
            command += ["-R", regex]
        excluded = self.excluded + list(also_excluded)
        if excluded:
            command += ["-E", "^(" + "|".join(re.escape(name.split(" ")[0]) for name in excluded) + ")$"]
        return run(command, log, timeout=3600, cwd=self.build)

    def confirmed_failures(self, log, regex):
        """Runs the suite with a fault in place until it passes whole or a test fails twice (one
        failure on a busy machine proves nothing). The tests that failed twice, or None when too
        many failed once only; and those that failed once."""
        unsure = []
        for _ in range(8):
            if self.test(log, regex, also_excluded=unsure) == 0:
                return [], unsure
            failed = failed_tests(log)
            if not failed:
                return ["(ctest failed without naming a test: see the log)"], unsure
            again = ["ctest", "--rerun-failed", "-j", self.jobs, "--timeout", self.test_timeout, "--output-on-failure"]
            if run(again, log, timeout=3600, cwd=self.build) != 0:
                return failed_tests(log) or failed, unsure
            unsure += [name.split(" ")[0] for name in failed]
        return None, unsure

    def plant(self, fault):
        """Applies fault, builds and tests; its outcome and the tests that caught it."""
        path = os.path.join(self.tree, fault["file"])
        log = os.path.join(self.logs, fault["id"] + ".log")
        open(log, "w").close()
        try:
            with open(path, encoding="utf-8") as f:
                original = f.read()
        except OSError as error:
            return "not planted", [f"cannot read {fault['file']}: {error.strerror}"]
        count = original.count(fault["find"])
        if count != 1:
            return "not planted", [f"the text is found {count} times in {fault['file']}"]
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original.replace(fault["find"], fault["replace"]))
            if not self.build_tests(log):
                return "does not build", []
            caught, unsure = self.confirmed_failures(log, fault.get("tests"))
            self.unsure.update(unsure)
            if caught is None:
                return "unsettled", [f"{len(unsure)} tests failed once each and passed when run again"]
            return ("caught", caught) if caught else ("survived", [])
        finally:
            # A fresh modification time, so that the next build compiles the original again.
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)


def check_list(faults, source):
    """Whether each fault's text is found exactly once in the tree; one line for each that is not."""
    bad = 0
    for fault in faults:
        try:
            with open(os.path.join(source, fault["file"]), encoding="utf-8") as f:
                count = f.read().count(fault["find"])
        except OSError as error:
            count, why = 0, error.strerror
        else:
            why = f"found {count} times"
        if count != 1:
            bad += 1
            print(f"{fault['id']}: {fault['file']}: {why}")
    print(f"{len(faults)} faults, {len(faults) - bad} can be planted")
    return 1 if bad else 0


def subsystem(path):
    parts = path.split("/")
    if parts[0] == "src" and len(parts) > 2:
        return f"{parts[1]}/{parts[2]}"
    return parts[0]


def report(faults, outcomes, seconds):
    lines = ["| fault | where | outcome | caught by / why it may pass |", "|---|---|---|---|"]
    totals = {}
    for fault in faults:
        outcome, detail = outcomes[fault["id"]]
        shown = outcome
        if outcome == "survived" and fault.get("harmless"):
            shown = "harmless"
            detail = [fault["harmless"]]
        elif outcome == "survived":
            shown = "**survived**"
            detail = [fault["why"]]
        elif outcome == "caught" and fault.get("harmless"):
            detail = detail + ["(marked harmless, yet caught)"]
        totals[shown.strip("*")] = totals.get(shown.strip("*"), 0) + 1
        first = detail[:3] + ([f"and {len(detail) - 3} more"] if len(detail) > 3 else [])
        lines.append(f"| `{fault['id']}` | {subsystem(fault['file'])} | {shown} | {'; '.join(first)} |")
    summary = ", ".join(f"{n} {name}" for name, n in sorted(totals.items()))
    head = f"{len(faults)} faults in {seconds / 60:.0f} min: {summary}."
    return head, "\n".join(lines), totals


def stop(signum, frame):
    raise KeyboardInterrupt


def main():
    signal.signal(signal.SIGTERM, stop)
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--list", default="tools/mutations.txt")
    parser.add_argument("--source", default=".", help="the tree to copy (default: the current folder)")
    parser.add_argument("--dir", default="build-mutate", help="where the scratch tree and its build go")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--test-timeout", type=int, default=90,
                        help="seconds a test may take (the slowest take about 10; a fault can hang one)")
    parser.add_argument("--only", default="", help="comma-separated ids to plant, the rest left out")
    parser.add_argument("--report", default="", help="also write the report to this file")
    parser.add_argument("--skip-failing", action="store_true",
                        help="leave out the tests that fail on the unchanged tree instead of stopping")
    parser.add_argument("--check", action="store_true",
                        help="only check that every fault can be planted in the tree, then exit")
    args = parser.parse_args()
    try:
        faults = read_list(args.list)
    except (OSError, ListError) as error:
        print(f"mutate: {error}", file=sys.stderr)
        return 2
    if args.only:
        wanted = set(args.only.split(","))
        unknown = wanted - {f["id"] for f in faults}
        if unknown:
            print(f"mutate: no fault named {', '.join(sorted(unknown))} in {args.list}", file=sys.stderr)
            return 2
        faults = [f for f in faults if f["id"] in wanted]

    if args.check:
        return check_list(faults, args.source)

    started = time.time()
    runner = Runner(args)
    print(f"mutate: copying the tree to {runner.tree} and checking that the suite passes there", flush=True)
    runner.prepare()
    outcomes = {}
    for n, fault in enumerate(faults, start=1):
        outcome, detail = runner.plant(fault)
        outcomes[fault["id"]] = (outcome, detail)
        note = f": {'; '.join(detail[:2])}" if detail else ""
        print(f"[{n}/{len(faults)}] {fault['id']}: {outcome}{note}", flush=True)
    # Leaves the scratch build as the tree is, for the next run.
    runner.build_tests(os.path.join(runner.logs, "baseline.log"))

    head, table, totals = report(faults, outcomes, time.time() - started)
    text = f"{head}\n\n{table}\n"
    if runner.excluded:
        text += f"\nLeft out, failing without any fault: {', '.join(runner.excluded)}.\n"
    if runner.unsure:
        text += f"\nFailed once and passed when run again (not counted): {', '.join(sorted(runner.unsure))}.\n"
    print("\n" + text)
    if args.report:
        with open(args.report, "w", encoding="utf-8") as f:
            f.write(text)
    bad = sum(totals.get(k, 0) for k in ("survived", "not planted", "does not build", "unsettled"))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
