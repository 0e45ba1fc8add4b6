#!/usr/bin/env bash
# Measures the multi-file runs of the command line as whole processes:
# merging the two generated 53.5 MB DATs into one list, and converting every
# real list of ../shared/data into ClrMamePro DATs, batch files and simple
# lists with one command. Prints the median wall time of several runs and
# the peak resident memory of each.
#   bench/multi_bench.sh [RUNS]   (default 10)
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
export QUORVANE_REGISTRY="$work/multi-bench.reg"
rm -f "$QUORVANE_REGISTRY"

measure() {  # NAME ARGUMENTS...
  local name="$1"
  shift
  local command="'$program'"
  for argument in "$@"; do command+=" '$argument'"; done
  # A list the build cannot read is reported and skipped (exit status 3);
  # the time is that of all the others.
  hyperfine --style basic --ignore-failure --warmup 2 --runs "$runs" --export-json "$work/$name.json" -n "$name" \
    "$command 2>/dev/null" >&2
  local median peak
  median=$(python3 -c "import json, sys; print('%.3f' % json.load(open(sys.argv[1]))['results'][0]['median'])" \
    "$work/$name.json")
  peak=$(/usr/bin/time -f "%M" "$program" "$@" 2>&1 >/dev/null | tail -1 || true)
  echo "$name: median ${median} s over ${runs} runs, peak resident memory $((peak / 1024)) MiB"
}

measure merge-all "/l=synth.dat" "/l=other.dat" "/s=multi-out.dat"

shared=()
while IFS= read -r -d '' file; do shared+=("/l=$file"); done < <(
  find "$QUORVANE_ROOT/../shared/data" -mindepth 2 -type f -print0 | sort -z)
rm -rf "$work/multi-out" && mkdir -p "$work/multi-out"
echo "converting ${#shared[@]} files of ../shared/data" >&2
measure convert-each "${shared[@]}" "/o=$work/multi-out" /cmdat /bat /txt
