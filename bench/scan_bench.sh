#!/usr/bin/env bash
# Times a folder scan as a whole process through the command line
# (quorvane "/l=FOLDER" "/s=out.dat") on 2,000 ZIP archives of 5 members
# each, once without and once with MD5s, and Md5Context against md5sum.
# Reports medians and whether the speed targets are met.
#
# usage: bench/scan_bench.sh [RUNS]     (default 10 runs per measurement)
# QUORVANE_BIN names another quorvane binary to time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

quorvane_install_packages "${QUORVANE_RUN_PACKAGES[@]}" hyperfine python3
build="$QUORVANE_ROOT/build/release"
quorvane_build "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF
bin="${QUORVANE_BIN:-$build/src/quorvane}"
md5tool="$build/bench/md5_bench"
runs="${1:-10}"

work="$QUORVANE_ROOT/bench/work"
zips="$work/zips"
mkdir -p "$work"
if [ ! -f "$work/zips.txt" ]; then
  rm -rf "$zips"
  python3 "$QUORVANE_ROOT/../shared/bench/make_zips.py" "$zips" > "$work/zips.txt.part"
  mv "$work/zips.txt.part" "$work/zips.txt"
fi
bytes="$(sed -n 's/.*uncompressed_bytes=\([0-9]*\).*/\1/p' "$work/zips.txt")"

# The scan reads its options from the settings: one hive per measurement.
printf 'Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Quorvane\\Scan]\n"CreateMD5"=dword:00000000\n' \
  > "$work/scan-plain.reg"
printf 'Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Quorvane\\Scan]\n"CreateMD5"=dword:00000001\n' \
  > "$work/scan-md5.reg"

# Median in seconds of a hyperfine JSON export.
median() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$1"; }

measure() {  # NAME WARMUP COMMAND
  hyperfine --style basic --warmup "$2" --runs "$runs" --export-json "$work/$1.json" -n "$1" "$3" >&2
  median "$work/$1.json"
}

scan="$(measure scan 2 "env QUORVANE_REGISTRY=$work/scan-plain.reg $bin /l=$zips /s=$work/scan.dat")"
grep -q 'md5 ' "$work/scan.dat" && { echo "the scan without MD5 wrote MD5s" >&2; exit 1; }
scanMd5="$(measure scan-md5 1 "env QUORVANE_REGISTRY=$work/scan-md5.reg $bin /l=$zips /s=$work/scan-md5.dat")"
[ "$(grep -c 'md5 ' "$work/scan-md5.dat")" -eq 10000 ] || { echo "the scan with MD5 missed MD5s" >&2; exit 1; }

# Md5Context and md5sum on the same bytes: all archives in one file.
cat "$zips"/*.zip > "$work/all.bin"
[ "$("$md5tool" "$work/all.bin" | cut -d' ' -f1)" = "$(md5sum "$work/all.bin" | cut -d' ' -f1)" ] ||
  { echo "Md5Context and md5sum disagree" >&2; exit 1; }
ours="$(measure md5context 1 "$md5tool $work/all.bin")"
theirs="$(measure md5sum 1 "md5sum $work/all.bin")"

python3 - "$scan" "$scanMd5" "$bytes" "$ours" "$theirs" <<'PY'
import sys
scan, scan_md5, data, ours, theirs = map(float, sys.argv[1:])
def verdict(ok): return "met" if ok else "MISSED"
rate = data / scan_md5 / 1e6
share = theirs / ours * 100
print(f"scan without MD5: median {scan:.3f} s (target at most 0.100 s: {verdict(scan <= 0.100)})")
print(f"scan with MD5:    median {scan_md5:.3f} s, {rate:.0f} MB/s of member data "
      f"(target at least 350 MB/s: {verdict(rate >= 350)})")
print(f"Md5Context:       median {ours:.3f} s, md5sum {theirs:.3f} s: {share:.0f} % of md5sum's speed "
      f"(target at least 90 %: {verdict(share >= 90)})")
PY
