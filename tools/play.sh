#!/usr/bin/env bash
# Builds the game and its web service (release) and plays it: in a window where there is a display,
# headless otherwise. The service runs beside the game on a free loopback port (sign-ups kept in its
# default SQLite file) and stops when the game ends; a --service of your own is used instead.
# Every argument goes on to the game (see `novaraider --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
cmake --preset release -G Ninja >/dev/null
cmake --build --preset release -j "${NR_JOBS:-$(nproc)}" --target novaraider novaraider-service
args=("$@")

own_service=""
for a in "${args[@]}"; do
  case "$a" in --service | --service=*) own_service=1 ;; esac
done
scratch="$(mktemp -d)"
source tools/service.bash
finish() {
  stop_service
  rm -rf "$scratch"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if [ -z "$own_service" ]; then
  if start_service build/release/server/novaraider-service "$scratch"; then
    echo "Web service at $service_url until the game ends."
    args=(--service "$service_url" "${args[@]}")
  else
    echo "The web service did not start; playing without it:" >&2
    cat "$scratch/service.log" >&2
  fi
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # What the game will run, read from the arguments as it reads them.
  scene=FirstScene frames=""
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
status=0
build/release/app/novaraider "${args[@]}" || status=$?
exit "$status"
