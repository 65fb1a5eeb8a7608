#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# any is missing. Usage: setup.sh [run|test|libreoffice]
# (libreoffice: what ./run --libreoffice needs besides run's; test has it too)
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libqscintilla2-qt6-dev
  libxtst-dev libx11-dev libmspack-dev libdbus-1-dev
  dbus dbus-x11 fonts-urw-base35 fonts-dejavu-core libcups2-dev
)
# LibreOffice's Basic IDE as a host: soffice, its Python bridge (lohost's
# hand inside it) and Python macros (the Add-Ins menu's clicks).
libreoffice=(libreoffice-core python3-uno libreoffice-script-provider-python)
if [ "${1:-run}" = libreoffice ]; then
  packages+=("${libreoffice[@]}")
fi
if [ "${1:-run}" = test ]; then
  packages+=("${libreoffice[@]}")
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format
    xvfb xauth x11-utils openbox xdotool at-spi2-core
    cups poppler-utils
    mscompress mingw-w64-i686-dev python3-clang-14
    dpkg-dev lintian appstream desktop-file-utils
  )
fi

# One question to dpkg for every package: the ones installed come back
# with their status, the unknown ones not at all.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" && $(NF-2) == "install" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF -- "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=
[ "$(id -u)" -ne 0 ] && sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
