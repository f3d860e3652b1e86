#!/usr/bin/env bash
# The game window under a virtual display (Debian's xvfb): runs the SDL backend's and the demo's window
# tests, which skip without a display, then opens the game on the demo scene for 180 frames, writes a
# screenshot and checks that the picture is not blank. NR_PRESET picks the build (default: debug);
# NR_WINDOW_SHOT keeps the screenshot at that path.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${NR_PRESET:-debug}"
build="build/$preset"
command -v xvfb-run >/dev/null || { echo "window-check: xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }
cmake --build "$build" -j "${NR_JOBS:-$(nproc)}" --target novaraider platform_sdl_tests demo_tests

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shot="${NR_WINDOW_SHOT:-$work/demo.png}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" # no sound card on CI machines
xvfb="xvfb-run -a -s '-screen 0 1280x720x24'"

eval "$xvfb" "$build/tests/platform/sdl/platform_sdl_tests"
eval "$xvfb" "$build/tests/demo/demo_tests"
eval "$xvfb" "$build/app/novaraider" --scene DemoScene --frames 180 --screenshot "$shot" \
  --data-dir "$work/data" --log "$work/game.log"
test -s "$shot" || { echo "window-check: no screenshot at $shot" >&2; tail -n 20 "$work/game.log" >&2; exit 1; }

check=tools/window-checks/pngcheck.py

python3 "$check" blank "$shot"

# The level in every target shape: phone portrait, square, 4:3 tablet, 16:9 TV and desktop, ultra-wide.
# Each direction is held for the whole run (4 s of game time reach every edge from the start).
for size in 720x1280 1000x1000 1024x768 1280x720 2560x720; do
  w="${size%x*}" h="${size#*x}"
  for key in LeftArrow RightArrow DownArrow UpArrow; do
    # Every frame at 1/60 s of game time, so a loaded machine plays the same 4 s as an idle one.
    { printf 'nrinput 1\nseed 7\n0 key %s down\n' "$key"
      for f in $(seq 0 239); do printf '%d frame 0.016666668\n' "$f"; done
      printf '239 key %s up\n' "$key"; } >"$work/hold.nrinput"
    out="-"
    [ "$key" = LeftArrow ] && out="$work/level-$size.png"
    args=(--scene GameScene --frames 240 --replay "$work/hold.nrinput" --data-dir "$work/data-$size" --log "$work/level.log")
    rm -f "$work/level.log"
    export NR_WINDOW_SIZE="$size"
    # One hold a shape in the window, with its picture; the other three on a headless screen of the same
    # shape, where the same layout and the same ship are checked from the log without the drawing.
    if [ "$out" != "-" ]; then
      eval "$xvfb" "$build/app/novaraider" '"${args[@]}"' --screenshot "$out" \
        || { tail -n 20 "$work/level.log" >&2; exit 1; }
    else
      "$build/app/novaraider" --headless "${args[@]}" >/dev/null \
        || { tail -n 20 "$work/level.log" >&2; exit 1; }
    fi
    python3 "$check" level "$out" "$work/level.log" "$w" "$h" "$key" \
      || { grep -E 'ScreenAnchor|ZARPlayer' "$work/level.log" >&2; exit 1; }
  done
done
# Each screen's own shots: every tools/window-checks/*.sh runs with the build folder, a scratch folder and the
# xvfb-run prefix, and checks its pictures with pngcheck.py.
for extra in tools/window-checks/*.sh; do
  [ -e "$extra" ] || continue
  echo "window-check: $extra"
  bash "$extra" "$build" "$work" "$xvfb"
done
echo "window-check: passed"
