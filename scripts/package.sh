#!/usr/bin/env bash
# Builds the Debian package of the programs from a Release build of its own:
#   scripts/package.sh [BUILD_DIR]      (build/package by default)
# and writes build/package/zandle_<version>_<arch>.deb. Debian's build flags
# (dpkg-buildflags) harden the programs as Debian's own packages are.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}

for tool in dpkg-shlibdeps dpkg-buildflags; do
  command -v "$tool" >/dev/null ||
    { echo "package.sh: $tool is not installed (apt-get install dpkg-dev)" >&2; exit 2; }
done

# As dpkg-buildpackage does: the files get the modes of the install rules.
umask 022
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
if [ ! -f "$build/CMakeCache.txt" ]; then
  CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DZANDLE_TESTS=OFF -DZANDLE_BENCH=OFF -DZANDLE_PACKAGE=ON >/dev/null
fi
cmake --build "$build" -j "${ZANDLE_PACKAGE_JOBS:-$(nproc)}"
rm -f "$build"/zandle_*.deb
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
deb=$(ls "$build"/zandle_*.deb)
echo "package.sh: built $deb"
