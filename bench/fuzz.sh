#!/usr/bin/env bash
# Runs every fuzz target for longer than the test command does and prints the
# inputs each ran. Usage: bench/fuzz.sh [seconds per target, 600 unless given]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/scripts/fuzz" "${1:-600}"
