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
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$dir" "${gen[@]}" "${args[@]}" >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
