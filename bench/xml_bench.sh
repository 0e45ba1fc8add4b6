#!/usr/bin/env bash
# Measures the XML formats as whole processes: the -listxml output of
# Debian's MAME converted to a ClrMamePro DAT, and the generated 53.5 MB
# ClrMamePro DAT written as a Logiqx XML DAT. Prints the median wall time of
# several runs and the peak resident memory of one run of each.
#   bench/xml_bench.sh [RUNS]   (default 10)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench_common.sh"

runs="${1:-10}"
bench_setup xml mame
bench_generate
if [ ! -f "$work/mame.xml" ]; then
  /usr/games/mame -listxml > "$work/mame.xml.part"
  mv "$work/mame.xml.part" "$work/mame.xml"
fi

bench_measure listxml-to-clrmamepro "/l=mame.xml" "/s=mame-out.dat"
bench_measure generated-dat-to-xml "/l=synth.dat" "/s=synth-out.xml" /xml
