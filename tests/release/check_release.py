#!/usr/bin/env python3
"""Reads the release back the way a user gets it and checks it.

The floppy image, through mtools: a 360 KB FAT12 disk labelled QUORVANE that
holds exactly QUORVANE.COM (byte for byte the built one) and QUORVANE.TXT (the
manual). The zip: the same two files at its top. The manual, as DOS shows it:
CR LF line ends only, at most 78 columns, printable ASCII, and every message
that the built program holds explained. One version throughout: the one the
program's banner shows names the image and the zip (quorvane-VERSION.img,
quorvane-VERSION.zip) and heads the manual.

Usage: check_release.py --image IMG --zip ZIP --com QUORVANE.COM --manual QUORVANE.TXT
Exit code 0: passed, 1: failed, 77: skipped (mtools missing).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

SKIPPED = 77
FLOPPY_BYTES = 360 * 1024
RELEASE_FILES = ["QUORVANE.COM", "QUORVANE.TXT"]
MANUAL_COLUMNS = 78
VOLUME_LABEL = "QUORVANE"
# The banner as the built .COM holds it; the version runs to the text's end.
BANNER = re.compile(rb"Quorvane Ver ([!-~]+)")

# Every text the program can end with, as the built .COM holds it: the
# manual must say what each means.
MESSAGES = [
    "Wrong RTC Date(",
    "Wrong RTC Time(",
    "Wrong expression(",
    "Illegal function call",
    "Hit any key to return to system",
    "Device timeout",
    "Device fault",
    "Out of paper",
    "Device I/O error",
    "Device unavailable",
    "Permission denied",
    "Disk not ready",
    "Disk-media error",
    "Overflow",
    "Division by zero",
    "Out of string space",
    "String formula too complex",
    "Unprintable error",
    "Requires DOS 2.10 or later",
    "Out of memory",
    "run-time error R6000",
]
EXIT_CODES = [0, 1, 2, 3, 4, 255]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def mtools(*arguments):
    environment = dict(os.environ, MTOOLS_SKIP_CHECK="1")
    return subprocess.run(arguments, check=True, capture_output=True, env=environment).stdout


def is_8_3(name):
    return re.fullmatch(r"[A-Z0-9_$~!#%&'(){}@^`-]{1,8}(\.[A-Z0-9_$~!#%&'(){}@^`-]{1,3})?",
                        name) is not None


def check_boot_sector(image):
    """The BIOS parameter block of a 360 KB disk: 720 sectors of 512 bytes,
    2 sides, 9 sectors a track, media byte FDh, FAT12."""
    with open(image, "rb") as disk:
        boot = disk.read(512)
    check(int.from_bytes(boot[11:13], "little") == 512, "image: bytes per sector not 512")
    check(int.from_bytes(boot[19:21], "little") == 720, "image: total sectors not 720")
    check(boot[21] == 0xFD, "image: media descriptor not FDh")
    check(int.from_bytes(boot[24:26], "little") == 9, "image: sectors per track not 9")
    check(int.from_bytes(boot[26:28], "little") == 2, "image: heads not 2")
    check(boot[54:62] == b"FAT12   ", "image: file system type not FAT12")
    check(boot[43:54] == VOLUME_LABEL.encode().ljust(11), "image: boot sector label not QUORVANE")
    check(boot[510:512] == b"\x55\xAA", "image: boot sector signature missing")


def check_manual_form(name, text):
    check(text.endswith(b"\r\n"), f"{name}: does not end with CR LF")
    check(b"\n" not in text.replace(b"\r\n", b""), f"{name}: a line ends with LF alone")
    check(b"\r" not in text.replace(b"\r\n", b""), f"{name}: a CR stands without its LF")
    for number, line in enumerate(text.split(b"\r\n"), 1):
        check(len(line) <= MANUAL_COLUMNS, f"{name}: line {number} has {len(line)} columns")
        check(all(0x20 <= byte <= 0x7E for byte in line),
              f"{name}: line {number} holds a byte that is not printable ASCII")
        check(line == line.rstrip(b" "), f"{name}: line {number} ends in blanks")


def check_manual_content(name, text, program):
    manual = text.decode("ascii", "replace").replace("\r\n", "\n")
    flowing = " ".join(manual.split())
    for message in MESSAGES:
        check(message.encode() in program, f"QUORVANE.COM does not hold '{message}'")
        check(message in flowing, f"{name}: says nothing of '{message}'")
    for code in EXIT_CODES:
        check(re.search(rf"^ *{code} ", manual, re.MULTILINE),
              f"{name}: exit code {code} has no line of its own")
    for form in ["QUORVANE R 2024", "QUORVANE R", "QUORVANE S", "QUORVANE\n"]:
        check(form in manual, f"{name}: no example '{form.strip()}'")
    check("from the 8088 on" in flowing, f"{name}: does not say that it runs from the 8088 on")
    check(re.search(r'"module KELDOR" names QUORVANE\'s own module', flowing),
          f"{name}: does not say what 'module KELDOR' in a report is")


def check_version(image, archive, program, manual):
    found = BANNER.search(program)
    check(found is not None, "QUORVANE.COM holds no 'Quorvane Ver' banner")
    if found is None:
        return
    version = found.group(1).decode("ascii")
    for path, ending in ((image, "img"), (archive, "zip")):
        check(os.path.basename(path) == f"quorvane-{version}.{ending}",
              f"{os.path.basename(path)} is not named for the banner's version {version}")
    title = manual.split(b"\r\n", 1)[0].decode("ascii", "replace").split()
    check(title[:2] == ["QUORVANE", version],
          f"QUORVANE.TXT's first line does not name the banner's version {version}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--image", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--com", required=True)
    parser.add_argument("--manual", required=True)
    options = parser.parse_args()
    if not (shutil.which("mdir") and shutil.which("mcopy")):
        print("skipped: mtools is missing (Debian package mtools)")
        return SKIPPED

    with open(options.com, "rb") as built:
        program = built.read()
    with open(options.manual, "rb") as source:
        manual = source.read()

    check_version(options.image, options.zip, program, manual)
    check(os.path.getsize(options.image) == FLOPPY_BYTES,
          f"image: {os.path.getsize(options.image)} bytes, not {FLOPPY_BYTES}")
    check_boot_sector(options.image)
    listing = mtools("mdir", "-i", options.image, "::").decode("ascii", "replace")
    check(f"Volume in drive : is {VOLUME_LABEL}" in listing, "image: volume label not QUORVANE")
    names = mtools("mdir", "-b", "-i", options.image, "::").decode("ascii").split()
    names = sorted(name.removeprefix("::/") for name in names)
    check(names == RELEASE_FILES, f"image holds {names}, not {RELEASE_FILES}")
    for name in names:
        check(is_8_3(name), f"image: {name} is no DOS 8.3 name")

    with tempfile.TemporaryDirectory() as copied:
        mtools("mcopy", "-n", "-i", options.image, "::QUORVANE.COM", "::QUORVANE.TXT", copied)
        with open(os.path.join(copied, "QUORVANE.COM"), "rb") as disk_file:
            check(disk_file.read() == program, "image: QUORVANE.COM differs from the built one")
        with open(os.path.join(copied, "QUORVANE.TXT"), "rb") as disk_file:
            disk_manual = disk_file.read()
    check(disk_manual == manual, "image: QUORVANE.TXT differs from the manual's source")
    check_manual_form("QUORVANE.TXT on the image", disk_manual)
    check_manual_content("QUORVANE.TXT", disk_manual, program)

    with zipfile.ZipFile(options.zip) as archive:
        check(archive.testzip() is None, "zip: a member fails its CRC")
        check(sorted(archive.namelist()) == RELEASE_FILES,
              f"zip holds {archive.namelist()}, not {RELEASE_FILES}")
        check(archive.read("QUORVANE.COM") == program, "zip: QUORVANE.COM differs")
        check(archive.read("QUORVANE.TXT") == manual, "zip: QUORVANE.TXT differs")
        # Extra fields would record when the zip was made: a rebuild would differ.
        for member in archive.infolist():
            check(member.extra == b"", f"zip: {member.filename} has extra fields")
        check(len({member.date_time for member in archive.infolist()}) == 1,
              "zip: the files' dates differ")

    for failure in failures:
        print("FAILED:", failure)
    if failures:
        return 1
    print(f"passed: {options.image} ({FLOPPY_BYTES} bytes) and {options.zip} "
          f"({os.path.getsize(options.zip)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
