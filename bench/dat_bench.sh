#!/usr/bin/env bash
# Measures the conversion of a large ClrMamePro DAT as a whole process:
# load, fold duplicates, link clones, write. Prints the median wall time of
# several runs and the peak resident memory.
#   bench/dat_bench.sh [RUNS]   (default 15)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench_common.sh"

runs="${1:-15}"
bench_setup dat
bench_generate

bench_measure convert "/l=synth.dat" "/s=synth-out.dat"
