#!/usr/bin/env python3
"""Holds the README's figures to what the build makes.

- the fuzz targets: the sample summary of scripts/test counts them, the
  list of the tests names each, and scripts/fuzz runs each;
- the forms test's runs: "about N runs on each machine", against the sum
  that the forms tests kept in their XML output in this ctest run;
- pcsim's sizes: the installed one's (the build's, stripped as the install
  strips it) and the build tree's, in MB of 1024 KB;
- pcsim --version, as the README quotes it.

A figure written "about 30,000" or "0.5" must be the measured one rounded
to the digits it shows.

Usage: check_figures.py --readme README.md --fuzz-targets a,b --fuzz-script scripts/fuzz
       --forms-results DIR --pcsim PCSIM --strip STRIP
Exit code 0: passed, 1: failed.
"""

import argparse
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

MEGABYTE = 1024 * 1024
RUNS_PROPERTY = "runs_on_each_machine"

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def found(pattern, text, what):
    """The first group of the pattern's first match; a failure when none."""
    match = re.search(pattern, text, re.MULTILINE)
    if not match:
        failures.append(f"README.md: no {what} (looked for /{pattern}/)")
        return None
    return match.group(1)


def rounds_to(stated, actual):
    """Whether `actual` rounded to the digits that `stated` shows is it:
    "30,000" to the ten thousand, "0.5" to the tenth, "11" to the unit."""
    digits = stated.replace(",", "")
    if "." in digits:
        return round(actual, len(digits.split(".")[1])) == float(digits)
    zeros = len(digits) - len(digits.rstrip("0")) if int(digits) else 0
    return round(actual, -zeros) == int(digits)


def check_fuzz_targets(readme, targets, fuzz_script):
    counted = found(r"^fuzzers\s+passed\s+(\d+) targets", readme, "fuzzers' summary line")
    if counted is not None:
        check(int(counted) == len(targets),
              f"README.md: the summary says {counted} fuzz targets, the build has {len(targets)}")
    named = set(re.findall(r"`(\w+_fuzzer)`", readme))
    check(named == set(targets),
          f"README.md names the fuzz targets {sorted(named)}, the build has {sorted(targets)}")
    listed = re.search(r"^targets=\(\n(.*?)^\)", fuzz_script.read_text(), re.MULTILINE | re.DOTALL)
    run = set(re.findall(r'"(\w+) \d+"', listed.group(1))) if listed else set()
    check(run == set(targets),
          f"{fuzz_script} runs {sorted(run)}, the build has {sorted(targets)}")


def recorded_runs(results):
    """The runs that the forms tests recorded, test by test."""
    runs = {}
    for path in sorted(results.glob("*.xml")):
        for case in ElementTree.parse(path).iter("testcase"):
            for recorded in case.iter("property"):
                if recorded.get("name") == RUNS_PROPERTY:
                    runs[case.get("name")] = int(recorded.get("value"))
    return runs


def check_forms_runs(readme, results):
    stated = found(r"about ([\d,]+) runs on each machine", readme, "count of the forms test's runs")
    runs = recorded_runs(results)
    check(runs, f"no forms test recorded its runs in {results}")
    if stated is not None and runs:
        total = sum(runs.values())
        check(rounds_to(stated, total),
              f"README.md: about {stated} runs of the forms test, they made {total} ({runs})")


def check_pcsim(readme, pcsim, strip):
    installed = found(r"stripped \(about ([\d.]+) MB", readme, "installed pcsim's size")
    built = found(r"the build tree's ([\d.]+) MB", readme, "build tree's pcsim's size")
    with tempfile.TemporaryDirectory() as scratch:
        stripped = Path(scratch) / "pcsim"
        subprocess.run([strip, "-o", str(stripped), str(pcsim)], check=True)
        stripped_size = stripped.stat().st_size
    if installed is not None:
        check(rounds_to(installed, stripped_size / MEGABYTE),
              f"README.md: the installed pcsim is about {installed} MB, "
              f"it is {stripped_size / MEGABYTE:.2f} MB ({stripped_size} bytes)")
    built_size = pcsim.stat().st_size
    if built is not None:
        check(rounds_to(built, built_size / MEGABYTE),
              f"README.md: the build tree's pcsim is {built} MB, "
              f"it is {built_size / MEGABYTE:.2f} MB ({built_size} bytes)")
    quoted = found(r"`pcsim --version` prints `([^`]*)`", readme, "pcsim's version")
    printed = subprocess.run([str(pcsim), "--version"], capture_output=True, text=True).stdout
    check(quoted is not None and printed == quoted + "\n",
          f"README.md: pcsim --version prints {quoted!r}, it prints {printed!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readme", type=Path, required=True)
    parser.add_argument("--fuzz-targets", required=True)
    parser.add_argument("--fuzz-script", type=Path, required=True)
    parser.add_argument("--forms-results", type=Path, required=True)
    parser.add_argument("--pcsim", type=Path, required=True)
    parser.add_argument("--strip", required=True)
    options = parser.parse_args()
    readme = options.readme.read_text()

    check_fuzz_targets(readme, options.fuzz_targets.split(","), options.fuzz_script)
    check_forms_runs(readme, options.forms_results)
    check_pcsim(readme, options.pcsim, options.strip)

    for failure in failures:
        print("FAILED:", failure)
    if failures:
        return 1
    print("passed: the README's figures are the build's")
    return 0


if __name__ == "__main__":
    sys.exit(main())
