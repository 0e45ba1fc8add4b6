#!/usr/bin/env bash
# Converts every ClrMamePro and RomCenter DAT of the shared data folder into
# every output kind the command line writes, with two builds of the program,
# and reports which outputs differ in their bytes. Used to check that a change
# keeps the output of lists it is not about.
#   scripts/compare-outputs.sh OLD_PROGRAM NEW_PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

old="$(realpath "$1")"
new="$(realpath "$2")"
data="$QUORVANE_ROOT/../shared/data"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
same=0
differ=0
for input in "$data"/clrmamepro/*.dat "$data"/romcenter/*.dat; do
  for kind in /cmdat /rcdat /bat /txt /get; do
    for build in old new; do
      program="$old"
      [ "$build" = new ] && program="$new"
      mkdir -p "$work/$build"
      (cd "$work/$build" && "$program" "/l=$input" "/s=$work/$build/out" "$kind" 2>/dev/null) || true
    done
    old_out=("$work"/old/out.*)
    new_out=("$work"/new/out.*)
    if [ ! -e "${old_out[0]}" ] && [ ! -e "${new_out[0]}" ]; then
      same=$((same + 1))  # neither build could load it
    elif cmp -s "${old_out[0]}" "${new_out[0]}"; then
      same=$((same + 1))
    else
      differ=$((differ + 1))
      echo "differs: $(basename "$input") $kind ($(diff "${old_out[0]}" "${new_out[0]}" | grep -c '^>' || true) lines)"
    fi
    rm -rf "$work/old" "$work/new"
  done
done
echo "same: $same, differing: $differ"
