#!/usr/bin/env bash
# Tests the browser build in Debian's headless Chromium (tools/web/test/test.mjs): the age
# question, home, the game list and a Chef game to its results with touch events, each screen
# against the desktop build's headless screenshot; a character made from a picture survives a
# reload. Builds both first (tools/web.sh, tools/build.sh). Prints the download size, the first
# frame's time and the Chef frame cost in the browser next to the desktop's.
# Usage: tools/web-test.sh [--bench] [OUT_DIR]   (screens and figures go to OUT_DIR, default
# /tmp/mugloo-web-test; --bench only measures: bench/web.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=()
if [[ "${1:-}" == "--bench" ]]; then
  mode=(--bench)
  shift
fi
out="${1:-/tmp/mugloo-web-test}"
# What is missing is installed from Debian (node may come from elsewhere: only its absence counts).
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  echo "web-test: installing ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
bash tools/web.sh
bash tools/build.sh mugloo >/dev/null
# The test's node modules live in the cache, keyed by their list.
mods="${MUGLOO_WEB_CACHE:-$HOME/.cache/mugloo}/web-test-$(sha256sum tools/web/test/package.json | cut -c1-12)"
if [[ ! -d "$mods/node_modules/playwright-core" || ! -d "$mods/node_modules/pngjs" ]]; then
  mkdir -p "$mods"
  cp tools/web/test/package.json "$mods/"
  (cd "$mods" && npm install --no-audit --no-fund --silent)
fi
rm -rf "$out"
mkdir -p "$out"
cp tools/web/test/test.mjs "$mods/test.mjs"
status=0
node "$mods/test.mjs" build-web build/mugloo "$out" "${mode[@]}" || status=$?
for f in mugloo.wasm mugloo.data mugloo.js; do
  printf 'web-test: %-12s %6d KiB gzipped\n' "$f" $(($(gzip -9c "build-web/$f" | wc -c) / 1024))
done
echo "web-test: download (wasm, data, js) gzipped: $(( ($(gzip -9c build-web/mugloo.wasm | wc -c) + $(gzip -9c build-web/mugloo.data | wc -c) + $(gzip -9c build-web/mugloo.js | wc -c)) / 1024 )) KiB"
exit $status
