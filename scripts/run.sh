#!/usr/bin/env bash
# Installs what is missing, builds, and starts the product on its embedded SQLite demo database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install.sh"
"$root/scripts/build.sh"
build_dir=${BUILD_DIR:-$root/build}
if [ -x "$build_dir/bin/qe-host" ]; then
  exec "$build_dir/bin/qe-host" --demo "$@"
fi
echo "run: the host executable is not built yet; built so far:"
ls "$build_dir/bin"
