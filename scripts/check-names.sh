#!/usr/bin/env bash
# Checks the names of every C++ file against the conventions of .clang-tidy (the naming check
# only), on the compile commands of a configured build folder (BUILD_DIR, default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
cd "$root"
[ -f "$build_dir/compile_commands.json" ] || { echo "names: configure $build_dir first (scripts/build.sh)"; exit 2; }
mapfile -t files < <(git ls-files '*.cpp')
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Headers are reached through the build folder's include links as well as from the sources.
run-clang-tidy -p "$build_dir" -quiet -checks='-*,readability-identifier-naming' \
  -header-filter="^($root/|$build_dir/include/)" -j "${JOBS:-$(nproc)}" "${files[@]}" 2>&1 |
  sed -E 's/\x1b\[[0-9;]*m//g' >"$log" || true
if grep -q 'error:' "$log"; then
  grep -E 'error:' "$log" | sort -u | head -n 20
  exit 1
fi
# Only warnings with a place: clang reports names of its own (e.g. 'expr-type') without one.
warnings=$(grep -E '^/[^:]+:[0-9]+:[0-9]+: warning: invalid case style' "$log" |
  sed -E "s|^$build_dir/include/[^/]+/|platform-or-module: |" | sort -u || true)
if [ -n "$warnings" ]; then
  echo "$warnings"
  echo "names: $(echo "$warnings" | wc -l) names break the conventions of .clang-tidy"
  exit 1
fi
echo "names: ${#files[@]} files follow the conventions of .clang-tidy"
