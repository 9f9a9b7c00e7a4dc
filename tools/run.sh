#!/usr/bin/env bash
# Starts Mugloo in a window, or explains how to run it headless where there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat <<MSG
Mugloo is built, but this machine has no display, so no window can open.
Run it headless instead, driven by a script, for example:
  ./build/mugloo --headless --script docs/examples/tour.txt --data-dir /tmp/mugloo-run
See docs/automation.md for the script language.
MSG
  exit 0
fi
exec ./build/mugloo "$@"
