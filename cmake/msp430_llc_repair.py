#!/usr/bin/env python3
"""The optimised MSP430 module rewritten around three faults of llc 14.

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

llc's own expansion of va_arg reads the list's next argument through the
word the list points at rather than through the list (two 32-bit reads in
a row take the first variadic word as the pointer). So each va_arg becomes
what it means, in plain loads and a store: the argument at the list's
pointer, and the pointer moved past it. MSP430 arguments lie on even
addresses in slots of their own size, and clang passes larger aggregates
by pointer, so no rounding is due.

Usage: msp430_llc_repair.py INPUT.ll OUTPUT.ll
"""
import re
import sys

VA_ARG = re.compile(r"^(\s*)(%[-\w$.]+) = va_arg i8\*\* ([^,\n]+), ([^,\n]+?)(, !.*)?$", re.M)
VA_ARG_SIZES = {"i16": 2, "i32": 4, "i64": 8, "float": 4, "double": 8}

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

    text = SELECT.sub(widened, text)
    arguments = 0

    def lowered(match):
        nonlocal arguments
        arguments += 1
        return lowered_va_arg(match, arguments)

    return VA_ARG.sub(lowered, text)


def argument_size(type_name):
    if type_name.endswith("*"):
        return 2
    if type_name in VA_ARG_SIZES:
        return VA_ARG_SIZES[type_name]
    raise SystemExit(f"msp430_llc_repair.py: no lowering of va_arg for {type_name}")


def lowered_va_arg(match, number):
    indent, result, list_pointer, type_name, _ = match.groups()
    stem = "%%va.arg.%d." % number
    return (f"{indent}{stem}at = load i8*, i8** {list_pointer}, align 2\n"
            f"{indent}{stem}next = getelementptr inbounds i8, i8* {stem}at, i16 "
            f"{argument_size(type_name)}\n"
            f"{indent}store i8* {stem}next, i8** {list_pointer}, align 2\n"
            f"{indent}{stem}typed = bitcast i8* {stem}at to {type_name}*\n"
            f"{indent}{result} = load {type_name}, {type_name}* {stem}typed, align 2")


def main():
    with open(sys.argv[1]) as source:
        text = source.read()
    with open(sys.argv[2], "w") as target:
        target.write(repair(text))


if __name__ == "__main__":
    main()
