# Shared set-up of run.sh and test.sh: Debian packages and the build folder.
# Sourced, not run.

QUORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QUORVANE_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev zlib1g-dev libminizip-dev qt6-base-dev qt6-svg-dev
  qt6-translations-l10n
  clang libclang-rt-14-dev unzip python3 hyperfine)

# Installs the packages that are missing (needs root or sudo).
quorvane_install_packages() {
  local missing=()
  local package
  for package in "${QUORVANE_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Configures (once) and builds a build folder: quorvane_build DIR [cmake options...]
quorvane_build() {
  local dir="$1"
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$QUORVANE_ROOT" -B "$dir" -G Ninja "$@" >&2
  fi
  cmake --build "$dir" >&2
}
