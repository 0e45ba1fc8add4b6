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

# Configures and builds a build folder: quorvane_build DIR [cmake options...]
# The cmake options and the compiler variables of the environment are kept in
# DIR; when they differ from the last configure, DIR is configured afresh (a
# kept cache would hold on to the old compiler and to options no longer given).
quorvane_build() {
  local dir="$1"
  shift
  local stamp="$dir/quorvane-configure.txt"
  local wanted
  wanted="$(printf '%s\n' "CC=${CC-}" "CXX=${CXX-}" "CFLAGS=${CFLAGS-}" "CXXFLAGS=${CXXFLAGS-}" \
    "LDFLAGS=${LDFLAGS-}" "$@")"
  if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
    # Without the stamp a failed configure is repeated next time.
    rm -f "$stamp"
    cmake --fresh -S "$QUORVANE_ROOT" -B "$dir" -G Ninja "$@" >&2
    printf '%s\n' "$wanted" > "$stamp"
  fi
  cmake --build "$dir" >&2
}
