#!/usr/bin/env bash
# Measures the multi-file runs of the command line as whole processes:
# merging the two generated 53.5 MB DATs into one list, and converting every
# real list of ../shared/data into ClrMamePro DATs, batch files and simple
# lists with one command. Prints the median wall time of several runs and
# the peak resident memory of each.
#   bench/multi_bench.sh [RUNS]   (default 10)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench_common.sh"

runs="${1:-10}"
bench_setup multi
bench_generate other

bench_measure merge-all "/l=synth.dat" "/l=other.dat" "/s=multi-out.dat"

shared=()
while IFS= read -r -d '' file; do shared+=("/l=$file"); done < <(
  find "$QUORVANE_ROOT/../shared/data" -mindepth 2 -type f -print0 | sort -z)
rm -rf "$work/multi-out" && mkdir -p "$work/multi-out"
# A list this build cannot read is reported and skipped (exit status 3); the
# time is that of all the others.
echo "converting ${#shared[@]} files of ../shared/data" >&2
BENCH_IGNORE_FAILURE=1 bench_measure convert-each "${shared[@]}" "/o=$work/multi-out" /cmdat /bat /txt
