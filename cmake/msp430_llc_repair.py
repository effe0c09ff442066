#!/usr/bin/env python3
"""The optimised MSP430 module rewritten around two faults of llc 14.

llc takes a byte value to have a clear high byte in its register wherever the
byte comes from an instruction (MSP430InstrInfo.td's def8), and then writes a
zero extension of it as nothing. Two kinds of node break that rule: a freeze,
which becomes a plain copy of a byte truncated from a word, and a select of
bytes, which becomes branches around copies. A byte made either way keeps the
word's high byte, and a division or comparison of the widened byte goes
wrong (the clock's digits at -O2). So:

- a freeze of a byte becomes a plain cast: it changes only an undefined
  value, and the program computes with none;
- a select of bytes becomes a select of their zero extensions, truncated.

Usage: msp430_llc_repair.py INPUT.ll OUTPUT.ll
"""
import re
import sys

FREEZE = re.compile(r"= freeze i8 ([^ ,\n]+)")
SELECT = re.compile(
    r"^(\s*)(%[-\w$.]+) = select i1 ([^,\n]+), i8 ([^,\n]+), i8 ([^,\n]+)(.*)$", re.M)


def repair(text):
    text = FREEZE.sub(r"= bitcast i8 \1 to i8", text)
    count = 0

    def widened(match):
        nonlocal count
        count += 1
        indent, result, condition, first, second, rest = match.groups()
        stem = "%%byte.select.%d." % count
        return (f"{indent}{stem}a = zext i8 {first} to i16\n"
                f"{indent}{stem}b = zext i8 {second} to i16\n"
                f"{indent}{stem}w = select i1 {condition}, i16 {stem}a, i16 {stem}b{rest}\n"
                f"{indent}{result} = trunc i16 {stem}w to i8")

    return SELECT.sub(widened, text)


def main():
    with open(sys.argv[1]) as source:
        text = source.read()
    with open(sys.argv[2], "w") as target:
        target.write(repair(text))


if __name__ == "__main__":
    main()
