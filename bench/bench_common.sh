# Shared set-up of the benchmark scripts: the release build, the work folder
# and the generated inputs, and the measurement of one command. Sourced, not
# run; the caller sets `runs` first.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

work="$QUORVANE_ROOT/bench/work"
program="$QUORVANE_ROOT/build/release/src/quorvane"

# Installs the run packages and the tools of the measurement plus any given,
# builds the release program and enters the work folder with an empty
# settings file of its own (no settings of the user's).
bench_setup() {  # NAME [PACKAGES...]
  local name="$1"
  shift
  mkdir -p "$work"
  quorvane_install_packages "${QUORVANE_RUN_PACKAGES[@]}" hyperfine python3 time "$@"
  quorvane_build "$QUORVANE_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF
  cd "$work"
  export QUORVANE_REGISTRY="$work/$name-bench.reg"
  rm -f "$QUORVANE_REGISTRY"
}

# Makes the generated 53.5 MB DAT synth.dat and, with "other", the second one
# of another seed, other.dat, unless they are there.
bench_generate() {  # [other]
  [ -f "$work/synth.dat" ] || python3 "$QUORVANE_ROOT/../shared/bench/gen_synth_dat.py" "$work/synth.dat" >&2
  if [ "${1-}" = other ] && [ ! -f "$work/other.dat" ]; then
    python3 "$QUORVANE_ROOT/../shared/bench/gen_synth_dat.py" "$work/other.dat" 40000 7 >&2
  fi
}

# Runs the program with ARGUMENTS `runs` times and prints the median wall time
# and the peak resident memory of one more run. With BENCH_IGNORE_FAILURE=1 a
# run that ends with a failure status (a list the build cannot read) counts
# all the same.
bench_measure() {  # NAME ARGUMENTS...
  local name="$1"
  shift
  local command="'$program'"
  for argument in "$@"; do command+=" '$argument'"; done
  local ignore=()
  [ "${BENCH_IGNORE_FAILURE-0}" = 1 ] && ignore=(--ignore-failure)
  hyperfine --style basic "${ignore[@]}" --warmup 2 --runs "$runs" --export-json "$work/$name.json" -n "$name" \
    "$command 2>/dev/null" >&2
  local median peak
  median=$(python3 -c "import json, sys; print('%.3f' % json.load(open(sys.argv[1]))['results'][0]['median'])" \
    "$work/$name.json")
  peak=$(/usr/bin/time -f "%M" "$program" "$@" 2>&1 >/dev/null | tail -1 || true)
  echo "$name: median ${median} s over ${runs} runs, peak resident memory $((peak / 1024)) MiB"
}
