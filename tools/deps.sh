#!/usr/bin/env bash
# Shared by ./run and ./test: installs the Debian packages the build needs, and nothing when all are there.
set -euo pipefail

QM_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev
  libsqlite3-dev libqpdf-dev libcups2-dev libfontconfig-dev libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-liberation2
)

# Only the tests need these: a real print scheduler with a queue that writes PDF files,
# a virtual display with a typing tool, for the tests that use the real program as a person does,
# poppler's pdftotext, which reads the printed booklet's words back with their places, the validators of
# the installed desktop entry and AppStream metadata, and a session bus with the accessibility bus and
# pyatspi, for the test that works the real program as a screen reader does.
QM_TEST_PACKAGES=(cups-daemon cups-client cups-filters printer-driver-cups-pdf xvfb xdotool poppler-utils
  desktop-file-utils appstream dbus-daemon at-spi2-core python3-pyatspi)

# The format check (./test runs tools/format-check.sh) and the static analysis
# (tools/tidy.sh).
QM_FORMAT_PACKAGES=(clang-format)
QM_TIDY_PACKAGES=(clang-tidy)

qm_install_deps() {
  local missing=()
  local pkg
  for pkg in "${QM_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

qm_configure_build() {
  local dir=$1 type=$2
  shift 2
  local gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE="$type" "$@"
  else
    cmake "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" -j "${QM_JOBS:-$(nproc)}"
}
