#!/usr/bin/env bash
# Configures and builds Mugloo. Usage: tools/build.sh [--asan]
# Plain builds go to build/, sanitizer builds to build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
args=(-DCMAKE_BUILD_TYPE=Release)
if [[ "${1:-}" == "--asan" ]]; then
  dir=build-asan
  args=(-DCMAKE_BUILD_TYPE=Debug -DMUGLOO_SANITIZE=ON "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1")
fi
gen=()
if command -v ninja >/dev/null; then gen=(-G Ninja); fi
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$dir" "${gen[@]}" "${args[@]}" >/dev/null
fi
cmake --build "$dir" -j "$(nproc)"
