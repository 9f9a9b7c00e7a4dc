#!/usr/bin/env bash
# The browser build against the desktop's: the first frame of a fresh page, and the cost of a
# frame of the Chef game played in headless Chromium next to the same play on the desktop.
# Builds both first (as tools/web-test.sh does). Usage: bench/web.sh [OUT_DIR]
exec bash "$(dirname "$0")/../tools/web-test.sh" --bench "$@"
