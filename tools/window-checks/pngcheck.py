#!/usr/bin/env python3
"""Checks on the game's screenshots, on a PNG reader from the standard library only.

blank SHOT...: each picture is not blank. level SHOT|- LOG W H KEY: the HUD and the ship in a level run."""
import re, struct, sys, zlib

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

def not_blank(path):
    w, h, ch, rows = pixels(path)
    colours, lum = set(), []
    for y in range(0, h, 4):
        row = rows[y]
        for x in range(0, w, 4):
            px = tuple(row[x * ch:x * ch + min(ch, 3)])
            colours.add(px)
            lum.append(sum(px) / len(px))
    mean = sum(lum) / len(lum)
    sd = (sum((v - mean) ** 2 for v in lum) / len(lum)) ** 0.5
    print("window-check: %s: %dx%d, %d colours sampled, brightness %.1f +- %.1f" % (path, w, h, len(colours), mean, sd))
    if len(colours) < 64 or sd < 8:
        sys.exit("window-check: the picture is blank: " + path)
    return w, h


def level(log, want_w, want_h, held):
    """The HUD's screen rectangles and the ship's last screen point, as the game logged them."""
    rects, ship = {}, None
    for line in open(log, encoding="utf-8", errors="replace"):
        m = re.search(r"ScreenAnchor (\w+): screen rect (\S+) (\S+) (\S+) (\S+) on (\d+)x(\d+)", line)
        if m:
            rects[m.group(1)] = ([float(v) for v in m.groups()[1:5]], (int(m.group(6)), int(m.group(7))))
        m = re.search(r"ZARPlayer Ship: screen point (\S+) (\S+) on (\d+)x(\d+)", line)
        if m:
            ship = (float(m.group(1)), float(m.group(2)), int(m.group(3)), int(m.group(4)))
    fail = []
    for name in ("HealthBar", "ShieldBar", "Level", "Score"):
        if name not in rects:
            fail.append("no layout of %s in the log" % name)
            continue
        (x, y, w, h), (sw, sh) = rects[name]
        if (sw, sh) != (want_w, want_h):
            fail.append("%s laid out on %dx%d, the window is %dx%d" % (name, sw, sh, want_w, want_h))
        if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > sw or y + h > sh:
            fail.append("%s at %.0f,%.0f size %.0fx%.0f is not inside %dx%d" % (name, x, y, w, h, sw, sh))
    tx, ty = max(0.5, 0.005 * want_w), max(0.5, 0.005 * want_h)
    if ship is None:
        fail.append("the ship's end is not in the log")
    # The ship's centre is clamped in its Update; a push in the physics step after it may carry it a hair
    # past the edge before the log is written: half a percent of the window.
    elif not (-tx <= ship[0] <= ship[2] + tx and -ty <= ship[1] <= ship[3] + ty):
        fail.append("holding %s left the ship's centre at %.0f,%.0f outside %dx%d" % (held, ship[0], ship[1], ship[2], ship[3]))
    if fail:
        sys.exit("window-check: %dx%d holding %s: %s" % (want_w, want_h, held, "; ".join(fail)))
    print("window-check: %dx%d holding %s: HUD inside, ship at %.0f,%.0f" % (want_w, want_h, held, ship[0], ship[1]))

if sys.argv[1] == "blank":
    for path in sys.argv[2:]:
        not_blank(path)
else:
    _, _, shot, log, w, h, held = sys.argv
    if shot != "-":
        pw, ph = not_blank(shot)
        if (pw, ph) != (int(w), int(h)):
            sys.exit("window-check: the picture is %dx%d, the window %sx%s" % (pw, ph, w, h))
    level(log, int(w), int(h), held)
