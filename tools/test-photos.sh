#!/usr/bin/env bash
# Puts the real photographs the face tests use into DIR (default: ~/.cache/mugloo/test-photos):
# scikit-image's sample pictures, from Debian's python3-skimage package (unpacked only, not
# installed). A second run with the pictures present does nothing.
#   astronaut.png  a portrait (public domain, NASA)      chelsea.png  a cat
#   coffee.png     a cup of coffee                        rocket.jpg   a rocket on its pad
set -euo pipefail
dest=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/mugloo/test-photos}
photos=(astronaut.png chelsea.png coffee.png rocket.jpg)
have=1
for p in "${photos[@]}"; do [[ -f $dest/$p ]] || have=0; done
((have)) && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# apt-get download writes into the current folder; as root it warns that _apt cannot reach it.
(cd "$work" && chmod 777 . && apt-get download -qq python3-skimage 2>/dev/null) ||
  { apt-get update -qq >/dev/null 2>&1 || true; (cd "$work" && apt-get download -qq python3-skimage); }
dpkg-deb -x "$work"/python3-skimage_*.deb "$work/x"
mkdir -p "$dest"
for p in "${photos[@]}"; do
  install -m 644 "$(find "$work/x" -path "*skimage/data/$p" | head -1)" "$dest/$p"
done
echo "test-photos: ${photos[*]} in $dest"
