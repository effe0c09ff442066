#!/usr/bin/env python3
"""Installs the build into a scratch prefix and checks what lands there.

<prefix>/share/quorvane holds QUORVANE.COM (the built one) and QUORVANE.TXT;
<prefix>/bin/pcsim is stripped, runs, and runs the QUORVANE.COM installed
with it: after that file is swapped for a two-instruction program that ends
with exit code 42, pcsim reports exit code 42; with the file gone, pcsim
fails with exit code 66 naming where it looked, and runs no other.

Usage: check_install.py [--cmake CMAKE] --build DIR --com QUORVANE.COM --manual QUORVANE.TXT
Exit code 0: passed, 1: failed.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile

# mov ax, 4C2Ah; int 21h
ENDS_WITH_42 = bytes([0xB8, 0x2A, 0x4C, 0xCD, 0x21])

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def read(path):
    with open(path, "rb") as file:
        return file.read()


def pcsim(prefix, *arguments):
    return subprocess.run([os.path.join(prefix, "bin", "pcsim"), *arguments], capture_output=True,
                          text=True, check=False)


def debug_sections(path):
    """The ELF file's sections whose names start with .debug, read from its header."""
    with open(path, "rb") as file:
        elf = file.read()
    if elf[:4] != b"\x7fELF" or elf[4] != 2:
        return ["(not a 64-bit ELF file)"]
    section_table, = struct.unpack_from("<Q", elf, 0x28)
    entry_size, count, names_index = struct.unpack_from("<HHH", elf, 0x3A)
    names_offset, = struct.unpack_from("<Q", elf, section_table + names_index * entry_size + 0x18)
    found = []
    for index in range(count):
        name_at, = struct.unpack_from("<I", elf, section_table + index * entry_size)
        name = elf[names_offset + name_at:elf.index(b"\0", names_offset + name_at)].decode()
        if name.startswith(".debug") or name == ".symtab":
            found.append(name)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--build", required=True)
    parser.add_argument("--com", required=True)
    parser.add_argument("--manual", required=True)
    options = parser.parse_args()

    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run([options.cmake, "--install", options.build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        data = os.path.join(prefix, "share", "quorvane")
        installed_com = os.path.join(data, "QUORVANE.COM")
        check(read(installed_com) == read(options.com), "installed QUORVANE.COM differs")
        check(read(os.path.join(data, "QUORVANE.TXT")) == read(options.manual),
              "installed QUORVANE.TXT differs")
        installed_pcsim = os.path.join(prefix, "bin", "pcsim")
        check(os.access(installed_pcsim, os.X_OK), "bin/pcsim missing")
        left = debug_sections(installed_pcsim)
        check(not left, f"bin/pcsim is not stripped: {', '.join(left)}")

        run = pcsim(prefix, "--chip-date", "04-14", "--chip-time", "12:34:56", "--", "R", "2024")
        check(run.returncode == 0, f"installed pcsim failed: {run.stderr}")
        check("DOS clock: 04-14-2024 12:34:56" in run.stdout,
              "installed pcsim: 'R 2024' did not set the DOS clock")
        check("instructions:" in run.stdout, "installed pcsim did not run the .COM")

        with open(installed_com, "wb") as program:
            program.write(ENDS_WITH_42)
        run = pcsim(prefix)
        check("exit code: 42" in run.stdout,
              "installed pcsim does not run the QUORVANE.COM installed with it")

        os.remove(installed_com)
        run = pcsim(prefix)
        check(run.returncode == 66 and run.stdout == "",
              f"installed pcsim without its QUORVANE.COM: exit code {run.returncode}, not 66")
        check(f"cannot read the program file {installed_com}" in run.stderr,
              f"installed pcsim does not name where it looked: {run.stderr}")

    for failure in failures:
        print("FAILED:", failure)
    if failures:
        return 1
    print("passed: the install holds QUORVANE.COM, QUORVANE.TXT and a stripped pcsim that runs it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
