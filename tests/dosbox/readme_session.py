#!/usr/bin/env python3
"""Runs the README's DOSBox session as it stands and compares its output.

The session is the fenced block of README.md that runs dosbox: each "$ "
line is a command (a line ending in a backslash goes on in the next), and
the lines after it, up to the next command, are what it prints. The
commands run in one shell, in a scratch folder that holds a copy of the
built release (build/release/, as the README's commands name it), with
HOME there too, so that DOSBox keeps its settings file out of the user's
home. A file that DOS wrote has CR LF line ends: read as line ends here,
as a terminal shows them.

Usage: readme_session.py --readme README.md --build DIR
Exit code 0: passed, 1: failed, 77: skipped (DOSBox missing).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SKIPPED = 77
SESSION_SECONDS = 60
# Printed before each command, to tell the commands' outputs apart.
MARKER = "--- readme session: command "


def session(readme):
    """The commands of the README's DOSBox block, each with its output."""
    lines = readme.read_text().split("\n")
    block = []
    in_block = False
    for line in lines:
        if line.startswith("```"):
            if in_block and any("dosbox -" in each for each in block):
                break
            in_block = not in_block
            block = []
        elif in_block:
            block.append(line)
    commands = []
    continued = False
    for line in block:
        if continued:
            commands[-1][0] += "\n" + line
        elif line.startswith("$ "):
            commands.append([line[2:], []])
        elif commands:
            commands[-1][1].append(line)
        continued = line.endswith("\\")
    return [(command, "".join(out + "\n" for out in output)) for command, output in commands]


def run_session(commands, build, work):
    shutil.copytree(build / "release", work / "build" / "release")
    script = "set -e\n" + "".join(f"echo '{MARKER}{index}'\n{command}\n"
                                  for index, (command, _) in enumerate(commands))
    environment = dict(os.environ, HOME=str(work))
    finished = subprocess.run(["bash", "-c", script], cwd=work, env=environment,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=SESSION_SECONDS)
    printed = finished.stdout.decode("latin-1").replace("\r\n", "\n")
    outputs = printed.split(MARKER)[1:]
    return finished, [output.split("\n", 1)[1] for output in outputs]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readme", type=Path, required=True)
    parser.add_argument("--build", type=Path, required=True)
    options = parser.parse_args()
    if shutil.which("dosbox") is None:
        print("SKIPPED: dosbox is not installed (Debian package dosbox)")
        return SKIPPED
    commands = session(options.readme)
    if not commands:
        print(f"FAILED: {options.readme} has no DOSBox session")
        return 1

    with tempfile.TemporaryDirectory(prefix="quorvane-readme-dosbox-") as temporary:
        finished, outputs = run_session(commands, options.build, Path(temporary))
    failures = []
    if finished.returncode != 0:
        failures.append(f"the session ended with exit status {finished.returncode}:\n"
                        + finished.stderr.decode("latin-1"))
    for index, (command, expected) in enumerate(commands):
        actual = outputs[index] if index < len(outputs) else "(not run)\n"
        if actual != expected:
            failures.append(f"$ {command}\n  printed:\n{actual}  the README shows:\n{expected}")
    for failure in failures:
        print("FAILED:", failure)
    if failures:
        return 1
    print(f"passed: the README's DOSBox session, {len(commands)} commands")
    return 0


if __name__ == "__main__":
    sys.exit(main())
