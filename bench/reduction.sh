# What bench/csmith-reduce.sh and bench/generated-reduce.sh share, sourced
# by both with their arguments (SEED LEVEL [build dir]): seed, level, build,
# differential and work, a folder removed at the end.
seed=$1
level=$2
build=$(cd "${3:-$root/build}" && pwd)
differential=$build/tests/programs/program_differential
[ -x "$differential" ] || { echo "no $differential: build first (./scripts/build)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/$(basename "$0" .sh).XXXXXX")
trap 'rm -rf "$work"' EXIT

# first_verdict OPTION NAME PROGRAM: runs the differential on the program of
# the seed (OPTION --seeds or --generated, which names it NAME-SEED) at the
# level, copies it to $work/PROGRAM and sets verdict; exits unless the
# program failed or was refused.
first_verdict() {
  local option=$1 name=$2 program=$3 extension=${3##*.}
  "$differential" "$option" "$seed-$seed" --levels "$level" --keep "$work" >"$work/first.txt" ||
    true
  verdict=$(sed -n "s/^$name $seed -$level: \([a-z]*: [^(]*\) (.*/\1/p" "$work/first.txt" |
    sed 's/ *$//')
  case "$verdict" in
    failed:* | refused:*) ;;
    *)
      echo "seed $seed at -$level neither fails nor is refused:" >&2
      cat "$work/first.txt" >&2
      exit 1
      ;;
  esac
  echo "seed $seed at -$level: $verdict; reducing"
  cp "$work/$name-$seed-$level.$extension" "$work/$program"
}

# reduce_to_sample PROGRAM SAMPLE HEADER: where $work/interesting.sh holds
# for $work/PROGRAM, reduces it with C-Vise and writes SAMPLE, the HEADER's
# lines first.
reduce_to_sample() {
  local program=$1 sample=$2 header=$3
  chmod +x "$work/interesting.sh"
  (cd "$work" && ./interesting.sh) || {
    echo "the program is not interesting to begin with (a warning, or undefined behaviour)" >&2
    exit 1
  }
  (cd "$work" && nice cvise --tidy --n "$(nproc)" "$work/interesting.sh" "$program" \
    >"$work/cvise.log" 2>&1)
  mkdir -p "$(dirname "$sample")"
  { printf '%s\n' "$header"; cat "$work/$program"; } >"$sample"
  echo "kept $sample ($(wc -l <"$sample") lines)"
}
