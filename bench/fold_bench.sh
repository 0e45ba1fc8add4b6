#!/usr/bin/env bash
# Measures duplicate folding on its two hardest shapes as whole command-line
# processes: one set of 40,000 ROMs of one name (1.9 MB) and 800 sets of one
# name with 50 ROMs each (2.0 MB), each converted to a ClrMamePro DAT. Prints
# the median wall time of several runs and the peak resident memory of each.
#   bench/fold_bench.sh [RUNS]   (default 10)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench_common.sh"

runs="${1:-10}"
bench_setup fold
[ -f fold-roms.dat ] || python3 "$QUORVANE_ROOT/bench/gen_fold_dat.py" fold-roms.dat roms
[ -f fold-sets.dat ] || python3 "$QUORVANE_ROOT/bench/gen_fold_dat.py" fold-sets.dat sets

bench_measure fold-roms "/l=fold-roms.dat" "/s=fold-out.dat"
bench_measure fold-sets "/l=fold-sets.dat" "/s=fold-out.dat"
