#!/usr/bin/env bash
# Prints the size of QUORVANE.COM against its 8,192-byte budget and the
# largest functions and data in the linked program.
# Usage: bench/size.sh [DOS build dir] [how many symbols]
#   The DOS build dir is build/dos (the native build's) unless given, for
#   example build-dos (cmake --preset dos).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/dos}
count=${2:-25}
budget=8192
com=$dir/QUORVANE.COM
elf=$dir/QUORVANE.elf
for file in "$com" "$elf"; do
  [ -f "$file" ] || { echo "no $file: build first (./scripts/build or cmake --build --preset dos)" >&2; exit 1; }
done

bytes=$(stat -c %s "$com")
if [ "$bytes" -le "$budget" ]; then
  echo "QUORVANE.COM: $bytes bytes, within the budget of $budget ($((budget - bytes)) to spare)"
else
  echo "QUORVANE.COM: $bytes bytes, over the budget of $budget by $((bytes - budget))"
fi
echo
size -A "$elf" | awk '$1 ~ /^\./ { printf "  %-8s %6d bytes\n", $1, $2 }'
echo
echo "largest $count symbols (bytes, kind, name):"
nm --radix=d --size-sort --reverse-sort -S -C "$elf" |
  awk -v count="$count" 'NR <= count {
    name = $4; for (i = 5; i <= NF; ++i) name = name " " $i
    printf "  %6d  %s  %s\n", $2, $3, name
  }'
