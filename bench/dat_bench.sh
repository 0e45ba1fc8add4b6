#!/usr/bin/env bash
# Measures the conversion of a large ClrMamePro DAT as a whole process:
# load, fold duplicates, link clones, write. Prints the median wall time of
# several runs and the peak resident memory.
#   bench/dat_bench.sh [RUNS]   (default 15)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

runs="${1:-15}"
work="$QUORVANE_ROOT/bench/work"
mkdir -p "$work"
quorvane_install_packages "${QUORVANE_RUN_PACKAGES[@]}" hyperfine python3 time
quorvane_build "$QUORVANE_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF
program="$QUORVANE_ROOT/build/release/src/quorvane"

input="$work/synth.dat"
if [ ! -f "$input" ]; then
  python3 "$QUORVANE_ROOT/../shared/bench/gen_synth_dat.py" "$input" >&2
fi
cd "$work"

hyperfine --warmup 2 --runs "$runs" --export-json dat_bench.json \
  "'$program' '/l=synth.dat' '/s=synth-out.dat'" >&2
median=$(python3 -c "import json; print('%.3f' % json.load(open('dat_bench.json'))['results'][0]['median'])")
peak=$(/usr/bin/time -f "%M" "$program" "/l=synth.dat" "/s=synth-out.dat" 2>&1 >/dev/null | tail -1)
echo "median wall time: ${median} s over ${runs} runs"
echo "peak resident memory: $((peak / 1024)) MiB"
