#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan (the preset "fuzz" of CMakePresets.json)
# into FUZZ_BUILD_DIR (default build-fuzz/) and runs each for the given seconds (default 600), all
# side by side, from the seeds in fuzz/seeds/.
# Findings land in FUZZ_BUILD_DIR/findings/<target>/; the corpora grow in FUZZ_BUILD_DIR/corpus/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build_dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=(fuzz_filter fuzz_recordset_xml fuzz_xml_document fuzz_service_params fuzz_ini)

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

cmake -S "$root" --preset fuzz -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target fuzzers --parallel "${JOBS:-5}"

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for target in "${targets[@]}"; do
  corpus=$build_dir/corpus/$target
  findings=$build_dir/findings/$target
  mkdir -p "$corpus" "$findings"
  # Forked, so that a finding is saved and the run goes on to the end of its time.
  "$build_dir/bin/$target" "$corpus" "$root/fuzz/seeds/$target" -max_total_time="$seconds" \
    -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" >"$build_dir/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
  target=${targets[$i]}
  # The last status line of a forked run: "#<executions>: cov: ... oom/timeout/crash: a/b/c ...".
  echo "$target: $(grep -E '^#[0-9]+: cov' "$build_dir/$target.log" | tail -1)"
done
exit $status
