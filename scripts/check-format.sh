#!/usr/bin/env bash
# Checks that every .h and .cpp file under src/, tests/, fuzz/ and bench/ is
# formatted as the project's .clang-format says (clang-format 14, the one of
# Debian 12); lists the files that differ and fails when there are any.
# scripts/format.sh applies the format.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

quorvane_install_packages clang-format
cd "$QUORVANE_ROOT"
differing=()
while IFS= read -r -d '' file; do
  if ! "$QUORVANE_CLANG_FORMAT" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
    differing+=("$file")
  fi
done < <(quorvane_format_files)

if [ ${#differing[@]} -gt 0 ]; then
  echo "${#differing[@]} files differ from the project's format (scripts/format.sh applies it):" >&2
  printf '  %s\n' "${differing[@]}" >&2
  exit 1
fi
echo "Every source file has the project's format." >&2
