#!/usr/bin/env bash
# Configures and builds everything (library, host, tests, benchmarks) into BUILD_DIR (default build/),
# from the preset "default" of CMakePresets.json. Extra arguments go to the CMake configure step,
# e.g. -DQE_SANITIZE=ON -DQE_BUILD_BENCH=OFF, which is the preset "asan".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
launcher=()
# A second build of the same sources (another build folder, a rebuilt checkout) compiles from the cache.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" --preset default -B "$build_dir" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}"
