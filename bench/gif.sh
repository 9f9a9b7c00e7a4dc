#!/usr/bin/env bash
# GIF encoders side by side on the same frames, in one run:
#   gifenc (ours, timed without its own PSNR measure), with no budget and at size budgets;
#   ffmpeg palettegen + paletteuse (two passes: default options, then with no dithering and
#   with fewer colours, for its sizes below the default); gifsicle -O3 applied to ffmpeg's
#   GIF; gifski when it is installed.
# Prints wall time, peak memory (/usr/bin/time -v), size and PSNR against the source frames,
# then the recorder's cost on a headless frame (bench_gif capture).
#   bash bench/gif.sh [BUILD_DIR] [FRAMES_DIR | --chef | --invaders] [BUDGET...]
# Without FRAMES_DIR: 300 frames of 540x960 at 15 fps from ffmpeg's testsrc2. With it: every
# *.png in FRAMES_DIR, sorted by name, at 15 fps. --chef records them from the app: the Chef
# run (tests/games/chef/chef_run.txt) played headless with a screenshot every 4th frame (15
# of the game's 60 a second), 150 of them, scaled to 270x480 (the size the app shares).
# --invaders records the invaders run (tests/games/invaders/invaders_run.txt) the same way
# over its last 10 s of play, the boss fight with the rippling grid left on: nearly every
# pixel of every frame changes, the costliest kind of clip.
# BUDGETs (gifenc --max-size, e.g. 700k) default to 700k..1000k for --chef, the recorder's
# 5 MB for --invaders, none otherwise.
set -euo pipefail
build=${1:-build}
frames_dir=${2:-}
shift $(( $# > 2 ? 2 : $# ))
budgets=("$@")
fps=15
gifenc="$build/tools/gifenc"
psnr="$build/bench/bench_gif"
for t in "$gifenc" "$psnr"; do
  [[ -x $t ]] || { echo "missing $t: cmake --build $build --target gifenc bench_gif" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Plays $work/NAME.txt headless (its shots go to $work/raw) and scales the shots into
# $frames_dir as a game's GIF capture takes them.
play_and_scale() {
  "$build/mugloo" --headless --script "$work/$1.txt" --data-dir "$work/data" > "$work/$1.log" 2>&1 ||
    { cat "$work/$1.log" >&2; exit 1; }
  for f in "$work"/raw/*.png; do
    ffmpeg -v error -i "$f" -vf scale=270:480:flags=area "$frames_dir/$(basename "$f")"
  done
}

if [[ -z $frames_dir ]]; then
  frames_dir="$work/frames"
  mkdir -p "$frames_dir"
  ffmpeg -v error -f lavfi -i "testsrc2=size=540x960:rate=$fps" -frames:v 300 "$frames_dir/frame%03d.png"
  clip="testsrc2 300 frames 540x960 @ ${fps} fps"
elif [[ $frames_dir == --chef ]]; then
  [[ -x $build/mugloo ]] || { echo "missing $build/mugloo: cmake --build $build --target mugloo" >&2; exit 1; }
  frames_dir="$work/frames"
  mkdir -p "$frames_dir" "$work/raw"
  # The run's start, then its tilts and frame steps with a shot every 4th frame.
  awk -v dir="$work/raw" '
    BEGIN { print "wait 0.5\nselect ageDropdown 10\nwait 1\nload MainMenuChef\nwait 1\npress OnClickStart\nframes 1" }
    /^press OnClickStart/ { on = 1; getline; next }
    !on || /^#/ { if (/^# The game is over/) on = 0; next }
    function shot() { printf "shot %s/f%04d.png\n", dir, shots++; next_shot += 4 }
    /^tilt/ { if (shots < 150) print; next }
    /^frames/ {
      n = $2
      while (shots < 150) {
        if (t == next_shot) shot()
        if (n == 0) break
        step = next_shot - t < n ? next_shot - t : n
        print "frames " step; t += step; n -= step
      }
    }' tests/games/chef/chef_run.txt > "$work/chef.txt"
  play_and_scale chef
  clip="Chef run, 150 frames 270x480 @ ${fps} fps"
  [[ ${#budgets[@]} -gt 0 ]] || budgets=(700k 800k 900k 1000k)
elif [[ $frames_dir == --invaders ]]; then
  [[ -x $build/mugloo ]] || { echo "missing $build/mugloo: cmake --build $build --target mugloo" >&2; exit 1; }
  frames_dir="$work/frames"
  mkdir -p "$frames_dir" "$work/raw"
  # The run as it is, but the grid stays on and no shots or dumps of its own; the ship left
  # at the edge under the walker's fire is the end of play: the 10 s (600 frames) before
  # the finger lifts are shot every 4th frame.
  awk -v dir="$work/raw" '
    /^press GridToggle/ || /^(shot|dump) / { next }
    /^touch move 0 0.15 0.2/ {
      print; getline
      n = $1 == "wait" ? int($2 * 60 + 0.5) : 0
      if (n > 600) print "frames " n - 600
      for (i = 0; i < 150; i++) printf "shot %s/f%04d.png\nframes 4\n", dir, i
      exit
    }
    { print }' tests/games/invaders/invaders_run.txt > "$work/invaders.txt"
  play_and_scale invaders
  clip="invaders run (grid on), 150 frames 270x480 @ ${fps} fps"
  [[ ${#budgets[@]} -gt 0 ]] || budgets=(5000000)
else
  clip="$frames_dir @ ${fps} fps"
fi
mapfile -t frames < <(find "$frames_dir" -maxdepth 1 -name '*.png' | sort)
# ffmpeg reads the frames as a numbered sequence through a list of links.
mkdir -p "$work/seq"
for i in "${!frames[@]}"; do ln -s "$(realpath "${frames[$i]}")" "$(printf '%s/seq/%05d.png' "$work" "$i")"; done

# timed NAME CMD...: runs CMD under /usr/bin/time -v; adds to NAME's seconds, maxes its memory.
declare -A secs mem label
names=()
timed() {
  local name=$1; shift
  /usr/bin/time -v -o "$work/time" "$@" > /dev/null
  local wall rss
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,p,":"); s=0; for(i=1;i<=n;i++) s=s*60+p[i]; print s}' "$work/time")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
  secs[$name]=$(awk -v a="${secs[$name]:-0}" -v b="$wall" 'BEGIN {print a + b}')
  mem[$name]=$(( rss > ${mem[$name]:-0} ? rss : ${mem[$name]:-0} ))
}
# ffmpeg_two_pass NAME LABEL PALETTEGEN_OPTIONS PALETTEUSE_OPTIONS
ffmpeg_two_pass() {
  names+=("$1"); label[$1]=$2
  timed "$1" ffmpeg -v error -y -framerate "$fps" -i "$work/seq/%05d.png" -vf "palettegen=$3" "$work/$1.png"
  timed "$1" ffmpeg -v error -y -framerate "$fps" -i "$work/seq/%05d.png" -i "$work/$1.png" \
    -lavfi "paletteuse=$4" "$work/$1.gif"
}

names+=(gifenc); label[gifenc]="gifenc"
timed gifenc "$gifenc" --no-psnr --fps "$fps" "$work/gifenc.gif" "${frames[@]}"
for b in "${budgets[@]}"; do
  names+=("gifenc-$b"); label[gifenc-$b]="gifenc --max-size $b"
  timed "gifenc-$b" "$gifenc" --no-psnr --fps "$fps" --max-size "$b" "$work/gifenc-$b.gif" "${frames[@]}"
done
ffmpeg_two_pass ffmpeg "ffmpeg palettegen+paletteuse" "" ""
ffmpeg_two_pass ffmpeg-none "ffmpeg ... dither=none" "" "dither=none"
ffmpeg_two_pass ffmpeg-128 "ffmpeg ... 128, dither=none" "max_colors=128" "dither=none"
names+=(gifsicle); label[gifsicle]="gifsicle -O3 (ffmpeg's GIF)"
timed gifsicle gifsicle -O3 "$work/ffmpeg.gif" -o "$work/gifsicle.gif"
if command -v gifski > /dev/null; then
  names+=(gifski); label[gifski]="gifski $(gifski --version 2>/dev/null | awk '{print $NF}')"
  timed gifski gifski --fps "$fps" -o "$work/gifski.gif" "${frames[@]}"
fi

echo "clip: $clip; $(nproc) hardware threads"
printf '%-30s %9s %10s %11s %s\n' encoder seconds "peak MB" "size KiB" quality
for name in "${names[@]}"; do
  q=$("$psnr" "$fps" "$work/$name.gif" "${frames[@]}")
  printf '%-30s %9.2f %10.1f %11.1f %s\n' "${label[$name]}" "${secs[$name]}" \
    "$(awk -v k="${mem[$name]}" 'BEGIN {print k/1024}')" \
    "$(awk -v b="$(stat -c %s "$work/$name.gif")" 'BEGIN {print b/1024}')" "$q"
done
echo "speed-up of gifenc over ffmpeg's two passes: $(awk -v a="${secs[ffmpeg]}" -v b="${secs[gifenc]}" 'BEGIN {printf "%.1fx", a/b}')"
SDL_VIDEODRIVER=dummy "$psnr" capture
