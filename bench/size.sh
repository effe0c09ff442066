#!/usr/bin/env bash
# Prints the size of QUORVANE.COM against its budget (QUORVANE_COM_BUDGET in
# CMakeLists.txt), then the sizes of its sections and its largest functions
# and data, both from the NASM map that the build leaves beside it.
# Usage: bench/size.sh [DOS build dir] [how many symbols]
#   The DOS build dir is build/dos (the native build's) unless given, for
#   example build-dos (cmake --preset dos).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/dos}
count=${2:-25}
budget=$(sed -n 's/^set(QUORVANE_COM_BUDGET \([0-9]*\))$/\1/p' "$root/CMakeLists.txt")
[ -n "$budget" ] || { echo "no QUORVANE_COM_BUDGET in $root/CMakeLists.txt" >&2; exit 1; }
com=$dir/QUORVANE.COM
map=$dir/QUORVANE.map
for file in "$com" "$map"; do
  [ -f "$file" ] || { echo "no $file: build first (./scripts/build or cmake --build --preset dos)" >&2; exit 1; }
done

bytes=$(stat -c %s "$com")
if [ "$bytes" -le "$budget" ]; then
  echo "QUORVANE.COM: $bytes bytes, within the budget of $budget ($((budget - bytes)) to spare)"
else
  echo "QUORVANE.COM: $bytes bytes, over the budget of $budget by $((bytes - budget))"
fi

# Every symbol of the map's section tables as "address order section name",
# the address in decimal and the order the map lists it in.
symbols() {
  awk '
    function value(hex,    i, sum) {
      sum = 0
      hex = tolower(hex)
      for (i = 1; i <= length(hex); ++i) sum = sum * 16 + index("0123456789abcdef", substr(hex, i, 1)) - 1
      return sum
    }
    /^---- Section / { section = $3; next }
    /^---- / || /^-- / { section = ""; next }
    section != "" && NF == 3 && $2 ~ /^[0-9A-Fa-f]+$/ { print value($2), NR, section, $3 }
  ' "$map" | sort -n -k1,1 -k2,2
}

# The bytes each symbol spans, up to the next one. In code, NASM's local
# labels (name.part) and the compiler's (L@...) are parts of their function;
# in data, L@ labels are constants of their own (texts, jump tables). A
# section ends where the next one starts, but one that starts in the file
# ends with the file at the latest: the rest is the next one's alignment.
# The last section ends at its last symbol, the end marker.
# Prints "section start end" lines first, then "S bytes section name".
spans() {
  symbols | awk -v file_end=$((0x100 + bytes)) '
    {
      address[NR] = $1; section[NR] = $3; name[NR] = $4
      if (!($3 in start)) { start[$3] = $1; order[++sections] = $3 }
    }
    END {
      for (s = 1; s <= sections; ++s) {
        here = order[s]
        end[here] = s < sections ? start[order[s + 1]] : address[NR]
        if (start[here] < file_end && end[here] > file_end) end[here] = file_end
        print here, start[here], end[here]
      }
      for (i = 1; i <= NR; ++i) {
        part = name[i]
        if (part !~ /^L@/) {
          sub(/\..*/, "", part)
          owner = part
        } else if (section[i] == ".text") {
          part = owner
        }
        following = (i < NR && section[i + 1] == section[i]) ? address[i + 1] : end[section[i]]
        spent[section[i] " " part] += following - address[i]
      }
      for (key in spent) if (spent[key] > 0) print "S", spent[key], key
    }'
}

report=$(spans)
echo
awk '$1 != "S" { printf "  %-8s %6d bytes  %04X-%04X\n", $1, $3 - $2, $2, $3 }' <<<"$report"
echo
echo "largest $count symbols (bytes, section, name):"
awk '$1 == "S" { print $2, $3, $4 }' <<<"$report" |
  sort -k1,1nr -k3,3 | awk -v count="$count" 'NR <= count' | c++filt |
  awk '{ name = $3; for (i = 4; i <= NF; ++i) name = name " " $i; printf "  %6d  %-7s  %s\n", $1, $2, name }'
