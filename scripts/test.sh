#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit tests in a
# release build, again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and each fuzz target for a bounded time (QUORVANE_FUZZ_SECONDS, default 60
# in all), and last the format check.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

quorvane_install_packages "${QUORVANE_RUN_PACKAGES[@]}" "${QUORVANE_TEST_PACKAGES[@]}"

echo "== Release build and unit tests" >&2
quorvane_build "$QUORVANE_ROOT/build/test" -DCMAKE_BUILD_TYPE=Release
ctest --test-dir "$QUORVANE_ROOT/build/test" --output-on-failure -j"$(nproc)"

echo "== Sanitizer build (clang, ASan + UBSan) and unit tests" >&2
CC=clang CXX=clang++ quorvane_build "$QUORVANE_ROOT/build/sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_SANITIZE=ON -DQUORVANE_FUZZ=ON -DQUORVANE_GUI=OFF
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$QUORVANE_ROOT/build/sanitize" --output-on-failure -j"$(nproc)"

echo "== Fuzzing" >&2
fuzzers=("$QUORVANE_ROOT"/build/sanitize/fuzz/fuzz_*)
total="${QUORVANE_FUZZ_SECONDS:-60}"
each=$(( total / ${#fuzzers[@]} ))
[ "$each" -lt 5 ] && each=5
for fuzzer in "${fuzzers[@]}"; do
  name="$(basename "$fuzzer")"
  corpus="$QUORVANE_ROOT/build/sanitize/corpus/$name"
  mkdir -p "$corpus"
  seeds="$QUORVANE_ROOT/fuzz/seeds/${name#fuzz_}"
  echo "-- $name for ${each}s" >&2
  "$fuzzer" -max_total_time="$each" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) >&2
done

echo "== Format" >&2
"$QUORVANE_ROOT/scripts/check-format.sh"
echo "All tests passed." >&2
