#!/usr/bin/env bash
# Builds and runs every test. Usage: tools/test.sh [--asan]
# --asan builds and runs the suite with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
if [[ "${1:-}" == "--asan" ]]; then
  dir=build-asan
  tools/build.sh --asan mugloo_tests
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  tools/build.sh mugloo_tests
fi
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# Real photographs for the face tests.
export MUGLOO_TEST_PHOTOS=${MUGLOO_TEST_PHOTOS:-${XDG_CACHE_HOME:-$HOME/.cache}/mugloo/test-photos}
bash tools/test-photos.sh "$MUGLOO_TEST_PHOTOS"
ctest --test-dir "$dir" --output-on-failure -j "${MUGLOO_JOBS:-$(nproc)}"
