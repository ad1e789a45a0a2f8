#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan (the preset "fuzz" of CMakePresets.json)
# into FUZZ_BUILD_DIR (default build-fuzz/) and runs each for the given seconds (default 600) from
# the seeds in fuzz/seeds/, FUZZ_RUNS of them (default 5) side by side. Targets named after the
# seconds run alone, e.g.
#   scripts/fuzz.sh 60 fuzz_find_text fuzz_last_select
# Findings land in FUZZ_BUILD_DIR/findings/<target>/; the corpora grow in FUZZ_BUILD_DIR/corpus/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build_dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
runs=${FUZZ_RUNS:-5}
targets=(fuzz_filter fuzz_recordset_xml fuzz_xml_document fuzz_service_params fuzz_ini fuzz_chart_import
  fuzz_last_select fuzz_column_spec fuzz_find_text fuzz_window_messages)
[ $# -gt 1 ] && targets=("${@:2}")

packages=(clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "fuzz: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" --preset fuzz -B "$build_dir" "${launcher[@]}" >/dev/null
cmake --build "$build_dir" --target fuzzers --parallel "${JOBS:-5}"

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp
# The targets' settings files and databases sync every write to disk; in memory, where the system
# offers it, a run spends its time on inputs rather than on waiting for the disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/qe-fuzz.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
# One target's run; its status line is the last of a forked run:
# "#<executions>: cov: ... oom/timeout/crash: a/b/c ...".
fuzz() {
  local target=$1 corpus=$build_dir/corpus/$1 findings=$build_dir/findings/$1 status=0
  mkdir -p "$corpus" "$findings"
  # Forked, so that a finding is saved and the run goes on to the end of its time.
  "$build_dir/bin/$target" "$corpus" "$root/fuzz/seeds/$target" -max_total_time="$seconds" \
    -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" >"$build_dir/$target.log" 2>&1 || status=1
  echo "$target: $(grep -E '^#[0-9]+: cov' "$build_dir/$target.log" | tail -1)"
  return $status
}

status=0
pids=()
for target in "${targets[@]}"; do
  if [ ${#pids[@]} -ge "$runs" ]; then
    wait -n || status=1
    mapfile -t pids < <(jobs -pr)
  fi
  fuzz "$target" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
exit $status
