#!/usr/bin/env python3
"""Puts the release's floppy image into drive A: of DOSBox and uses it as a
user would: DOS reads the disk, runs A:QUORVANE.COM (DOSBox has no clock chip,
so the run ends with the date-register message and exit code 1) and copies
A:QUORVANE.TXT off the disk unchanged.

Usage: run_from_floppy.py --image IMG --manual QUORVANE.TXT
Exit code 0: passed, 1: failed, 77: skipped (DOSBox missing or cannot start).
"""

import argparse
import shutil
import sys
import tempfile
from pathlib import Path

# No __pycache__ left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "dosbox"))
from run_dosbox import Skip, exit_code_lines, finish_batch, run_dosbox  # noqa: E402

SKIPPED = 77
NO_CHIP_EXIT_CODE = 1
NO_CHIP_LINES = ["      Quorvane Ver 1.0a", "  [DATE] RTC: Wrong RTC Date( 9 : FF) !!"]


def batch():
    lines = ["@ECHO OFF", "ECHO READY> READY.TXT", "IMGMOUNT A C:\\FLOPPY.IMG -t floppy",
             "A:\\QUORVANE > C:\\STREAM.TXT"] + exit_code_lines("C:\\STREAMRC.TXT")
    return finish_batch(lines + ["COPY A:\\QUORVANE.TXT C:\\MANUAL.TXT"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--image", required=True)
    parser.add_argument("--manual", required=True)
    options = parser.parse_args()
    dosbox = shutil.which("dosbox")
    if dosbox is None:
        print("SKIPPED: dosbox is not installed (Debian package dosbox)")
        return SKIPPED

    failures = []
    with tempfile.TemporaryDirectory(prefix="quorvane-floppy-") as temporary:
        work = Path(temporary)
        drive = work / "drive"
        drive.mkdir()
        # A copy: DOSBox may write to a disk it mounts.
        shutil.copyfile(options.image, drive / "FLOPPY.IMG")
        (drive / "RUN.BAT").write_bytes(batch().encode("ascii"))
        try:
            run_dosbox(dosbox, work, drive)
        except Skip as skip:
            print(f"SKIPPED: {skip}")
            return SKIPPED
        stream = (drive / "STREAM.TXT").read_bytes().decode("latin-1").split("\r\n")
        for line in NO_CHIP_LINES:
            if line not in stream:
                failures.append(f"A:QUORVANE's output lacks the line '{line}'")
        codes_file = drive / "STREAMRC.TXT"
        codes = codes_file.read_text().split() if codes_file.exists() else []
        if codes[-1:] != [str(NO_CHIP_EXIT_CODE)]:
            failures.append(f"A:QUORVANE's exit code: {codes[-1:]}, not {NO_CHIP_EXIT_CODE}")
        copied = drive / "MANUAL.TXT"
        if not copied.exists() or copied.read_bytes() != Path(options.manual).read_bytes():
            failures.append("QUORVANE.TXT copied off the disk by DOS differs from the manual")

    for failure in failures:
        print("FAILED:", failure)
    if failures:
        return 1
    print("passed: DOS ran QUORVANE.COM from the floppy image and read its manual")
    return 0


if __name__ == "__main__":
    sys.exit(main())
