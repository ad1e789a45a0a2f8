#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; only what is missing.
# With --packaging, those that build, check and try out the product's own packages instead.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache clang-format clang-tidy
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql
  qt6-svg-dev libqt6printsupport6
  libpugixml-dev libssl-dev libpq-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-translations-l10n
  xvfb x11vnc
  fonts-noto-cjk
  breeze-icon-theme
  postgresql openssl
)
if [ "${1:-}" = "--packaging" ]; then
  packages=(dpkg-dev file lintian desktop-file-utils appstream man-db)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install: all packages present"
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "install: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
