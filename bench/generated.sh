#!/usr/bin/env bash
# Runs our own random C++ programs (tests/programs/generator) through the
# route both ways, as bench/csmith.sh does Csmith's: each MSP430 module on
# mspdebug's simulator and, translated, on the emulated 8086, and each
# program built for this host, whose checksum must be the simulator's.
# Prints the programs that did not pass, and the counts per level.
# Usage: bench/generated.sh [-j JOBS] [--levels Oz,Os,O1,O2] [--seed-base N] [--count N]
#                           [--keep DIR] [build dir]
#   Defaults: every core, -Oz, seeds 1 to 100, the build in build/. --keep
#   copies each failed or refused program and its module.s into DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/program_options.sh
source "$root/bench/program_options.sh"
last=$((base + count - 1))
echo "our programs, seeds $base to $last at -${levels//,/, -}, $jobs jobs"
exec "$differential" --generated "$base-$last" --levels "$levels" -j "$jobs" "${keep[@]}"
