#!/usr/bin/env bash
# Builds the game (release) and plays it: in a window where there is a display, headless otherwise.
# Every argument goes on to the game (see `novaraider --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
cmake --preset release -G Ninja >/dev/null
cmake --build --preset release -j "${NR_JOBS:-$(nproc)}" --target novaraider
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # What the game will run, read from the arguments as it reads them.
  scene=DemoScene frames=""
  for ((i = 0; i < ${#args[@]}; i++)); do
    case "${args[i]}" in
      --scene) scene="${args[i + 1]:-}" ;;
      --scene=*) scene="${args[i]#--scene=}" ;;
      --frames) frames="${args[i + 1]:-}" ;;
      --frames=*) frames="${args[i]#--frames=}" ;;
    esac
  done
  if [ -z "$frames" ]; then
    frames=600
    args=(--frames "$frames" "${args[@]}")
  fi
  seconds="$(awk -v f="$frames" 'BEGIN { printf "%g", f / 60 }')"
  echo "No display found: running $scene headless (no picture or sound) for $frames frames:" \
    "$seconds s of game time, computed as fast as the machine can."
  args=(--headless "${args[@]}")
fi
exec build/release/app/novaraider "${args[@]}"
