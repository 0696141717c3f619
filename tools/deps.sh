#!/usr/bin/env bash
# Installs the Debian packages that Zensora needs, skipping apt when all are present.
# Usage: tools/deps.sh [test]
#   (none)  what building and playing need: compilers, the libraries, the fonts, a
#           General MIDI sound font for MIDI music, libdecor's plugin that draws a
#           window's title bar on Wayland desktops without one of their own (weston)
#   test    also the test frameworks, the benchmark library, the X and sound tools of the
#           end-to-end tests, and the validators of the install and the package
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpng-dev libx11-dev libfontconfig-dev fontconfig fonts-liberation2 libglib2.0-dev libfltk1.3-dev
  fluid-soundfont-gm libdecor-0-plugin-1-cairo)
if [ "${1:-}" = test ]; then
  packages+=(libgtest-dev googletest libbenchmark-dev libsdl2-image-dev xvfb xauth openbox xdotool x11-utils
    imagemagick sox python3 dpkg-dev desktop-file-utils appstream man-db groff-base)
  # CPack's Debian generator (it calls file) and Debian's package checker.
  packages+=(file lintian)
  # localedef's sources, the format check (git lists the files).
  packages+=(locales clang-format git)
  # The second compiler and the static checks (clang-tidy brings run-clang-tidy).
  packages+=(clang clang-tidy cppcheck)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
