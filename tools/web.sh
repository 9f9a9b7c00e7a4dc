#!/usr/bin/env bash
# Builds Mugloo for the browser into build-web/ (index.html, mugloo.js, mugloo.wasm, mugloo.data).
# Usage: tools/web.sh [--serve [PORT]]   (--serve builds, then serves build-web/ on 127.0.0.1)
#
# 1. Installs what it needs from Debian (Emscripten 3.1.6, acorn for its optimiser, and what the
#    native build needs: tools/setup.sh).
# 2. Builds the C libraries for WebAssembly once (tools/web/libs.sh, from Debian's source
#    packages) into ~/.cache/mugloo/web-HASH, HASH naming the recipe and the compiler, so a
#    changed recipe builds anew and an unchanged one is reused (MUGLOO_WEB_CACHE moves it).
# 3. Rasterises the SVG art with the native build (build/tools/svgraster) and stages the assets.
# 4. Builds the app with emcmake into build-web/cmake and puts the page together in build-web/.
# The browser build has no face detection (no dlib): photos are framed from their centre.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
serve=0
port=8080
if [[ "${1:-}" == "--serve" ]]; then
  serve=1
  port="${2:-8080}"
fi
# The library cache: HASH names the recipe and the compiler.
cache_dir() {
  local hash
  hash=$( (cat tools/web/libs.sh tools/web/checks/*.cmake; emcc --version | head -1) | sha256sum | cut -c1-12)
  echo "${MUGLOO_WEB_CACHE:-$HOME/.cache/mugloo}/web-$hash"
}
jobs="${MUGLOO_JOBS:-$(nproc)}"
export MUGLOO_JOBS="$jobs"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# ------------------------------------------------------------------ 1. tools
need=(emscripten node-acorn python3)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "web: installing ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
bash tools/setup.sh >/dev/null

# ------------------------------------------------------------------ 2. libraries
cache="$(cache_dir)"
prefix="$cache/prefix"
if [[ ! -f "$cache/done" ]]; then
  echo "web: building the libraries into $cache (once)"
  start=$(date +%s)
  bash tools/web/libs.sh "$prefix" "$cache/work"
  rm -rf "$cache/work/build"  # the sources stay for a look; the objects are not needed
  touch "$cache/done"
  echo "web: libraries built in $(($(date +%s) - start)) s"
fi

# ------------------------------------------------------------------ 3. assets
out="$root/build-web"
stage="$out/assets"
bash tools/build.sh svgraster >/dev/null
rm -rf "$stage.new"
mkdir -p "$stage.new"
# Everything but the SVG files, which go as rasters, and the art's notes.
cp -r assets/. "$stage.new/"
find "$stage.new" \( -name '*.svg' -o -name '*.md' \) -delete
build/tools/svgraster assets "$stage.new" "${MUGLOO_WEB_SVG_SCALE:-2}" "${MUGLOO_WEB_SVG_MAX:-2048}"
mkdir -p "$stage.new/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$stage.new/fonts/"
# Only a changed set of assets repackages them.
if [[ -d "$stage" ]] && diff -rq "$stage" "$stage.new" >/dev/null 2>&1; then
  rm -rf "$stage.new"
else
  rm -rf "$stage"
  mv "$stage.new" "$stage"
fi

# ------------------------------------------------------------------ 4. the app
flags="-O2 -fwasm-exceptions -I$root/tools/web/include -Wno-deprecated-experimental-coroutine"
launch=()
# The compiler cache serves Emscripten too (a rebuild after a pull, another checkout).
if command -v ccache >/dev/null; then
  launch=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  export CCACHE_BASEDIR="$root"
fi
if [[ ! -f "$out/cmake/CMakeCache.txt" ]]; then
  emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launch[@]}" \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=-O2 -fwasm-exceptions" \
    -DMUGLOO_WEB_PREFIX="$prefix" -DMUGLOO_WEB_ASSETS="$stage" >/dev/null
else
  cmake "$out/cmake" -DMUGLOO_WEB_PREFIX="$prefix" -DMUGLOO_WEB_ASSETS="$stage" >/dev/null
fi
cmake --build "$out/cmake" -j "$jobs" --target mugloo
cp "$out/cmake/mugloo.js" "$out/cmake/mugloo.wasm" "$out/cmake/mugloo.data" "$out/"
# The page's icon (the tab, a phone's home screen) goes into it as a 192 px PNG, so the page
# stays four files.
icon_dir="$out/cmake/icon"
rm -rf "$icon_dir"
mkdir -p "$icon_dir/in/ui"
cp assets/ui/app_icon.svg "$icon_dir/in/ui/"
build/tools/svgraster "$icon_dir/in" "$icon_dir/out" 0.375 >/dev/null
icon="data:image/png;base64,$(base64 -w0 "$icon_dir/out/ui/app_icon.svg.png")"
sed "s|@ICON@|$icon|g" tools/web/index.html >"$out/index.html"
echo "web: built $out (index.html, mugloo.js, mugloo.wasm, mugloo.data)"
for f in mugloo.wasm mugloo.data mugloo.js; do
  printf 'web:   %-12s %6d KiB, %6d KiB gzipped\n' "$f" $(($(stat -c %s "$out/$f") / 1024)) \
    $(($(gzip -9c "$out/$f" | wc -c) / 1024))
done

if ((serve)); then
  echo "web: serving $out on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
