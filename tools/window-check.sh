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

# Not blank: enough different colours and contrast (a PNG reader from the standard library only).
python3 - "$shot" <<'PY'
import struct, sys, zlib

def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("window-check: not a PNG")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    w, h, depth, ctype, _, _, interlace = head
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(ctype)
    if depth != 8 or channels is None or interlace:
        sys.exit("window-check: unexpected PNG format %d/%d/%d" % (depth, ctype, interlace))
    raw, stride, rows, prev = zlib.decompress(idat), w * channels, [], bytearray(w * channels)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, channels, rows

w, h, ch, rows = pixels(sys.argv[1])
colours, lum = set(), []
for y in range(0, h, 4):
    row = rows[y]
    for x in range(0, w, 4):
        px = tuple(row[x * ch:x * ch + min(ch, 3)])
        colours.add(px)
        lum.append(sum(px) / len(px))
mean = sum(lum) / len(lum)
sd = (sum((v - mean) ** 2 for v in lum) / len(lum)) ** 0.5
print("window-check: %dx%d, %d colours sampled, brightness %.1f +- %.1f" % (w, h, len(colours), mean, sd))
if len(colours) < 64 or sd < 8:
    sys.exit("window-check: the picture is blank")
PY
echo "window-check: passed"
