#!/usr/bin/env python3
"""Self-checks of the program generator over a set of seeds.

host:   each program is the same text when generated twice; it compiles with
        g++ at -O0 and -O2 and with clang++ under UndefinedBehaviorSanitizer
        and AddressSanitizer (every finding fatal) at -O0 and -O2, all with
        -Wall -Wextra -Werror; each build runs and all four print the same
        checksum.
int16:  each program, without the kinds whose MSP430 IR depends on the
        MSP430's layout and calling convention (structures and objects,
        whose copies and initialisers have its sizes, and ...), is compiled
        by clang for the MSP430, where int has 16 bits, at -O0 with
        UndefinedBehaviorSanitizer's checks as traps; its IR, made host code
        by llc, runs on the host and must trap nowhere and print the
        checksum that g++ gives for the program.
With --file, host and int16 check that one program instead (a reduction of
a generated one, say), int16 on the program as it is.
usage:  the generator refuses, with exit code 64 and no program, a seed
        that is not a number of 64 bits (which would otherwise wrap around
        or saturate to another seed) and a kind it does not know.
msp430: each program compiles for the MSP430 (-Oz, freestanding, without
        exceptions, RTTI and thread-safe statics) to LLVM IR without a
        warning; the IR runs no static constructor and needs no symbol but
        LLVM's intrinsics; llc makes an object well under 32 KiB; and the
        kinds of code the generator names are read back from the IR itself
        (an indirectbr, a vtable and an indirect call, llvm.va_start, ...).
        Every kind must appear in the set, and a program asked for one kind
        of its own holds that one and no other.

Usage: check_programs.py host|int16|msp430|usage --generator G --seeds 1-50 [--main program_main.cpp]
           [--gxx G++] [--clangxx CLANG++] [--llc LLC] [--size LLVM-SIZE] [--jobs N]
       check_programs.py host|int16 --file PROGRAM.cpp --main program_main.cpp [tools as above]
Exit code 0: passed, 1: failed.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

WARNINGS = ["-std=c++17", "-Wall", "-Wextra", "-Werror"]
SANITIZED = ["-fsanitize=undefined,address", "-fno-sanitize-recover=all"]
MSP430 = ["--target=msp430", "-std=c++17", "-ffreestanding", "-fno-exceptions", "-fno-rtti",
          "-fno-threadsafe-statics", "-S", "-emit-llvm"]
TRAPS = ["-fsanitize=undefined", "-fsanitize-trap=undefined"]
MOST_BYTES = 16 * 1024
RUN_SECONDS = 20

# The kinds whose code is the generator's own items: a program asked for one
# of them alone must hold it and none of the others.
OWN_KINDS = ["function-table", "virtual", "computed-goto", "varargs", "escaping", "recursion"]
# The kinds whose MSP430 IR holds the MSP430's sizes and calling convention.
LAYOUT_KINDS = ["structs", "virtual", "varargs"]

OPERATIONS = "add|sub|mul|and|or|xor|shl|lshr|ashr|udiv|sdiv|urem|srem"
# fold() multiplies and xors 32-bit words in every program.
LONG_OPERATIONS = "add|sub|and|or|shl|lshr|ashr|udiv|sdiv|urem|srem"
INDIRECT_CALL = re.compile(r"\bcall\b[^@\n]*?%[\w.]+\(")


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def operation_on(bits, operations=OPERATIONS):
    return re.compile(r"= (?:%s)(?: nuw| nsw| exact)* i%d |icmp \w+ i%d " %
                      (operations, bits, bits))


def functions_of(ir):
    """(name, body) of each function the IR defines."""
    return [(match.group(1), match.group(2))
            for match in re.finditer(r"^define [^@\n]*@([\w.$]+)\((.*?)^}", ir, re.M | re.S)]


def has_back_edge(body):
    seen = set()
    for line in body.splitlines():
        label = re.match(r"^([\w.]+):", line)
        if label:
            seen.add(label.group(1))
        if any(target in seen for target in re.findall(r"label %([\w.]+)", line)):
            return True
    return False


def argument_count(text, start):
    """The arguments of the call whose '(' is at text[start]."""
    depth, count, empty = 0, 1, True
    for char in text[start:]:
        if char in "([{<":
            depth += 1
        elif char in ")]}>":
            depth -= 1
            if depth == 0:
                return 0 if empty else count
        elif char == "," and depth == 1:
            count += 1
        elif not char.isspace():
            empty = False
    return count


def kinds_in(ir):
    """The kinds of code that the MSP430 IR of a program holds."""
    functions = functions_of(ir)
    indirect = INDIRECT_CALL.search(ir) is not None
    found = {
        "byte": operation_on(8).search(ir),
        "word": operation_on(16).search(ir),
        "long": operation_on(32, LONG_OPERATIONS).search(ir),
        "select": re.search(r"= (?:select i1|zext i1) ", ir),
        "calls": any(argument_count(ir, call.end() - 1) >= 5
                     for call in re.finditer(r"\bcall\b[^@\n]*@[\w.$]+\(", ir)),
        "loops": any(has_back_edge(body) for name, body in functions if name != "program_checksum"),
        "arrays": re.search(r"getelementptr inbounds \[\d+ x i\d+\], \[\d+ x i\d+\]\* [^,]+, "
                            r"i16 0, i16 %", ir),
        "structs": re.search(r"^%struct\.\w+ = type", ir, re.M),
        "switch": re.search(r"^\s+switch i\d+ ", ir, re.M),
        "function-table": indirect and re.search(r"^@\w*table\d+ = .*\[\d+ x [^\]]*\)\*\]", ir,
                                                 re.M),
        "virtual": indirect and re.search(r"^@_ZTV\w+ = ", ir, re.M),
        "computed-goto": re.search(r"^\s+indirectbr ", ir, re.M),
        "varargs": "@llvm.va_start" in ir,
        # Every program marks its entry used; an escaping function is another.
        "escaping": re.search(r"^@llvm\.(?:compiler\.)?used = .*@(?!program_checksum\b)\w+|"
                              r"^@\w*hook\d+ = .* @\w+", ir, re.M),
        "recursion": any(re.search(r"\bcall\b[^@\n]*@" + re.escape(name) + r"\(", body)
                         for name, body in functions),
    }
    return {kind for kind, present in found.items() if present}


class Checks:
    def __init__(self, options, folder):
        self.options = options
        self.folder = folder

    def path(self, name):
        return os.path.join(self.folder, name)

    def generate(self, seed, kinds=None):
        command = [self.options.generator, "--seed", str(seed)]
        if kinds is not None:
            command += ["--kinds", ",".join(kinds)]
        result = run(command)
        if result.returncode != 0:
            raise RuntimeError("the generator failed: " + result.stderr.strip())
        return result.stdout

    def write(self, name, text):
        with open(self.path(name), "w") as out:
            out.write(text)
        return self.path(name)

    def checksum(self, program, what):
        """The checksum that `program` prints, or the failure."""
        try:
            ran = run([program], timeout=RUN_SECONDS)
        except subprocess.TimeoutExpired:
            return None, "%s: the run does not end within %d s" % (what, RUN_SECONDS)
        if ran.returncode != 0:
            return None, "%s: the run fails (exit code %d):\n%s" % (what, ran.returncode, ran.stderr)
        return ran.stdout.strip(), None

    def host(self, seed):
        text = self.generate(seed)
        if self.generate(seed) != text:
            return ["the program differs when generated again"]
        return self.host_builds("host%d" % seed, text)

    def host_builds(self, stem, text):
        source = self.write(stem + ".cpp", text)
        builds = {
            "g++ -O0": [self.options.gxx, "-O0"],
            "g++ -O2": [self.options.gxx, "-O2"],
            "clang++ -O0 sanitized": [self.options.clangxx, "-O0"] + SANITIZED,
            "clang++ -O2 sanitized": [self.options.clangxx, "-O2"] + SANITIZED,
        }
        checksums, failures = {}, []
        for index, (name, build) in enumerate(builds.items()):
            program = self.path("%s-%d" % (stem, index))
            compiled = run(build + WARNINGS + [source, self.options.main, "-o", program])
            if compiled.returncode != 0:
                failures.append("%s does not compile it:\n%s" % (name, compiled.stderr))
                continue
            value, failure = self.checksum(program, name)
            if failure:
                failures.append(failure)
            else:
                checksums[name] = value
        if len(set(checksums.values())) > 1:
            failures.append("the checksums differ: " +
                            ", ".join("%s %s" % item for item in checksums.items()))
        return failures

    def int16(self, seed):
        chosen = re.search(r"--kinds (\S*)", self.generate(seed)).group(1).split(",")
        return self.int16_builds("int16-%d" % seed, self.generate(
            seed, [kind for kind in chosen if kind and kind not in LAYOUT_KINDS]))

    def int16_builds(self, stem, text):
        source = self.write(stem + ".cpp", text)
        host = self.path(stem + "-host")
        compiled = run([self.options.gxx, "-O0"] + WARNINGS + [source, self.options.main, "-o",
                                                               host])
        if compiled.returncode != 0:
            return ["g++ does not compile it:\n" + compiled.stderr]
        expected, failure = self.checksum(host, "g++ -O0")
        if failure:
            return [failure]
        ir_file = source + ".ll"
        compiled = run([self.options.clangxx] + MSP430 + ["-O0"] + TRAPS + [source, "-o", ir_file])
        if compiled.returncode != 0:
            return ["clang++ for the MSP430 does not compile it:\n" + compiled.stderr]
        with open(ir_file) as ir:
            host_ir = re.sub(r"^target (?:datalayout|triple) = .*$", "", ir.read(), flags=re.M)
        self.write(stem + ".host.ll", host_ir)
        obj = self.path(stem + ".o")
        built = run([self.options.llc, "-relocation-model=pic", "-filetype=obj", "-o", obj,
                     self.path(stem + ".host.ll")])
        if built.returncode != 0:
            return ["llc does not make host code of its MSP430 IR:\n" + built.stderr]
        program = self.path(stem + "-16")
        linked = run([self.options.gxx, obj, self.options.main, "-o", program])
        if linked.returncode != 0:
            return ["its MSP430 IR does not link on the host:\n" + linked.stderr]
        value, failure = self.checksum(program, "where int has 16 bits")
        if failure:
            return [failure + " (a trap is undefined behaviour)"]
        if value != expected:
            return ["where int has 16 bits the checksum is %s, on the host %s" % (value, expected)]
        return []

    def msp430_ir(self, name, text):
        """The program's MSP430 IR at -Oz, and its failures."""
        source = self.write(name, text)
        ir_file = source + ".ll"
        compiled = run([self.options.clangxx] + MSP430 + ["-Oz", "-Wall", "-Wextra", "-Werror",
                                                          source, "-o", ir_file])
        if compiled.returncode != 0:
            return "", ["clang++ for the MSP430 does not compile it:\n" + compiled.stderr]
        with open(ir_file) as ir_text:
            ir = ir_text.read()
        failures = []
        if "@llvm.global_ctors" in ir:
            failures.append("it runs static constructors")
        outside = [name for name in re.findall(r"^declare [^@\n]*@([\w.$]+)\(", ir, re.M)
                   if not name.startswith("llvm.")]
        if outside:
            failures.append("it needs symbols from outside: " + ", ".join(outside))
        obj = source + ".o"
        built = run([self.options.llc, "-filetype=obj", "-o", obj, ir_file])
        if built.returncode != 0:
            return ir, failures + ["llc does not compile its IR:\n" + built.stderr]
        sections = run([self.options.size, "-A", obj]).stdout
        size = sum(int(bytes_) for bytes_ in re.findall(r"^\.(?:text|data|rodata|bss)\S*\s+(\d+)",
                                                        sections, re.M))
        if size > MOST_BYTES:
            failures.append("its code and data take %d bytes, more than %d" % (size, MOST_BYTES))
        return ir, failures

    def msp430(self, seed):
        ir, failures = self.msp430_ir("msp430-%d.cpp" % seed, self.generate(seed))
        return failures, kinds_in(ir)

    def own_kind(self, kind):
        ir, failures = self.msp430_ir("only-%s.cpp" % kind, self.generate(1, [kind]))
        found = kinds_in(ir) & set(OWN_KINDS)
        if found != {kind}:
            failures.append("it holds %s" % (", ".join(sorted(found)) or "none of its own kinds"))
        return failures


# Arguments the generator must refuse, and what it must say.
REFUSED_ARGUMENTS = [
    (["--seed", "-1"], "not a number from 0 to 18446744073709551615"),
    (["--seed", "18446744073709551616"], "not a number from 0 to 18446744073709551615"),
    (["--seed", "12abc"], "not a number from 0 to 18446744073709551615"),
    (["--seed", "1", "--kinds", "byte,bytes"], "a kind that is not one of these"),
    (["--kinds", "byte"], "--seed is required"),
]


def check_usage(options):
    failures = []
    for arguments, message in REFUSED_ARGUMENTS:
        result = run([options.generator] + arguments)
        if result.returncode != 64 or result.stdout or message not in result.stderr:
            failures.append("%s: exit code %d, %d bytes out, says %r" % (
                " ".join(arguments), result.returncode, len(result.stdout), result.stderr.strip()))
    return failures


def seed_range(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("check", choices=["host", "int16", "msp430", "usage"])
    parser.add_argument("--generator")
    parser.add_argument("--file", help="one program to check (host, int16)")
    parser.add_argument("--seeds", type=seed_range, default=range(0), help="FIRST-LAST")
    parser.add_argument("--main", help="the host's entry (host, int16)")
    parser.add_argument("--gxx", default="g++")
    parser.add_argument("--clangxx", default="clang++")
    parser.add_argument("--llc", default="llc")
    parser.add_argument("--size", default="llvm-size")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    options = parser.parse_args()
    if options.file:
        if options.check not in ("host", "int16"):
            parser.error("--file goes with host or int16")
        with open(options.file) as program, tempfile.TemporaryDirectory() as folder:
            builds = getattr(Checks(options, folder), options.check + "_builds")
            failures = builds("program", program.read())
        for failure in failures:
            print("%s: %s" % (options.file, failure))
        return 1 if failures else 0
    if not options.generator:
        parser.error("--generator is required")
    if options.check == "usage":
        failures = check_usage(options)
        print("\n".join(failures) or "usage: every refusal as it should be")
        return 1 if failures else 0

    failed = 0
    found_in = {}
    with tempfile.TemporaryDirectory() as folder, \
            concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        checks = Checks(options, folder)
        for seed, result in zip(options.seeds, pool.map(getattr(checks, options.check),
                                                        options.seeds)):
            failures = result
            if options.check == "msp430":
                failures, kinds = result
                for kind in kinds:
                    found_in.setdefault(kind, []).append(seed)
            for failure in failures:
                print("seed %d: %s" % (seed, failure))
            failed += bool(failures)
        if options.check == "msp430":
            for kind, failures in zip(OWN_KINDS, pool.map(checks.own_kind, OWN_KINDS)):
                for failure in failures:
                    print("--kinds %s: %s" % (kind, failure))
                failed += bool(failures)
            listed = run([options.generator, "--list-kinds"]).stdout.splitlines()
            for kind in [line.split("\t")[0] for line in listed]:
                print("%-15s in %2d of %d programs" % (kind, len(found_in.get(kind, [])),
                                                       len(options.seeds)))
                if kind not in found_in:
                    print("kind %s: in none of the programs" % kind)
                    failed += 1
    print("%s: %s" % (options.check, "%d failed" % failed if failed else
                      "all %d programs passed" % len(options.seeds)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
