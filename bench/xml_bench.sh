#!/usr/bin/env bash
# Measures the XML formats as whole processes: the -listxml output of
# Debian's MAME converted to a ClrMamePro DAT, and the generated 53.5 MB
# ClrMamePro DAT written as a Logiqx XML DAT. Prints the median wall time of
# several runs and the peak resident memory of one run of each.
#   bench/xml_bench.sh [RUNS]   (default 10)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

runs="${1:-10}"
work="$QUORVANE_ROOT/bench/work"
mkdir -p "$work"
quorvane_install_packages "${QUORVANE_RUN_PACKAGES[@]}" hyperfine python3 time mame
quorvane_build "$QUORVANE_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF
program="$QUORVANE_ROOT/build/release/src/quorvane"

if [ ! -f "$work/mame.xml" ]; then
  /usr/games/mame -listxml > "$work/mame.xml.part"
  mv "$work/mame.xml.part" "$work/mame.xml"
fi
if [ ! -f "$work/synth.dat" ]; then
  python3 "$QUORVANE_ROOT/../shared/bench/gen_synth_dat.py" "$work/synth.dat" >&2
fi
cd "$work"

measure() {
  local label="$1"
  shift
  hyperfine --warmup 2 --runs "$runs" --export-json xml_bench.json "$(printf "'%s' " "$program" "$@")" >&2
  local median peak
  median=$(python3 -c "import json; print('%.3f' % json.load(open('xml_bench.json'))['results'][0]['median'])")
  peak=$(/usr/bin/time -f "%M" "$program" "$@" 2>&1 >/dev/null | tail -1)
  echo "$label: median wall time ${median} s over ${runs} runs, peak resident memory $((peak / 1024)) MiB"
}

measure "-listxml to ClrMamePro DAT" "/l=mame.xml" "/s=mame-out.dat"
measure "generated DAT to XML" "/l=synth.dat" "/s=synth-out.xml" /xml
