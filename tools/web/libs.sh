#!/usr/bin/env bash
# Builds the C libraries the web build links, for WebAssembly, into PREFIX (include/, lib/).
# Usage: tools/web/libs.sh PREFIX WORKDIR
# The sources are Debian's own source packages, fetched through a private apt configuration
# (its own deb-src list and lists folder under WORKDIR), so the system's apt sources stay as
# they are. tools/web.sh keys its cache on this file's hash: any change here rebuilds all.
set -euo pipefail
prefix="$1"
work="$2"
jobs="${MUGLOO_JOBS:-2}"
# Emscripten's JavaScript optimiser needs acorn, which Debian keeps with its node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
mkdir -p "$prefix/include" "$prefix/lib" "$work/src"

# ------------------------------------------------------------------ sources
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -qq)
if [[ ! -f "$apt_dir/updated" ]]; then
  apt-get "${apt_opts[@]}" update
  touch "$apt_dir/updated"
fi
# src PACKAGE: the unpacked source folder of Debian's source package PACKAGE (patches applied).
src() {
  local pkg="$1" dir
  dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [[ -z "$dir" ]]; then
    (cd "$work/src" && apt-get "${apt_opts[@]}" source "$pkg" >/dev/null 2>&1) || true
    dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -1)
    if [[ -z "$dir" ]]; then
      # A mirror may lack the Debian changes of an old source (pixman's diff.gz): the
      # upstream tarball alone serves.
      local orig
      orig=$(find "$work/src" -maxdepth 1 -name "${pkg}_*.orig.tar.*" ! -name '*.asc' | head -1)
      [[ -n "$orig" ]] && tar -xf "$orig" -C "$work/src"
      dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -1)
    fi
    [[ -n "$dir" ]] || { echo "web: cannot fetch the source package $pkg" >&2; exit 1; }
  fi
  echo "$dir"
}

flags="-O2"
export CFLAGS="$flags" CXXFLAGS="$flags"
# A configure's checks (does this header, function, flag exist?) each compile and link a small
# program, over half a second apiece with Emscripten: SDL's 300 take minutes. Their answers for
# this compiler are kept in tools/web/checks/NAME.cmake and preloaded into the configure, which
# then skips them; a file made for another compiler version is not used.
# MUGLOO_WEB_RECORD_CHECKS=DIR writes each configure's answers there (to refresh the files).
checks_dir="$(cd "$(dirname "$0")" && pwd)/checks"
compiler="$(emcc --version | head -1)"
cmake_lib() {  # cmake_lib NAME SOURCE_DIR CMAKE_ARGS...
  local name="$1" dir="$2" preload=()
  shift 2
  echo "web: building $name"
  if [[ -f "$checks_dir/$name.cmake" && "$(head -1 "$checks_dir/$name.cmake")" == "# $compiler" ]]; then
    preload=(-C "$checks_dir/$name.cmake")
  fi
  emcmake cmake "${preload[@]}" -S "$dir" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/build-$name.log" 2>&1 ||
    { tail -30 "$work/build-$name.log" >&2; exit 1; }
  if [[ -n "${MUGLOO_WEB_RECORD_CHECKS:-}" ]]; then
    mkdir -p "$MUGLOO_WEB_RECORD_CHECKS"
    record_checks "$work/build/$name" >"$MUGLOO_WEB_RECORD_CHECKS/$name.cmake"
  fi
  cmake --build "$work/build/$name" -j "$jobs" >>"$work/build-$name.log" 2>&1 &&
    cmake --install "$work/build/$name" >>"$work/build-$name.log" 2>&1 ||
    { tail -30 "$work/build-$name.log" >&2; exit 1; }
}
# record_checks BUILD_DIR: the answers of the configure in BUILD_DIR as a CMake cache preload.
# A check's answer is an internal cache entry named in its "Have ..." / "Test ..." comment form;
# CMake's own entries (CMAKE_*, _*) and the ones that name folders of this machine are left out.
record_checks() {
  echo "# $compiler"
  echo "# The configure checks' answers for this compiler (tools/web/libs.sh writes them)."
  awk -F'=' '
    /^\/\// { doc = substr($0, 3); next }
    /^[A-Za-z][A-Za-z0-9_+.-]*:INTERNAL=/ && doc ~ /^(Have|Test|Result of|CHECK_TYPE_SIZE)/ {
      name = substr($1, 1, index($1, ":") - 1); value = substr($0, length($1) + 2)
      if (name !~ /^CMAKE_/ && value !~ /\//) {
        gsub(/"/, "\\\"", value)
        printf "set(%s \"%s\" CACHE INTERNAL \"\")\n", name, value
      }
    }
    { doc = "" }' "$1/CMakeCache.txt"
}
# plain_lib NAME OUT.a DIR CFLAGS -- FILES...: a library compiled file by file (no build system).
plain_lib() {
  local name="$1" out="$2" dir="$3" cflags=() objs=()
  shift 3
  while [[ "$1" != "--" ]]; do cflags+=("$1"); shift; done
  shift
  echo "web: building $name"
  local obj="$work/build/$name"
  mkdir -p "$obj"
  for f in "$@"; do
    local o="$obj/$(basename "${f%.c}").o"
    objs+=("$o")
    emcc $flags "${cflags[@]}" -c "$dir/$f" -o "$o" &
    if (($(jobs -rp | wc -l) >= jobs)); then wait -n; fi
  done
  wait
  emar rcs "$prefix/lib/$out" "${objs[@]}"
}

# ------------------------------------------------------------------ libraries
d=$(src zlib)
[[ -f "$d/zconf.h.included" ]] && mv "$d/zconf.h.included" "$d/zconf.h"
plain_lib zlib libz.a "$d" -w -DHAVE_UNISTD_H -- adler32.c compress.c crc32.c deflate.c gzclose.c \
  gzlib.c gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
cp "$d/zlib.h" "$d/zconf.h" "$prefix/include/"
cmake_lib libpng "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_lib libjpeg "$(src libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
cmake_lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_lib sdl2_image "$(src libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
  -DJPEG_INCLUDE_DIR="$prefix/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# With our zlib: without one, freetype compiles its own copy, whose names clash with it.
cmake_lib freetype "$(src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_lib sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
cmake_lib sdl2_mixer "$(src libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVE=ON
cmake_lib box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

d=$(src giflib)
plain_lib giflib libgif.a "$d" -w -- dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_hash.c \
  openbsd-reallocarray.c quantize.c
cp "$d/gif_lib.h" "$prefix/include/"

d=$(src libimagequant)
iq=$(find "$d" -name libimagequant.c -printf '%h\n' | head -1)
plain_lib imagequant libimagequant.a "$iq" -w -- $(cd "$iq" && ls *.c | grep -v -e example -e test)
cp "$iq/libimagequant.h" "$prefix/include/"

d=$(src pixman)
mkdir -p "$work/build/pixman-cfg"
sed -e 's/@PIXMAN_VERSION_MAJOR@/0/; s/@PIXMAN_VERSION_MINOR@/42/; s/@PIXMAN_VERSION_MICRO@/2/' \
  "$d/pixman/pixman-version.h.in" >"$work/build/pixman-cfg/pixman-version.h"
cat >"$work/build/pixman-cfg/config.h" <<'CFG'
#define PACKAGE "pixman"
#define HAVE_BUILTIN_CLZ 1
#define HAVE_FLOAT128 0
#define HAVE_GCC_VECTOR_EXTENSIONS 1
#define HAVE_POSIX_MEMALIGN 1
#define HAVE_SYS_MMAN_H 1
#define HAVE_UNISTD_H 1
#define PIXMAN_NO_TLS 1
#define SIZEOF_LONG 4
#define TOOLCHAIN_SUPPORTS_ATTRIBUTE_CONSTRUCTOR 1
CFG
plain_lib pixman libpixman-1.a "$d/pixman" -w -DHAVE_CONFIG_H -I"$work/build/pixman-cfg" -I"$d/pixman" -- \
  $(cd "$d/pixman" && ls pixman*.c | grep -v -e mmx -e sse -e ssse -e vmx -e neon -e mips-dspr -e arm-simd -e region.c -e pixman-combine-float.c$ -e rvv) pixman-combine-float.c
mkdir -p "$prefix/include/pixman-1"
cp "$d/pixman/pixman.h" "$work/build/pixman-cfg/pixman-version.h" "$prefix/include/pixman-1/"

d=$(src libexif)
mkdir -p "$work/build/exif-cfg"
cat >"$work/build/exif-cfg/config.h" <<'CFG'
#define GETTEXT_PACKAGE "libexif-12"
#define HAVE_STDINT_H 1
CFG
# configure would write this one: plain <stdint.h> serves.
echo '#include <stdint.h>' >"$d/libexif/_stdint.h"
plain_lib libexif libexif.a "$d" -w -DHAVE_CONFIG_H -I"$work/build/exif-cfg" -I"$d" -- \
  $(cd "$d" && find libexif -name '*.c' | sort)
mkdir -p "$prefix/include/libexif"
cp "$d"/libexif/*.h "$prefix/include/libexif/"
echo "web: libraries ready in $prefix"
