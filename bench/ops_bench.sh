#!/usr/bin/env bash
# Measures the list operations as whole command-line processes on the
# generated 53.5 MB DAT: removing the list from itself, merging a second
# generated list (another seed) into it, and keeping the sets a filter
# matches. Prints the median wall time of several runs and the peak resident
# memory of each.
#   bench/ops_bench.sh [RUNS]   (default 10)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

runs="${1:-10}"
work="$QUORVANE_ROOT/bench/work"
mkdir -p "$work"
quorvane_install_packages "${QUORVANE_RUN_PACKAGES[@]}" hyperfine time python3
quorvane_build "$QUORVANE_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF
program="$QUORVANE_ROOT/build/release/src/quorvane"

[ -f "$work/synth.dat" ] || python3 "$QUORVANE_ROOT/../shared/bench/gen_synth_dat.py" "$work/synth.dat" >&2
[ -f "$work/other.dat" ] || python3 "$QUORVANE_ROOT/../shared/bench/gen_synth_dat.py" "$work/other.dat" 40000 7 >&2
cd "$work"
# No settings of the user's: an empty hive of its own.
export QUORVANE_REGISTRY="$work/ops-bench.reg"
rm -f "$QUORVANE_REGISTRY"

measure() {  # NAME ARGUMENTS...
  local name="$1"
  shift
  local command="'$program'"
  for argument in "$@"; do command+=" '$argument'"; done
  hyperfine --style basic --warmup 2 --runs "$runs" --export-json "$work/$name.json" -n "$name" \
    "$command 2>/dev/null" >&2
  local median peak
  median=$(python3 -c "import json, sys; print('%.3f' % json.load(open(sys.argv[1]))['results'][0]['median'])" \
    "$work/$name.json")
  peak=$(/usr/bin/time -f "%M" "$program" "$@" 2>&1 >/dev/null | tail -1)
  echo "$name: median ${median} s over ${runs} runs, peak resident memory $((peak / 1024)) MiB"
}

measure remove "/l=synth.dat" "/r=synth.dat" "/s=ops-out.dat"
measure merge "/l=synth.dat" "/m=other.dat" "/s=ops-out.dat"
measure filter "/l=synth.dat" "/f=*(U)*" /keep "/s=ops-out.dat"
