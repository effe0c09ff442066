#!/usr/bin/env python3
"""Runs QUORVANE.COM inside DOSBox, headless, and checks what it did.

DOSBox has no clock chip at E0h/E1h: every port read gives FFh, so the chip's
update flag never clears and the year register reads FFh. Each run therefore
waits its bounded time, prints the banner and ends with the date-register
message and exit code 1, whatever the argument. A case boots DOSBox once and
runs the program with standard output redirected to a file (checked byte for
byte; the screen, dumped by SCRDUMP.COM, must stay blank) and, for most
cases, once more on the screen (the dump checked row by row). Two cases run it
through LOWMEM.COM with little memory: just too little (the start-up fault)
and just enough. Exit codes come back through IF ERRORLEVEL in the batch.

Usage: run_dosbox.py --list
       run_dosbox.py --programs DIR CASE   (DIR holds QUORVANE.COM, SCRDUMP.COM, LOWMEM.COM)
Exit code 0: passed, 1: failed, 77: skipped (DOSBox missing or cannot start).
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

SKIPPED = 77
DOSBOX_SECONDS = 60
SCREEN_COLUMNS = 80
SCREEN_ROWS = 25
NORMAL_ATTRIBUTE = 0x07
PROGRAMS = ("QUORVANE.COM", "SCRDUMP.COM", "LOWMEM.COM")

RULE_LINE = " " + "-" * 42
# What every run on a machine without the chip shows, line by line.
REPORT_LINES = [
    "",
    "",
    RULE_LINE,
    "      Quorvane Ver 1.0a",
    "           Battery clock utility",
    "         (MC146818 Address E0h/E1h)",
    RULE_LINE,
    "  [DATE] RTC: Wrong RTC Date( 9 : FF) !!",
    RULE_LINE,
]
REPORT_STREAM = "".join(line + "\r\n" for line in REPORT_LINES).encode("ascii")
REPORT_EXIT_CODE = 1  # the utility's own check ended the run
STACK_OVERFLOW_STREAM = b"\r\nrun-time error R6000\r\n- stack overflow\r\n"
STACK_OVERFLOW_EXIT_CODE = 255

# Lines the batch echoes before the program so that the cursor starts on the
# screen's last row: more than the screen holds.
FILL_LINES = [f"FILL {number}" for number in range(1, SCREEN_ROWS + 6)]

# What start-up needs beyond the file: the prefix, .bss, the least text space
# and the stack reserve, well rounded up (src/platform/dos/memory_layout.h).
PROGRAM_PREFIX_BYTES = 0x100
STARTUP_NEEDS_BEYOND_IMAGE = 4096
KILOBYTE = 1024


@dataclass(frozen=True)
class Case:
    tail: str = ""
    fill_screen: bool = False
    # None: all the memory DOS has; "short": room for the file but not for
    # the stack; "enough": a few kilobytes more than start-up needs.
    memory: str = None
    # Where the redirected run's output goes: a file, or the NUL device
    # (then there is no screen run).
    output_to_nul: bool = False
    # Standard input of the screen run from the NUL device.
    input_from_nul: bool = False


CASES = {
    "no_argument": Case(),
    "copy_into_dos": Case("R"),
    "copy_into_dos_with_year": Case("R 2024"),
    "copy_into_chip": Case("S"),
    "other_letter": Case("X"),
    "wrong_length": Case("AB"),
    "lower_case": Case("r"),
    "cursor_on_last_row": Case(fill_screen=True),
    "output_to_nul": Case(output_to_nul=True),
    "input_from_nul": Case(input_from_nul=True),
    "memory_short_of_stack": Case(memory="short"),
    "memory_just_enough": Case(memory="enough"),
}


def memory_kilobytes(com_size, memory):
    """LOWMEM's argument: the file and its prefix, plus one kilobyte (less
    than the stack reserve alone), or plus all that start-up needs and some."""
    loaded = com_size + PROGRAM_PREFIX_BYTES
    if memory == "short":
        return math.ceil(loaded / KILOBYTE) + 1
    return math.ceil((loaded + STARTUP_NEEDS_BEYOND_IMAGE) / KILOBYTE) + 2


def exit_code_lines(file_name):
    """Batch lines that leave the exit code, exactly, in file_name: each true
    IF ERRORLEVEL n adds a line, so the last line holds the code. (DOSBox
    opens a redirection before it tests the condition, so > would empty the
    file on every false test.)"""
    return [f"IF ERRORLEVEL {code} ECHO EXIT {code} >> {file_name}" for code in range(256)]


def batch_for(case, com_size):
    """The runs of a case: redirected, on a cleared screen that a dump then
    shows untouched; then, unless the case is about memory or NUL, on the
    screen, dumped after the run."""
    lines = ["@ECHO OFF", "ECHO READY> READY.TXT"]
    if case.memory:
        program = f"LOWMEM {memory_kilobytes(com_size, case.memory)}"
        return finish_batch(lines + [f"{program} > STREAM.TXT"] + exit_code_lines("STREAMRC.TXT"))
    program = f"QUORVANE {case.tail}".rstrip()
    output = "NUL" if case.output_to_nul else "STREAM.TXT"
    lines += ["CLS", f"{program} > {output}"] + exit_code_lines("STREAMRC.TXT")
    lines += ["SCRDUMP UNTOUCH.BIN"]
    if case.output_to_nul:
        return finish_batch(lines)
    lines += ["CLS"] + [f"ECHO {line}" for line in FILL_LINES if case.fill_screen]
    lines += [program + (" < NUL" if case.input_from_nul else "")]
    lines += exit_code_lines("SCREENRC.TXT") + ["SCRDUMP SCREEN.BIN"]
    return finish_batch(lines)


def finish_batch(lines):
    return "\r\n".join(lines + ["ECHO DONE> DONE.TXT", "EXIT"]) + "\r\n"


def dosbox_config(drive):
    return f"""[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=4
[cpu]
core=normal
cputype=386
cycles=max
[mixer]
nosound=true
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[midi]
mpu401=none
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
[dos]
xms=false
ems=false
umb=false
[autoexec]
mount c "{drive}"
c:
RUN.BAT
exit
"""


class Skip(Exception):
    """DOSBox itself could not run here: not a failure of the program."""


def run_dosbox(dosbox, work, drive):
    config = work / "dosbox.conf"
    config.write_text(dosbox_config(drive))
    # HOME keeps DOSBox's own settings file out of the user's home.
    environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                       HOME=str(work))
    command = [dosbox, "-conf", str(config), "-noconsole", "-exit"]
    try:
        finished = subprocess.run(command, cwd=work, env=environment, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=DOSBOX_SECONDS)
    except subprocess.TimeoutExpired as expired:
        log = (expired.stdout or b"").decode("latin-1")
        if not (drive / "READY.TXT").exists():
            raise Skip(f"DOSBox did not start within {DOSBOX_SECONDS} s:\n{log}")
        raise AssertionError(f"the batch did not finish within {DOSBOX_SECONDS} s "
                             f"(QUORVANE.COM hung?)\n{log}")
    if not (drive / "READY.TXT").exists():
        log = finished.stdout.decode("latin-1")
        raise Skip(f"DOSBox could not start (exit status {finished.returncode}):\n{log}")


def screen_rows(dump):
    cells = [dump[index:index + 2] for index in range(0, len(dump), 2)]
    rows = [cells[row * SCREEN_COLUMNS:(row + 1) * SCREEN_COLUMNS] for row in range(SCREEN_ROWS)]
    texts = ["".join(chr(cell[0]) for cell in row).rstrip(" ") for row in rows]
    attributes = [[cell[1] for cell in row] for row in rows]
    return texts, attributes


def expected_screen(fill_screen):
    """The rows after the screen run. From the top of a cleared screen the
    output takes the first rows. From the last row, the window (every row but
    the last) scrolls once before the output and once for each line end on its
    bottom row, and the last row keeps what it showed."""
    if not fill_screen:
        return (REPORT_LINES + [""] * SCREEN_ROWS)[:SCREEN_ROWS]
    window = SCREEN_ROWS - 1
    filled = FILL_LINES[-window:] + [""]  # the cursor on the empty last row
    rows = filled[1:window] + [""]
    for line in REPORT_LINES:
        rows[-1] = line
        rows = rows[1:] + [""]
    return rows + [filled[window]]


def check_exit_code(drive, file_name, route, expected):
    path = drive / file_name
    if not path.exists():
        return [f"{route}: no exit code recorded ({file_name} missing)"]
    code = int(path.read_text().split()[-1])
    if code != expected:
        return [f"{route}: exit code {code}, expected {expected}"]
    return []


def check_stream(drive, expected):
    path = drive / "STREAM.TXT"
    if not path.exists():
        return ["stream: no redirected output (STREAM.TXT missing)"]
    stream = path.read_bytes()
    if stream != expected:
        return [f"stream: redirected output differs\n  expected {expected!r}\n"
                f"  actual   {stream!r}"]
    return []


def check_screen(drive, dump_name, expected):
    path = drive / dump_name
    if not path.exists():
        return [f"screen: no display memory dump ({dump_name} missing)"]
    texts, attributes = screen_rows(path.read_bytes())
    failures = []
    for row, (actual_text, expected_text) in enumerate(zip(texts, expected), start=1):
        if actual_text != expected_text:
            failures.append(f"{dump_name} row {row}: {actual_text!r}, expected {expected_text!r}")
    for row, (text, row_attributes) in enumerate(zip(expected, attributes), start=1):
        odd = {hex(value) for value in row_attributes[:len(text)] if value != NORMAL_ATTRIBUTE}
        if odd:
            failures.append(f"{dump_name} row {row}: attributes {sorted(odd)}, expected 0x7")
    if failures:
        failures.append(f"{dump_name} as dumped:\n" + "\n".join(
            f"  {row:2}|{text}" for row, text in enumerate(texts, 1)))
    return failures


def check_case(dosbox, programs, case):
    com_size = (programs / "QUORVANE.COM").stat().st_size
    with tempfile.TemporaryDirectory(prefix="quorvane-dosbox-") as temporary:
        work = Path(temporary)
        drive = work / "c"
        drive.mkdir()
        for program in PROGRAMS:
            shutil.copyfile(programs / program, drive / program)
        (drive / "RUN.BAT").write_bytes(batch_for(case, com_size).encode("ascii"))
        run_dosbox(dosbox, work, drive)
        if not (drive / "DONE.TXT").exists():
            return ["the batch stopped before its end (DONE.TXT missing)"]
        if case.memory == "short":
            return (check_stream(drive, STACK_OVERFLOW_STREAM)
                    + check_exit_code(drive, "STREAMRC.TXT", "stream", STACK_OVERFLOW_EXIT_CODE))
        failures = check_exit_code(drive, "STREAMRC.TXT", "redirected", REPORT_EXIT_CODE)
        if not case.output_to_nul:
            failures += check_stream(drive, REPORT_STREAM)
        if case.memory:
            return failures
        # Redirected output leaves the screen alone.
        failures += check_screen(drive, "UNTOUCH.BIN", [""] * SCREEN_ROWS)
        if not case.output_to_nul:
            failures += (check_screen(drive, "SCREEN.BIN", expected_screen(case.fill_screen))
                         + check_exit_code(drive, "SCREENRC.TXT", "screen", REPORT_EXIT_CODE))
        return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true", help="print the case names")
    parser.add_argument("--programs", type=Path, help="the folder with the DOS programs")
    parser.add_argument("case", nargs="?", choices=sorted(CASES))
    arguments = parser.parse_args()
    if arguments.list:
        print(";".join(CASES))
        return 0
    if not arguments.case or not arguments.programs:
        parser.error("--programs and a case are needed")
    missing = [name for name in PROGRAMS if not (arguments.programs / name).exists()]
    if missing:
        print(f"FAILED: not built: {', '.join(missing)} in {arguments.programs}")
        return 1
    dosbox = shutil.which("dosbox")
    if dosbox is None:
        print("SKIPPED: dosbox is not installed (Debian package dosbox)")
        return SKIPPED
    try:
        failures = check_case(dosbox, arguments.programs, CASES[arguments.case])
    except Skip as skip:
        print(f"SKIPPED: {skip}")
        return SKIPPED
    except AssertionError as error:
        failures = [str(error)]
    for failure in failures:
        print(f"FAILED: {failure}")
    if failures:
        return 1
    print(f"passed: {arguments.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
