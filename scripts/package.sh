#!/usr/bin/env bash
# Builds the Debian packages qe-admin and qe-host from a build folder (BUILD_DIR, default build/;
# what is out of date in it is built first) and checks them: the desktop entry and the AppStream
# file validated, lintian with no error. The packages go into BUILD_DIR/packages/; their paths are
# the last lines printed. The build folder's install prefix is set to /usr, where they install.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
"$root/scripts/install.sh" --packaging >&2

if grep -qE '^QE_(SANITIZE|FUZZ):BOOL=ON' "$build_dir/CMakeCache.txt" 2>/dev/null; then
  echo "package: $build_dir is a sanitizer or fuzzing build; package a plain one" >&2
  exit 2
fi
BUILD_DIR=$build_dir "$root/scripts/build.sh" -DCMAKE_INSTALL_PREFIX=/usr >&2

packages=$build_dir/packages
rm -rf "$packages"
(cd "$build_dir" && cpack -B "$packages" >&2)
mapfile -t debs < <(find "$packages" -maxdepth 1 -name '*.deb' | sort)

# The desktop entry, its icon and the AppStream file as the desktop package installs them.
tree=$packages/qe-host-tree
dpkg-deb -x "$packages"/qe-host_*.deb "$tree"
desktop-file-validate "$tree"/usr/share/applications/*.desktop >&2
icon=$(sed -n 's/^Icon=//p' "$tree"/usr/share/applications/*.desktop)
[ -f "$tree/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "package: no icon $icon" >&2; exit 1; }
appstreamcli validate-tree --no-net "$tree" >&2
# Errors fail; warnings are shown.
lintian --allow-root --fail-on error "${debs[@]}" >&2
printf '%s\n' "${debs[@]}"
