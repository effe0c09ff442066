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
seed=$1
level=$2
build=$(cd "${3:-$root/build}" && pwd)
differential=$build/tests/programs/program_differential
[ -x "$differential" ] || { echo "no $differential: build first (./scripts/build)" >&2; exit 1; }
samples=$root/tests/programs/csmith/samples
work=$(mktemp -d "${TMPDIR:-/tmp}/csmith-reduce.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$differential" --seeds "$seed-$seed" --levels "$level" --keep "$work" >"$work/first.txt" || true
verdict=$(sed -n "s/^seed $seed -$level: \([a-z]*: [^(]*\) (.*/\1/p" "$work/first.txt" | sed 's/ *$//')
case "$verdict" in
  failed:* | refused:*) ;;
  *) echo "seed $seed at -$level neither fails nor is refused:" >&2; cat "$work/first.txt" >&2; exit 1 ;;
esac
echo "seed $seed at -$level: $verdict; reducing"
cp "$work/seed-$seed-$level.c" "$work/program.c"

# The warnings that mark a reduction gone wrong: undefined behaviour, or C
# that compiles only by the compiler's leave. Csmith's own programs give
# none of them.
undefined_warnings="uninitialized|expected ';'|type specifier missing|incompatible pointer"
undefined_warnings+="|incompatible integer to pointer|incompatible pointer to integer"
undefined_warnings+="|without a cast|control reaches|control may reach|excess elements"
undefined_warnings+="|too few arguments|too many arguments|declaration does not declare"
undefined_warnings+="|implicit declaration|non-void function|address of stack|past the end"
undefined_warnings+="|before the beginning|comparison between pointer and integer"
undefined_warnings+="|ordered comparison"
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
chmod +x "$work/interesting.sh"
(cd "$work" && ./interesting.sh) || {
  echo "the program is not interesting to begin with (a warning, or undefined behaviour on the host)" >&2
  exit 1
}
(cd "$work" && nice cvise --tidy --n "$(nproc)" "$work/interesting.sh" program.c >"$work/cvise.log" 2>&1)
mkdir -p "$samples"
sample=$samples/seed-$seed-$level.c
{
  echo "/* csmith 2.3.0 --seed $seed, with the options of tests/programs/csmith/csmith_program.cpp,"
  echo "   reduced by C-Vise (bench/csmith-reduce.sh); at -$level: $verdict */"
  cat "$work/program.c"
} >"$sample"
echo "kept $sample ($(wc -l <"$sample") lines)"
