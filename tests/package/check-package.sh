#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh built:
#   check-package.sh PACKAGE_BUILD_DIR CONTENTS_LIST INSTALL_DOC
# its files (mode, owner, path) are exactly those of the list, lintian finds
# no error and every warning it gives is explained in the install document,
# the AppStream metadata validates, and each program's --help names the
# options its manual page does.
set -euo pipefail
build=$1 list=$2 doc=$3
debs=("$build"/zandle_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "no single package in $build" >&2; exit 1; }
deb=${debs[0]}
work=$(mktemp -d "${TMPDIR:-/tmp}/zandle-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

# The files, as "mode owner path", against the committed list.
dpkg-deb --contents "$deb" | awk '{ print $1, $2, $6 }' | sort >"$work/contents"
if ! diff -u "$list" "$work/contents"; then
  fail "the package's files differ from $list (- expected, + in the package)"
fi
dpkg-deb --contents "$deb" | grep -q 'build-tree.txt' && fail "the build tree's mark is in the package"

# The fields.
dpkg-deb --field "$deb" >"$work/control"
for field in Package Version Architecture Maintainer Description Depends Section Priority; do
  grep -q "^$field: ." "$work/control" || fail "no field $field in the control file"
done
grep -q '^Depends: .*libqt6widgets6' "$work/control" || fail "dpkg-shlibdeps did not find Qt"
version=$(sed -n 's/^project(zandle VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
grep -qx "Version: $version" "$work/control" || fail "the version is not the project's $version"

# lintian: no error; each warning left is named in the install document.
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
grep -q '^E: ' "$work/lintian" && fail "lintian found errors"
for tag in $(sed -n 's/^W: [^ ]* [^ ]*: \([^ ]*\).*/\1/p' "$work/lintian" | sort -u); do
  grep -q "\`$tag\`" "$doc" || fail "the lintian warning $tag is not explained in $doc"
done

# The package's own files, unpacked.
dpkg-deb --extract "$deb" "$work/root"
metainfo=("$work"/root/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli does not accept the metadata"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/root/usr/share/applications/devhost.desktop" ||
    fail "the desktop entry is not valid"
fi

# --help and the manual page name the same options.
options() { grep -o -- '--[a-z][a-z-]*' | sort -u; }
manual_options() { zcat "$1" | sed 's/\\-/-/g' | grep -v '^\.TH' | options; }
check_manual() {
  local program=$1 page=$2
  "$program" --help | options >"$work/help-options"
  manual_options "$page" >"$work/manual-options"
  diff -u "$work/help-options" "$work/manual-options" ||
    fail "$(basename "$program") --help and its manual page name different options (- help, + manual)"
}
check_manual "$work/root/usr/bin/devhost" "$work/root/usr/share/man/man1/devhost.1.gz"
check_manual "$work/root/usr/lib/zandle/zandle" "$work/root/usr/share/man/man1/zandle.1.gz"
exit $failed
