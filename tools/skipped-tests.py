#!/usr/bin/env python3
"""Names every test that did not run, and why, after `make test`.

    tools/skipped-tests.py RESULTS.xml [NOT_BUILT.txt]

RESULTS.xml is ctest's JUnit file (ctest --output-junit); a skipped test's reason is the line
GoogleTest printed after "Skipped". NOT_BUILT.txt holds one line for each test program the
configure step could not build (written by tests/CMakeLists.txt and cmake/Jni.cmake).
Prints one line when nothing was skipped; always exits 0, so that the suite's status stands.
"""
import sys
import xml.etree.ElementTree as ET


def skip_reason(output):
    lines = (output or "").splitlines()
    for i, line in enumerate(lines):
        if line.endswith(": Skipped") and i + 1 < len(lines) and not lines[i + 1].startswith("["):
            return lines[i + 1].strip()
    return "no reason given"


def skipped_tests(results_path):
    try:
        root = ET.parse(results_path).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"skipped tests: cannot read {results_path}: {error}")
        return None
    skipped = []
    for case in root.iter("testcase"):
        if case.find("skipped") is not None or case.get("status") == "notrun":
            skipped.append((case.get("name"), skip_reason(case.findtext("system-out"))))
    return skipped


def not_built(path):
    try:
        with open(path, encoding="utf-8") as f:
            return [line.strip() for line in f if line.strip()]
    except OSError:
        return []


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 0
    skipped = skipped_tests(argv[1])
    missing = not_built(argv[2]) if len(argv) > 2 else []
    if skipped is None:
        return 0
    if not skipped and not missing:
        print("No test was skipped.")
        return 0
    if skipped:
        print(f"{len(skipped)} test{'s' if len(skipped) != 1 else ''} skipped:")
        for name, reason in sorted(skipped):
            print(f"  {name}: {reason}")
    if missing:
        print("Not built:")
        for line in missing:
            print(f"  {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
