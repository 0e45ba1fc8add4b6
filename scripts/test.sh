#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit tests in a
# release build, the IRC end-to-end test with that build, the unit tests again
# (the dialog tests too) under AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, each fuzz target for a bounded time
# (QUORVANE_FUZZ_SECONDS, default 60 in all), and last the format check.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

quorvane_install_packages "${QUORVANE_RUN_PACKAGES[@]}" "${QUORVANE_TEST_PACKAGES[@]}"

echo "== Release build and unit tests" >&2
quorvane_build "$QUORVANE_ROOT/build/test" -DCMAKE_BUILD_TYPE=Release
ctest --test-dir "$QUORVANE_ROOT/build/test" --output-on-failure -j"$(nproc)"

echo "== IRC end-to-end test (ngircd, WeeChat, the command line)" >&2
timeout 300 "$QUORVANE_ROOT/tests/irc/run_e2e.sh" "$QUORVANE_ROOT/build/test/src/quorvane"

echo "== Sanitizer build (clang, ASan + UBSan + LSan) and unit tests, the dialog tests too" >&2
# The build lists the tests by running them, so it runs with the same options.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 CC=clang CXX=clang++ \
  quorvane_build "$QUORVANE_ROOT/build/sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_SANITIZE=ON -DQUORVANE_FUZZ=ON -DQUORVANE_GUI=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$QUORVANE_ROOT/build/sanitize" --output-on-failure -j"$(nproc)"

echo "== Fuzzing" >&2
# Besides its own small seeds, a target starts from the real public lists of
# its formats beside the project when they are there. libFuzzer only reads
# these folders; new inputs go to the first one, under build/. Of a seed larger
# than -max_len it takes the first 64 KiB: the header and hundreds of real
# sets, cut off inside one. Whole lists would not fit the time (one run of the
# 11 MB list takes about 5 s here); unit tests load most of them whole under the
# sanitizers. The corpus starts empty on every run, as on a fresh machine: the
# units grown from these seeds run to megabytes, and replaying what earlier
# runs kept would eat more of the time each run.
shared_data="$QUORVANE_ROOT/../shared/data"
declare -A real_seeds=([fuzz_clrmamepro]="clrmamepro listinfo" [fuzz_romcenter]="romcenter" [fuzz_crcfile]="mess-crc"
  [fuzz_xmldat]="xml")
fuzzers=("$QUORVANE_ROOT"/build/sanitize/fuzz/fuzz_*)
total="${QUORVANE_FUZZ_SECONDS:-60}"
each=$(( total / ${#fuzzers[@]} ))
[ "$each" -lt 5 ] && each=5
for fuzzer in "${fuzzers[@]}"; do
  name="$(basename "$fuzzer")"
  corpus="$QUORVANE_ROOT/build/sanitize/corpus/$name"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  seeds=()
  if [ -d "$QUORVANE_ROOT/fuzz/seeds/${name#fuzz_}" ]; then seeds+=("$QUORVANE_ROOT/fuzz/seeds/${name#fuzz_}"); fi
  for folder in ${real_seeds[$name]-}; do
    if [ -d "$shared_data/$folder" ]; then seeds+=("$shared_data/$folder"); fi
  done
  echo "-- $name for ${each}s" >&2
  "$fuzzer" -max_total_time="$each" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" "${seeds[@]}" >&2
done

echo "== Format" >&2
"$QUORVANE_ROOT/scripts/check-format.sh"
echo "All tests passed." >&2
