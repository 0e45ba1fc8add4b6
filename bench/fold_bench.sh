#!/usr/bin/env bash
# Measures duplicate folding on its two hardest shapes as whole command-line
# processes: one set of 40,000 ROMs of one name (1.9 MB) and 800 sets of one
# name with 50 ROMs each (2.0 MB), each converted to a ClrMamePro DAT. Prints
# the median wall time of several runs and the peak resident memory of each.
#   bench/fold_bench.sh [RUNS]   (default 10)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

runs="${1:-10}"
work="$QUORVANE_ROOT/bench/work"
mkdir -p "$work"
quorvane_install_packages "${QUORVANE_RUN_PACKAGES[@]}" hyperfine time python3
quorvane_build "$QUORVANE_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF
program="$QUORVANE_ROOT/build/release/src/quorvane"

[ -f "$work/fold-roms.dat" ] || python3 "$QUORVANE_ROOT/bench/gen_fold_dat.py" "$work/fold-roms.dat" roms
[ -f "$work/fold-sets.dat" ] || python3 "$QUORVANE_ROOT/bench/gen_fold_dat.py" "$work/fold-sets.dat" sets
cd "$work"
# No settings of the user's: an empty hive of its own.
export QUORVANE_REGISTRY="$work/fold-bench.reg"
rm -f "$QUORVANE_REGISTRY"

measure() {  # NAME INPUT
  local name="$1" input="$2"
  hyperfine --style basic --warmup 1 --runs "$runs" --export-json "$work/$name.json" -n "$name" \
    "'$program' '/l=$input' '/s=fold-out.dat' 2>/dev/null" >&2
  local median peak
  median=$(python3 -c "import json, sys; print('%.3f' % json.load(open(sys.argv[1]))['results'][0]['median'])" \
    "$work/$name.json")
  peak=$(/usr/bin/time -f "%M" "$program" "/l=$input" "/s=fold-out.dat" 2>&1 >/dev/null | tail -1)
  echo "$name: median ${median} s over ${runs} runs, peak resident memory $((peak / 1024)) MiB"
}

measure fold-roms fold-roms.dat
measure fold-sets fold-sets.dat
