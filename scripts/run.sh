#!/usr/bin/env bash
# Installs what is missing, builds in release mode and runs quorvane with the
# given arguments.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

quorvane_install_packages "${QUORVANE_RUN_PACKAGES[@]}"
quorvane_build "$QUORVANE_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF
exec "$QUORVANE_ROOT/build/release/src/quorvane" "$@"
