#!/usr/bin/env bash
# Builds the packages from the build folder (BUILD_DIR, default build/; scripts/package.sh),
# installs them with apt-get, runs the installed qe-host, qe-admin and qe-recordset from /usr/bin
# with a scratch home (as nobody when run as root), and purges them again, with whatever they
# brought in, checking that nothing of theirs is left. Packages qe-admin and qe-host installed
# before are purged first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
check_screenshot=$build_dir/bin/check_screenshot
[ -x "$check_screenshot" ] || { echo "test-package: $check_screenshot is missing: build with the tests" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$root/scripts/package.sh" >"$scratch/debs"
mapfile -t debs < <(tail -n 2 "$scratch/debs")
names=(qe-admin qe-host)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600)

# Left installed by an earlier run that was cut short, they would be taken for the system's own.
mapfile -t left < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${names[@]}" 2>/dev/null |
  awk '$1 != "un" { print $2 }')
[ ${#left[@]} -eq 0 ] || "${apt[@]}" purge "${left[@]}" >/dev/null
installed_before=$scratch/installed-before
dpkg-query -W -f='${Package}\n' | sort >"$installed_before"
purge() {
  # The packages and what came in with them; nothing else.
  mapfile -t brought < <(dpkg-query -W -f='${Package}\n' | sort | comm -13 "$installed_before" -)
  [ ${#brought[@]} -eq 0 ] || "${apt[@]}" purge "${brought[@]}" >/dev/null
}
trap 'purge; rm -rf "$scratch"' EXIT

echo "test-package: installing ${debs[*]##*/}"
"${apt[@]}" install --no-install-recommends "${debs[@]}" >/dev/null

home=$scratch/home
chmod 755 "$scratch"
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:"$(id -gn nobody)" "$home"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
# A desktop user's environment and nothing of this shell's: no platform chosen, no XDG folders.
run() {
  (cd "$home" && "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/runtime" \
    LANG=C.UTF-8 "$@")
}
fail() {
  echo "test-package: $*" >&2
  exit 1
}

[ "$(command -v qe-host)" = /usr/bin/qe-host ] || fail "qe-host is not /usr/bin/qe-host"
run /usr/bin/qe-host --demo --screenshot shot.png >"$scratch/host.out" 2>"$scratch/host.err" ||
  fail "qe-host --demo --screenshot failed: $(cat "$scratch/host.err")"
# Whatever the program cannot read or write outside the home would be said on standard error;
# Qt's offscreen platform says one line of its own.
said=$(grep -vxF 'This plugin does not support propagateSizeHints()' "$scratch/host.err" || true)
[ -z "$said" ] || fail "qe-host said: $said"
"$check_screenshot" "$home/shot.png"
[ -f "$home/.local/share/qe-host/business.sqlite" ] || fail "the demo database is not in the home"

run /usr/bin/qe-admin --database admin.sqlite demo >/dev/null
run /usr/bin/qe-admin --database admin.sqlite export-settings 101 verified >"$scratch/settings.csv"
[ "$(wc -l <"$scratch/settings.csv")" -gt 1 ] || fail "qe-admin exported no settings"
printf 'VC_CODE,L_LEVEL\n1002,1\n' >"$scratch/rows.csv"
cp "$scratch/rows.csv" "$home/rows.csv"
run /usr/bin/qe-recordset --from-csv rows.csv --types 202,3 >"$scratch/rows.xml"
cp "$scratch/rows.xml" "$home/rows.xml"
run /usr/bin/qe-recordset --to-csv rows.xml | tr -d '\r' | cmp -s - "$scratch/rows.csv" ||
  fail "qe-recordset did not give the rows back"

for page in qe-host qe-admin qe-recordset; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "no manual page $page(1)"
done
bash -c 'source /usr/share/bash-completion/completions/qe-admin && complete -p qe-admin' >/dev/null
# Running the programs changed nothing the packages installed, the settings file in /etc included.
dpkg --verify "${names[@]}" || fail "installed files changed"

mapfile -t files < <(for deb in "${debs[@]}"; do dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|'; done |
  grep -v '/$' | sort -u)
purge
for name in "${names[@]}"; do
  ! dpkg-query -W "$name" >/dev/null 2>&1 || fail "$name is still known to dpkg after the purge"
done
for file in "${files[@]}"; do
  [ ! -e "$file" ] && [ ! -L "$file" ] || fail "$file is left after the purge"
done
echo "test-package: ${#files[@]} files installed, the programs ran from /usr/bin, nothing left after the purge"
