#!/usr/bin/env bash
# Runs Csmith's random programs through the route's whole-program
# differential (tests/programs): each MSP430 module on mspdebug's simulator
# and, translated, on the emulated 8086, whose checksums must agree. Prints
# each program that did not pass, then per level the programs passed,
# failed, refused and skipped, the refusals and skips by cause, and the time.
# Usage: bench/csmith.sh [-j JOBS] [--levels Oz,Os,O1,O2] [--seed-base N] [--count N]
#                        [--keep DIR] [build dir]
#   Defaults: every core, -Oz, seeds 1 to 100, the build in build/. --keep
#   copies each failed or refused program and its module.s into DIR, for
#   bench/csmith-reduce.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/program_options.sh
source "$root/bench/program_options.sh"
echo "Csmith seeds $base to $((base + count - 1)) at -${levels//,/, -}, $jobs jobs"
exec "$differential" --seed-base "$base" --count "$count" --levels "$levels" -j "$jobs" "${keep[@]}"
