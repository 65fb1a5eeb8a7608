#!/usr/bin/env bash
# Installs the package as `apt-get install ./zandle_<version>_<arch>.deb`
# does on a machine, runs a user's whole flow on it, removes it, installs and
# purges it, and checks after each that nothing of it is left and that the
# user's files were not touched:
#   install-flow.sh PACKAGE_BUILD_DIR WITH_SESSION FLOW_PROGRAM
# Everything happens in a mount namespace of its own, where /usr, /etc and
# /var are overlays whose changes go away with the namespace, so the machine
# stays as it was whatever the outcome. Skipped (status 77) where that cannot
# be had: not root, no unshare, no overlay file system.
set -euo pipefail
build=$1 with_session=$2 flow=$3

skip() { echo "install-flow.sh: skipped: $*" >&2; exit 77; }

if [ "${1:-}" != --inside ]; then
  [ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
  command -v unshare >/dev/null || skip "unshare is not installed"
  command -v apt-get >/dev/null || skip "apt-get is not installed"
  debs=("$build"/zandle_*.deb)
  [ -f "${debs[0]}" ] || { echo "no package in $build" >&2; exit 1; }
  # Outside the folders that are overlaid.
  work=$(mktemp -d /tmp/zandle-install.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  unshare --mount --propagation private -- "$0" --inside "$work" "$(realpath "${debs[0]}")" \
    "$with_session" "$flow"
  exit $?
fi

work=$2 deb=$3 with_session=$4 flow=$5
for dir in /usr /etc /var; do
  name=${dir#/}
  mkdir -p "$work/$name/upper" "$work/$name/work"
  mount -t overlay overlay -o "lowerdir=$dir,upperdir=$work/$name/upper,workdir=$work/$name/work" \
    "$dir" 2>/dev/null || skip "no overlay file system over $dir"
done

failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -y -q -o Dpkg::Use-Pty=0 --no-install-recommends)

home="$work/home"
mkdir -p "$home"
# Every file of the package, and its folders of its own.
dpkg-deb --contents "$deb" | awk '{ print substr($6, 2) }' | sed 's,/$,,' | grep . >"$work/paths"
own_folders=(/usr/lib/zandle /usr/share/doc/zandle /usr/share/devhost)

"${apt[@]}" install "$deb" >"$work/apt-install.log" 2>&1 ||
  { cat "$work/apt-install.log" >&2; echo "the package does not install" >&2; exit 1; }
while read -r path; do
  [ -e "$path" ] || fail "$path is not installed"
done <"$work/paths"
[ -n "$(ls -A "$home")" ] && fail "installing wrote into the user's home: $(ls -A "$home")"

# The user's flow, as a fresh user with the installed programs.
ZANDLE_SESSION_HOME="$home" "$with_session" --wm --installed "$flow" || fail "the flow on the installed package"
[ -e /usr/lib/zandle/ZANDLE.INI ] || [ -e /usr/lib/zandle/code.dat ] &&
  fail "the add-in wrote into its program folder"

# What the user has now is the user's: removal and purge leave it alone.
snapshot() { (cd "$home" && find . -printf '%p %y %m %s\n' | sort && find . -type f -exec md5sum {} + | sort); }
snapshot >"$work/home-before"

gone() {
  local step=$1
  while read -r path; do
    [ -d "$path" ] && [ ! -L "$path" ] && continue  # shared folders such as /usr/bin
    [ -e "$path" ] || [ -L "$path" ] && fail "$path is left after $step"
  done <"$work/paths"
  for folder in "${own_folders[@]}"; do
    [ -e "$folder" ] && fail "$folder is left after $step"
  done
  snapshot | diff -u "$work/home-before" - || fail "$step changed the user's files"
}

"${apt[@]}" remove zandle >"$work/apt-remove.log" 2>&1 || { cat "$work/apt-remove.log" >&2; fail "apt-get remove"; }
gone "apt-get remove"
# Without configuration files of its own, a removed package is gone from
# dpkg's list: it is installed again to be purged.
"${apt[@]}" install "$deb" >"$work/apt-install.log" 2>&1 ||
  { cat "$work/apt-install.log" >&2; fail "the package does not install again"; }
[ -e /usr/bin/devhost ] || fail "the package is not installed again"
"${apt[@]}" purge zandle >"$work/apt-purge.log" 2>&1 || { cat "$work/apt-purge.log" >&2; fail "apt-get purge"; }
gone "apt-get purge"
status=$(dpkg-query -W -f='${db:Status-Status}' zandle 2>/dev/null || echo not-installed)
[ "$status" = not-installed ] || fail "dpkg still knows the package after purge ($status)"
# Nothing under /usr that the package brought is left, whatever its name.
leftover=$(cd "$work/usr/upper" && find . -type f \( -iname '*zandle*' -o -iname '*devhost*' \) | head)
[ -z "$leftover" ] || fail "left under /usr: $leftover"
[ "$failed" -eq 0 ] && echo "install-flow.sh: installed, used, removed and purged; nothing left"
exit $failed
