# The options that bench/csmith.sh and bench/generated.sh share, read into
# jobs, levels, base, count, keep (an array) and build; sourced by both.
# Defaults: every core, -Oz, seeds 1 to 100, the build in build/.
jobs=$(nproc)
levels=Oz
base=1
count=100
keep=()
build=$root/build
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --seed-base) base=$2; shift 2 ;;
    --count) count=$2; shift 2 ;;
    --keep) keep=(--keep "$2"); shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
differential=$build/tests/programs/program_differential
[ -x "$differential" ] || { echo "no $differential: build first (./scripts/build)" >&2; exit 1; }
