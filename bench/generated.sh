#!/usr/bin/env bash
# Runs our own random C++ programs (tests/programs/generator) through the
# route both ways, as bench/csmith.sh does Csmith's: each MSP430 module on
# mspdebug's simulator and, translated, on the emulated 8086. Then the
# compiler's step: each program built for this host, whose checksum must be
# the simulator's. Prints the programs that did not pass either, and the
# counts per level.
# Usage: bench/generated.sh [-j JOBS] [--levels Oz,Os,O1,O2] [--seed-base N] [--count N]
#                           [--keep DIR] [build dir]
#   Defaults: every core, -Oz, seeds 1 to 100, the build in build/. --keep
#   copies each failed or refused program and its module.s into DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/program_options.sh
source "$root/bench/program_options.sh"
generator=$build/tests/programs/generator/program-generator
[ -x "$generator" ] || { echo "no $generator: build first (./scripts/build)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-generated.XXXXXX")
trap 'rm -rf "$work"' EXIT

last=$((base + count - 1))
# The route's optimiser keeps only what is marked used, and the runners
# call the entry.
for seed in $(seq "$base" "$last"); do
  "$generator" --seed "$seed" |
    sed 's/^extern "C" uint32_t program_checksum(void)/extern "C" [[gnu::used]] uint32_t program_checksum(void)/' \
      >"$work/seed-$seed.cpp"
done
cat >"$work/host_main.cpp" <<'MAIN'
#include <cstdint>
#include <cstdio>
extern "C" uint32_t program_checksum(void);
int main() { std::printf("%08X\n", static_cast<unsigned>(program_checksum())); }
MAIN
c++ -c -O1 -o "$work/host_main.o" "$work/host_main.cpp"
seq "$base" "$last" | xargs -P "$jobs" -I{} sh -c \
  'c++ -std=c++17 -O1 -w -o "$1/seed-$2" "$1/seed-$2.cpp" "$1/host_main.o" && "$1/seed-$2" >"$1/seed-$2.host"' \
  _ "$work" {}

echo "our programs, seeds $base to $last at -${levels//,/, -}, $jobs jobs"
"$differential" --all --levels "$levels" -j "$jobs" "${keep[@]}" "$work"/seed-*.cpp >"$work/runs.txt" || true
grep -v ': passed' "$work/runs.txt" | sed "s|$work/||"
# The compiler's step: the simulator's checksum (the MSP430's, where the
# two runs differ) against the host's.
differ=0
while read -r file level verdict rest; do
  [ "$verdict" = "passed" ] || [ "$verdict" = "failed:" ] || continue
  msp430=$(grep -o -E '(checksum|MSP430) [0-9A-F]{8}' <<<"$rest" | head -1 | cut -d' ' -f2)
  host=$(cat "${file%.cpp}.host" 2>/dev/null || echo none)
  if [ "$msp430" != "$host" ]; then
    differ=$((differ + 1))
    echo "$(basename "$file") $level the host gives $host, the MSP430 $msp430"
  fi
done < <(grep -E ': (passed|failed)' "$work/runs.txt" | sed 's/:  *\(passed\|failed:\)/ \1/')
echo "host against the MSP430: $differ of $count programs differ at each level run"
