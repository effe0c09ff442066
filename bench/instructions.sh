#!/usr/bin/env bash
# Prints the instructions that QUORVANE.COM executes on pcsim's emulated 8086
# for the main runs, on the screen and with output redirected to a file, with
# the closing prompt's pause counted apart, the cycles and milliseconds that a
# 4.77 MHz 8088 would take for them (pcsim's estimate), the DOS write requests
# (function 40h) each run makes, and the run without argument on an 80x25
# screen against its target of 20,000 instructions.
# Usage: bench/instructions.sh [build dir] [--profile [how many functions]]
#   The build dir is build unless given. --profile also lists the functions
#   that the run without argument spends its cycles in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
profile=no
count=20
while [ $# -gt 0 ]; do
  case $1 in
    --profile)
      profile=yes
      if [[ ${2:-} =~ ^[0-9]+$ ]]; then
        count=$2
        shift
      fi
      ;;
    *) build=$1 ;;
  esac
  shift
done
target=20000
pcsim=$build/tools/pcsim/pcsim
com=$build/dos/QUORVANE.COM
map=$build/dos/QUORVANE.map
for file in "$pcsim" "$com"; do
  [ -f "$file" ] || { echo "no $file: build first (./scripts/build)" >&2; exit 1; }
done

# The scenario table's base machine: the chip at 14 April, 12:34:56; DOS at
# 01-01-1980; VGA, 80x25; on an 8086, the CPU the program is built for.
machine=(--engine emulated --cpu 8086 --com "$com" --chip-date 04-14 --chip-time 12:34:56)

# "executed pause cycles pause_cycles writes", then "untimed", of one run,
# from pcsim's end state.
counts() {
  local report writes
  report=$("$pcsim" "${machine[@]}" "$@")
  writes=$(sed -n 's/^DOS writes: \([0-9]*\) .*/\1/p' <<<"$report")
  sed -n "s/^instructions: \([0-9]*\) (\([0-9]*\) of them .*; 8088 at 4.77 MHz: about \([0-9]*\) cycles (\([0-9]*\) of them .*/\1 \2 \3 \4 $writes/p" <<<"$report"
  sed -n 's/^instructions: .*; \([0-9]*\) instructions have no timing.*/\1/p' <<<"$report"
}

# Milliseconds at the PC's 4.77 MHz (14.31818 MHz / 3), as pcsim reckons them.
milliseconds() {
  awk -v cycles="$1" 'BEGIN { printf "%.1f", cycles * 3000 / 14318180 }'
}

untimed=0
row() {
  local name=$1 executed pause cycles pause_cycles writes none
  shift
  { read -r executed pause cycles pause_cycles writes; read -r none || none=0; } <<<"$(counts "$@")"
  untimed=$((untimed + none))
  printf "%-41s %13d %8d %10d %12d %9s %10d\n" "$name" $((executed - pause)) "$pause" "$executed" \
    $((cycles - pause_cycles)) "$(milliseconds $((cycles - pause_cycles)))" "$writes"
  last=$((executed - pause))
  last_cycles=$((cycles - pause_cycles))
}

# Each run on the screen, then with standard output redirected to a file.
runs() {
  local name=$1
  shift
  row "$name" "$@"
  screen=$last
  screen_cycles=$last_cycles
  row "$name, to a file" --stdout file "$@"
}

printf "%-41s %13s %8s %10s %12s %9s %10s\n" "run" "instructions" "pause" "with pause" \
  "8088 cycles" "ms" "DOS writes"
runs "no argument"
plain=$screen
plain_cycles=$screen_cycles
runs "R 2024" -- R 2024
runs "S" -- S
runs "R, a date DOS refuses (02-30)" --chip-date 02-30 --keys-later x -- R
echo
if [ "$plain" -le "$target" ]; then
  echo "no argument: $plain instructions, within the target of $target ($((target - plain)) to spare)"
else
  echo "no argument: $plain instructions, over the target of $target by $((plain - target))"
fi
echo "no argument: about $plain_cycles cycles, $(milliseconds "$plain_cycles") ms on a 4.77 MHz 8088"
echo
echo "The cycles and ms (the pause apart, as the instructions) are an estimate from"
echo "Intel's 8086/8088 instruction timings (tools/pcsim/cycles_8088.cpp): base clocks"
echo "per form, effective-address clocks, 4 more per word on the 8088's 8-bit bus,"
echo "taken jumps, REP rounds, MUL/DIV at the mid value of their range. It has no"
echo "prefetch queue, no DRAM refresh and no wait states, and counts none of DOS's or"
echo "the BIOS's own instructions: a real 8088 takes longer. Each DOS write request"
echo "costs DOS's own work on top, which none of the figures holds: the DOS writes"
echo "column counts them (function 40h; the screen route makes none)."
if [ "$untimed" -ne 0 ]; then
  echo "warning: $untimed instructions have no timing and are left out of the cycles"
fi

[ "$profile" = yes ] || exit 0
[ -f "$map" ] || { echo "no $map for the profile" >&2; exit 1; }
counts_file=$(mktemp)
trap 'rm -f "$counts_file"' EXIT
"$pcsim" "${machine[@]}" --profile "$counts_file" >/dev/null
echo
echo "no argument, by function (8088 cycles, ms, share of the cycles, instructions, function):"
# The code's labels from the map and the counts, both by offset in hex,
# merged in order, each label in the map's order at a shared offset: a count
# goes to the function of the label before it. NASM's local labels
# (name.part) and the compiler's (L@...) are parts of their function.
{
  awk '/^---- Section / { code = $3 == ".text"; next }
       /^---- / || /^-- / { code = 0; next }
       code && NF == 3 && $2 ~ /^[0-9A-Fa-f]+$/ { print $2, "label", NR, $3 }' "$map"
  awk '{ print $1, "count", 0, $2, $3 }' "$counts_file"
} | awk '
  function value(hex,    i, sum) {
    sum = 0
    hex = tolower(hex)
    for (i = 1; i <= length(hex); ++i) sum = sum * 16 + index("0123456789abcdef", substr(hex, i, 1)) - 1
    return sum
  }
  { print value($1), ($2 == "label" ? 0 : 1), $3, $4, $5 }' |
  sort -n -k1,1 -k2,2 -k3,3 |
  awk '
    $2 == 0 { if ($4 !~ /^L@/) { function_name = $4; sub(/\..*/, "", function_name) } next }
    { spent[function_name] += $4; cycles[function_name] += $5; total += $5 }
    END {
      for (name in spent)
        printf "%d\t%.1f\t%.1f%%\t%d\t%s\n", cycles[name], cycles[name] * 3000 / 14318180,
               100 * cycles[name] / total, spent[name], name
    }' |
  sort -n -r | awk -v count="$count" 'NR <= count' | c++filt |
  awk -F'\t' '{ printf "  %8d %6s %6s %7d  %s\n", $1, $2, $3, $4, $5 }'
