#!/usr/bin/env bash
# Formats in place every .h and .cpp file under src/, tests/, fuzz/ and bench/
# with the project's .clang-format (clang-format 14, the one of Debian 12):
# the files scripts/check-format.sh checks.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

quorvane_install_packages clang-format
cd "$QUORVANE_ROOT"
quorvane_format_files | xargs -0 -r "$QUORVANE_CLANG_FORMAT" --style=file -i
