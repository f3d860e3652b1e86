#!/usr/bin/env bash
# Builds the game (release) and plays it: in a window where there is a display, headless otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
cmake --preset release -G Ninja >/dev/null
cmake --build --preset release -j "${NR_JOBS:-$(nproc)}" --target novaraider
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the demo headless for 10 seconds."
  args=(--headless --frames 600 "${args[@]}")
fi
exec build/release/app/novaraider "${args[@]}"
