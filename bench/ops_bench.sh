#!/usr/bin/env bash
# Measures the list operations as whole command-line processes on the
# generated 53.5 MB DAT: removing the list from itself, merging a second
# generated list (another seed) into it, and keeping the sets a filter
# matches. Prints the median wall time of several runs and the peak resident
# memory of each.
#   bench/ops_bench.sh [RUNS]   (default 10)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench_common.sh"

runs="${1:-10}"
bench_setup ops
bench_generate other

bench_measure remove "/l=synth.dat" "/r=synth.dat" "/s=ops-out.dat"
bench_measure merge "/l=synth.dat" "/m=other.dat" "/s=ops-out.dat"
bench_measure filter "/l=synth.dat" "/f=*(U)*" /keep "/s=ops-out.dat"
