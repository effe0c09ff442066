#!/usr/bin/env python3
"""Csmith's headers, copied with its 8- and 16-bit shift helpers made safe
where int has 16 bits.

Those helpers take a count of up to 31 as safe and shift an int by it
(INT8_MAX >> right, left << right): where int has 16 bits, a count of 16 to
31 is undefined behaviour, which the optimiser may take as it likes, so a
program's checksum would depend on the optimisation level. The copy takes
only counts below 16 as safe, as the helpers mean to.

Usage: int16_safe_math.py CSMITH_INCLUDE_DIR OUTPUT_DIR
"""
import os
import re
import shutil
import sys

NARROW_SHIFT = re.compile(r"^FUNC_NAME\([lr]shift_func_u?int(?:8|16)_t_", re.M)


def int16_safe(text):
    parts = re.split(r"(?m)^(?=FUNC_NAME\()", text)
    changed = 0
    for index, part in enumerate(parts):
        if NARROW_SHIFT.match(part):
            parts[index], count = re.subn(r">= 32\)", ">= 16)", part)
            changed += count
    if changed == 0:
        raise SystemExit("int16_safe_math.py: no 8- or 16-bit shift helper counts to 32 any more")
    return "".join(parts)


def main():
    source, target = sys.argv[1], sys.argv[2]
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(source, target)
    path = os.path.join(target, "safe_math.h")
    with open(path) as header:
        text = header.read()
    with open(path, "w") as header:
        header.write(int16_safe(text))


if __name__ == "__main__":
    main()
