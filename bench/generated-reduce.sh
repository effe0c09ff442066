#!/usr/bin/env bash
# Reduces one of our generator's programs that the whole-program
# differential fails (at the compiler's step or the translator's) or the
# translator refuses, with C-Vise, into a sample kept in
# tests/programs/generator/samples/seed-SEED-LEVEL.cpp, which the tests
# then run at that level. A reduction stands only where the program still
# shows the same verdict and cause at that level and stays free of
# undefined behaviour: it builds warning-free with g++ and clang++, whose
# builds (clang++'s under AddressSanitizer and UndefinedBehaviorSanitizer)
# all print one checksum; and, where the program passed it to begin with,
# its MSP430 IR at -O0 with UndefinedBehaviorSanitizer's traps, made host
# code, runs where int has 16 bits without a trap and prints that checksum
# too. A plain test drifts into code whose meaning is undefined, which the
# machines answer differently for no fault of the route's.
# Usage: bench/generated-reduce.sh SEED LEVEL [build dir]   (LEVEL: Oz Os O1 O2)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/reduction.sh
source "$root/bench/reduction.sh" "$@"
samples=$root/tests/programs/generator/samples
checks=$root/tests/programs/generator/check
first_verdict --generated generated program.cpp

check="python3 $checks/check_programs.py --file program.cpp --main $checks/program_main.cpp"
check+=" --gxx g++ --clangxx clang++-14 --llc llc-14"
int16_check="$check int16"
(cd "$work" && $int16_check >/dev/null) || {
  echo "its MSP430 IR does not run on the host (structures, objects or varargs): no 16-bit check"
  int16_check=true
}
cat >"$work/interesting.sh" <<TEST
#!/usr/bin/env bash
set -u
# C-Vise stops the tests it no longer needs: their files stay in its own
# folder of the candidate, which it removes.
export TMPDIR=\$PWD
# The route first: most candidates lose the fault, and it is the quickest.
timeout 120 "$differential" --levels "$level" program.cpp 2>/dev/null |
  grep -qF -- "-$level: $verdict (" || exit 1
$check host >/dev/null 2>&1 || exit 1
$int16_check >/dev/null 2>&1 || exit 1
TEST
sample=$samples/seed-$seed-$level.cpp
reduce_to_sample program.cpp "$sample" \
  "// program-generator --seed $seed, reduced by C-Vise (bench/generated-reduce.sh);
// at -$level: $verdict"
clang-format -i "$sample"
