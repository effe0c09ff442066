#!/usr/bin/env python3
"""The optimised MSP430 module rewritten around faults of llc 14.

llc takes a byte value to have a clear high byte in its register wherever the
byte comes from an instruction (MSP430InstrInfo.td's def8), and then writes a
zero extension of it as nothing. Two kinds of node break that rule: a freeze,
which becomes a plain copy of a byte truncated from a word, and a select of
bytes, which becomes branches around copies. A byte made either way keeps the
word's high byte, and a division or comparison of the widened byte goes
wrong (the clock's digits at -O2). So:

- a freeze of a byte becomes a plain cast: it changes only an undefined
  value, and the program computes with none;
- a select of bytes becomes a select of their zero extensions, truncated;
- a shift of a byte by a variable count becomes a shift of its word,
  truncated (widen_byte_shifts says why);
- a word shifted left by a variable count, or selected, is frozen before
  its truncation to a byte, which llc would otherwise make such a byte
  shift or select again (freeze_truncated_words).

llc compares with a constant C by the next constant, x <= C as x < C + 1 and
x > C as x >= C + 1, and C + 1 wraps around where C is the largest value of
its type: x <= 0xFFFF becomes x < 0, never true. opt folds such comparisons
away, but unoptimised IR keeps them; each becomes the truth it always has
(settle_largest_comparisons).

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

def numbered(pattern, text, rewrite):
    """text with each match of pattern made rewrite(match, n), n counting
    from 1: what the rewrites add is named by n, and so never twice."""
    count = 0

    def next_rewrite(match):
        nonlocal count
        count += 1
        return rewrite(match, count)

    return pattern.sub(next_rewrite, text)


FREEZE = re.compile(r"= freeze i8 ([^ ,\n]+)")


def unfreeze_bytes(text):
    return FREEZE.sub(r"= bitcast i8 \1 to i8", text)


SELECT = re.compile(
    r"^(\s*)(%[-\w$.]+) = select i1 ([^,\n]+), i8 ([^,\n]+), i8 ([^,\n]+)(.*)$", re.M)


def widen_byte_selects(text):
    def widened(match, number):
        indent, result, condition, first, second, rest = match.groups()
        stem = "%%byte.select.%d." % number
        return (f"{indent}{stem}a = zext i8 {first} to i16\n"
                f"{indent}{stem}b = zext i8 {second} to i16\n"
                f"{indent}{stem}w = select i1 {condition}, i16 {stem}a, i16 {stem}b{rest}\n"
                f"{indent}{result} = trunc i16 {stem}w to i8")

    return numbered(SELECT, text, widened)


VA_ARG = re.compile(r"^(\s*)(%[-\w$.]+) = va_arg i8\*\* ([^,\n]+), ([^,\n]+?)(, !.*)?$", re.M)
VA_ARG_SIZES = {"i16": 2, "i32": 4, "i64": 8, "float": 4, "double": 8}


def argument_size(type_name):
    if type_name.endswith("*"):
        return 2
    if type_name in VA_ARG_SIZES:
        return VA_ARG_SIZES[type_name]
    raise SystemExit(f"msp430_llc_repair.py: no lowering of va_arg for {type_name}")


def lower_va_args(text):
    def lowered(match, number):
        indent, result, list_pointer, type_name, _ = match.groups()
        stem = "%%va.arg.%d." % number
        return (f"{indent}{stem}at = load i8*, i8** {list_pointer}, align 2\n"
                f"{indent}{stem}next = getelementptr inbounds i8, i8* {stem}at, i16 "
                f"{argument_size(type_name)}\n"
                f"{indent}store i8* {stem}next, i8** {list_pointer}, align 2\n"
                f"{indent}{stem}typed = bitcast i8* {stem}at to {type_name}*\n"
                f"{indent}{result} = load {type_name}, {type_name}* {stem}typed, align 2")

    return numbered(VA_ARG, text, lowered)


SHIFT = re.compile(
    r"^(\s*)(%[-\w$.]+) = (shl|lshr|ashr)(?: nuw| nsw| exact)* i8 ([^,\n]+), (%[-\w$.]+)(.*)$",
    re.M)


def widen_byte_shifts(text):
    """A byte shifted by a count known only at run time becomes the shift of
    its extension to a word (the sign's for ashr, zeros otherwise), truncated.

    llc writes such a shift as a loop that a count of 0 skips, leaving the
    byte's own register as the result; a byte truncated from a word keeps the
    word's high byte there, and a zero extension of the shifted byte is then
    written as nothing (def8). A word shift writes the whole register, and
    the truncation's zero extension is a mov.b. The byte's nuw, nsw and
    exact flags are dropped: they are not the word's to have.
    """
    def widened(match, number):
        indent, result, operation, value, amount, rest = match.groups()
        stem = "%%byte.shift.%d." % number
        extension = "sext" if operation == "ashr" else "zext"
        return (f"{indent}{stem}a = {extension} i8 {value} to i16\n"
                f"{indent}{stem}n = zext i8 {amount} to i16\n"
                f"{indent}{stem}w = {operation} i16 {stem}a, {stem}n{rest}\n"
                f"{indent}{result} = trunc i16 {stem}w to i8")

    return numbered(SHIFT, text, widened)


WIDE_SHL = re.compile(r"^\s*(%[-\w$.]+) = shl(?: nuw| nsw)* i(?:16|32|64) [^,\n]+, %", re.M)
WIDE_SELECT = re.compile(r"^\s*(%[-\w$.]+) = select i1 [^,\n]+, i(?:16|32|64) ", re.M)
BYTE_TRUNC = re.compile(r"^(\s*)(%[-\w$.]+) = trunc (i16|i32|i64) (%[-\w$.]+) to i8(.*)$", re.M)


def freeze_truncated_words(text):
    """A word shifted left by a count known only at run time, or a selected
    word, is frozen before its truncation to a byte.

    Otherwise llc's combiner makes the truncated shift a shift of the
    truncated word wherever it knows the count to be below 8 (a count masked
    with 7), and that byte shift keeps the word's high byte for a count of
    0 (widen_byte_shifts says how); and the truncated select a select of the
    truncated words, which keeps a word's high byte as a select of bytes
    does. A division or a zero extension of the byte then reads it. The
    combiner keeps a freeze of anything but a constant, and llc writes it as
    nothing.
    """
    count = 0

    def frozen(match, words):
        nonlocal count
        indent, result, width, source, rest = match.groups()
        if source not in words:
            return match.group(0)
        count += 1
        name = "%%word.frozen.%d" % count
        return (f"{indent}{name} = freeze {width} {source}\n"
                f"{indent}{result} = trunc {width} {name} to i8{rest}")

    def in_function(function):
        words = set(WIDE_SHL.findall(function)) | set(WIDE_SELECT.findall(function))
        return BYTE_TRUNC.sub(lambda match: frozen(match, words), function)

    return "".join(map(in_function, re.split(r"(?m)^(?=define )", text)))


# The comparisons whose constant is the largest of its type, constant last
# or first, and whether they always hold: (predicate, constant first).
LARGEST = {"i8": {"u": "-1", "s": "127"}, "i16": {"u": "-1", "s": "32767"}}
ALWAYS = {("ule", False): True, ("ugt", False): False, ("uge", True): True, ("ult", True): False,
          ("sle", False): True, ("sgt", False): False, ("sge", True): True, ("slt", True): False}
COMPARISON = re.compile(
    r"^(\s*%[-\w$.]+ = )icmp (u[lg][te]|s[lg][te]) (i8|i16) ([^,\n]+), ([^,\n]+?)$", re.M)


def settle_largest_comparisons(text):
    """A comparison with the largest value of its type becomes one of a value
    with itself that means the same: always true, or always false."""

    def settled(match):
        start, predicate, type_name, first, second = match.groups()
        largest = LARGEST[type_name][predicate[0]]
        for constant_first, value, constant in ((False, first, second), (True, second, first)):
            always = ALWAYS.get((predicate, constant_first))
            if always is not None and constant == largest:
                return f"{start}icmp {'eq' if always else 'ne'} {type_name} {value}, {value}"
        return match.group(0)

    return COMPARISON.sub(settled, text)


# In this order, the freeze keeps the widened selects and left shifts words
# too.
REPAIRS = [unfreeze_bytes, widen_byte_selects, lower_va_args, widen_byte_shifts,
           freeze_truncated_words, settle_largest_comparisons]


def main():
    with open(sys.argv[1]) as source:
        text = source.read()
    for repair in REPAIRS:
        text = repair(text)
    with open(sys.argv[2], "w") as target:
        target.write(text)


if __name__ == "__main__":
    main()
