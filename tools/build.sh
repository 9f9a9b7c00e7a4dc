#!/usr/bin/env bash
# Configures and builds Mugloo. Usage: tools/build.sh [--asan] [TARGET...]
# Plain builds go to build/, sanitizer builds to build-asan/. With no target, everything.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
args=(-DCMAKE_BUILD_TYPE=Release)
if [[ "${1:-}" == "--asan" ]]; then
  shift
  dir=build-asan
  args=(-DCMAKE_BUILD_TYPE=Debug -DMUGLOO_SANITIZE=ON "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1")
fi
gen=()
if command -v ninja >/dev/null; then gen=(-G Ninja); fi
# A compiler cache serves repeated builds (the sanitizer build, a rebuild after a pull).
if command -v ccache >/dev/null; then
  args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Precompiled headers are cacheable only with these relaxed checks.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  # Paths inside the checkout hash relative to it, so two checkouts share the cache.
  export CCACHE_BASEDIR="$PWD"
fi
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$dir" "${gen[@]}" "${args[@]}" >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
# MUGLOO_JOBS caps the parallel jobs (default: one per core).
cmake --build "$dir" -j "${MUGLOO_JOBS:-$(nproc)}" "${targets[@]}"
