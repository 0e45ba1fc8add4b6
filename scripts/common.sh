# Shared set-up of run.sh, test.sh and the other scripts: Debian packages and
# the build folder. Sourced, not run.

QUORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# What building and running the program needs: the release build without the
# tests (the benchmark tools built with it need nothing more).
QUORVANE_RUN_PACKAGES=(cmake ninja-build g++ pkg-config zlib1g-dev libminizip-dev qt6-base-dev qt6-svg-dev
  qt6-translations-l10n)
# What only the tests need: GoogleTest, clang with its sanitizer and libFuzzer
# runtimes, llvm-symbolizer (so sanitizer reports name functions and lines),
# unzip (a scan test compares with it), strace (a test watches the program sync
# its output), clang-format (the format check), and for the IRC end-to-end test
# an IRC server, WeeChat with its fifo plugin (weechat-headless only recommends
# the plugins) and Python for the observer.
QUORVANE_TEST_PACKAGES=(libgtest-dev clang libclang-rt-14-dev llvm unzip strace clang-format ngircd weechat-headless
  weechat-plugins python3)

# The clang-format of Debian 12, which the format of the sources follows.
QUORVANE_CLANG_FORMAT=clang-format-14

# Prints the sources the format covers, every .h and .cpp file under src/,
# tests/, fuzz/ and bench/, relative to QUORVANE_ROOT, each ended by a NUL.
quorvane_format_files() {
  (cd "$QUORVANE_ROOT" && find src tests fuzz bench -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
}

# Installs those of the given packages that are missing (needs root or sudo).
quorvane_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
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
