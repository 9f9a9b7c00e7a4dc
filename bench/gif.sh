#!/usr/bin/env bash
# GIF encoders side by side on the same frames, in one run:
#   gifenc (ours), ffmpeg palettegen + paletteuse (default options, two passes), and
#   gifsicle -O3 applied to ffmpeg's GIF.
# Prints wall time, peak memory (/usr/bin/time -v), size and PSNR against the source frames,
# then the recorder's cost on a headless frame (bench_gif capture).
#   bash bench/gif.sh [BUILD_DIR] [FRAMES_DIR]
# Without FRAMES_DIR: 300 frames of 360x640 at 15 fps from ffmpeg's testsrc2. With it: every
# *.png in FRAMES_DIR, sorted by name (e.g. frames captured from a game), at 15 fps.
set -euo pipefail
build=${1:-build}
frames_dir=${2:-}
fps=15
gifenc="$build/tools/gifenc"
psnr="$build/bench/bench_gif"
for t in "$gifenc" "$psnr"; do
  [[ -x $t ]] || { echo "missing $t: cmake --build $build --target gifenc bench_gif" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -z $frames_dir ]]; then
  frames_dir="$work/frames"
  mkdir -p "$frames_dir"
  ffmpeg -v error -f lavfi -i "testsrc2=size=360x640:rate=$fps" -frames:v 300 "$frames_dir/frame%03d.png"
  clip="testsrc2 300 frames 360x640 @ ${fps} fps"
else
  clip="$frames_dir @ ${fps} fps"
fi
mapfile -t frames < <(find "$frames_dir" -maxdepth 1 -name '*.png' | sort)
# ffmpeg reads the frames as a numbered sequence through a list of links.
mkdir -p "$work/seq"
for i in "${!frames[@]}"; do ln -s "$(realpath "${frames[$i]}")" "$(printf '%s/seq/%05d.png' "$work" "$i")"; done

# timed NAME CMD...: runs CMD under /usr/bin/time -v; adds to NAME's seconds, maxes its memory.
declare -A secs mem
timed() {
  local name=$1; shift
  /usr/bin/time -v -o "$work/time" "$@"
  local wall rss
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,p,":"); s=0; for(i=1;i<=n;i++) s=s*60+p[i]; print s}' "$work/time")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
  secs[$name]=$(awk -v a="${secs[$name]:-0}" -v b="$wall" 'BEGIN {print a + b}')
  mem[$name]=$(( rss > ${mem[$name]:-0} ? rss : ${mem[$name]:-0} ))
}

timed gifenc "$gifenc" --fps "$fps" "$work/gifenc.gif" "${frames[@]}"
timed ffmpeg ffmpeg -v error -y -framerate "$fps" -i "$work/seq/%05d.png" -vf palettegen "$work/palette.png"
timed ffmpeg ffmpeg -v error -y -framerate "$fps" -i "$work/seq/%05d.png" -i "$work/palette.png" \
  -lavfi paletteuse "$work/ffmpeg.gif"
timed gifsicle gifsicle -O3 "$work/ffmpeg.gif" -o "$work/gifsicle.gif"

echo "clip: $clip; $(nproc) hardware threads"
printf '%-28s %9s %10s %11s %s\n' encoder seconds "peak MB" "size KB" quality
for name in gifenc ffmpeg gifsicle; do
  label=$name
  [[ $name == ffmpeg ]] && label="ffmpeg palettegen+paletteuse"
  [[ $name == gifsicle ]] && label="gifsicle -O3 (ffmpeg's GIF)"
  q=$("$psnr" "$fps" "$work/$name.gif" "${frames[@]}")
  printf '%-28s %9.2f %10.1f %11.1f %s\n' "$label" "${secs[$name]}" "$(awk -v k="${mem[$name]}" 'BEGIN {print k/1024}')" \
    "$(awk -v b="$(stat -c %s "$work/$name.gif")" 'BEGIN {print b/1024}')" "$q"
done
echo "speed-up of gifenc over ffmpeg: $(awk -v a="${secs[ffmpeg]}" -v b="${secs[gifenc]}" 'BEGIN {printf "%.1fx", a/b}')"
SDL_VIDEODRIVER=dummy "$psnr" capture
