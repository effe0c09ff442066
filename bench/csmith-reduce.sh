#!/usr/bin/env bash
# Reduces a Csmith program that the whole-program differential fails or
# the translator refuses, with C-Vise, into a sample kept in
# tests/programs/csmith/samples/seed-SEED-LEVEL.c, which the tests then run
# at that level. A reduction stands only where the program still shows the
# same verdict and cause at that level, compiles for the MSP430 without the
# warnings that mark undefined behaviour or broken C, links for the host,
# and runs there for 10 s, or to its end, without a finding of
# AddressSanitizer, UndefinedBehaviorSanitizer or MemorySanitizer: C-Vise
# readily makes programs that read uninitialised memory or out of bounds,
# which the two machines answer differently for no fault of the
# translator's, and a refused sample is run both ways once the translator
# takes it.
# Usage: bench/csmith-reduce.sh SEED LEVEL [build dir]   (LEVEL: Oz Os O1 O2)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/reduction.sh
source "$root/bench/reduction.sh" "$@"
samples=$root/tests/programs/csmith/samples
first_verdict --seeds seed program.c

# The warnings that mark a reduction gone wrong: undefined behaviour, or C
# that compiles only by the compiler's leave. Csmith's own programs give
# none of them.
undefined_warnings="uninitialized|expected ';'|type specifier missing|incompatible pointer"
undefined_warnings+="|incompatible integer to pointer|incompatible pointer to integer"
undefined_warnings+="|without a cast|control reaches|control may reach|excess elements"
undefined_warnings+="|too few arguments|too many arguments|declaration does not declare"
undefined_warnings+="|implicit declaration|non-void function|address of stack|past the end"
undefined_warnings+="|before the beginning|comparison between pointer and integer"
undefined_warnings+="|ordered comparison|assumed to have one element"
includes="-I$root/tests/programs/csmith/include -I/usr/include/csmith"

# The host's build is unoptimised, so that a call of a function that is
# declared and never defined (a reduction's leftover) fails its link.
cat >"$work/interesting.sh" <<TEST
#!/usr/bin/env bash
set -u
# C-Vise stops the tests it no longer needs: their files stay in its own
# folder of the candidate, which it removes.
export TMPDIR=\$PWD
clang-14 --target=msp430 -ffreestanding -UMSP430 -DNOT_PRINT_CHECKSUM -fsyntax-only -Wall -Wextra \\
  $includes program.c >warnings.txt 2>&1 || exit 1
grep -qE "$undefined_warnings" warnings.txt && exit 1
for sanitizers in address,undefined memory; do
  clang-14 -O0 -fsanitize=\$sanitizers -fno-sanitize-recover=all -w -DNOT_PRINT_CHECKSUM \\
    $includes -o host program.c 2>/dev/null || exit 1
  timeout 10 ./host >/dev/null 2>&1
  status=\$?
  [ \$status -eq 0 ] || [ \$status -eq 124 ] || exit 1
done
timeout 120 "$differential" --levels "$level" program.c 2>/dev/null |
  grep -qF -- "-$level: $verdict (" || exit 1
TEST
reduce_to_sample program.c "$samples/seed-$seed-$level.c" \
  "/* csmith 2.3.0 --seed $seed, with the options of tests/programs/csmith/csmith_program.cpp,
   reduced by C-Vise (bench/csmith-reduce.sh); at -$level: $verdict */"
