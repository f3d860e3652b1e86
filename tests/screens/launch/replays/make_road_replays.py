#!/usr/bin/env python3
"""Writes the replays of the road of a level (run from this folder: python3 make_road_replays.py).

road_defeat: a fresh install. Return every half second answers the consent question, presses Play on
the title and level 1 on the world screen; level 1 is played on the level replays' circling run until
level 2 begins (frame 660), then the ship parks in the lower left corner and is rammed to pieces; once
the lost-level dialog is up, Right and Return pick its quit button, which leads back to the title. The
replays load their scenes on the main thread, so every load takes the same frames on any machine and
the frames below hold.

road_boss: level 8, the boss wave, started directly, on the level replays' boss run; after it, Return
every half second presses the boss screen's continue button, which goes on to level 9, and after the
defeat there the lost-level dialog's focused restart.

world_last and game_won: from a save with levels 1 to 26 beaten, the world screen's focus goes to level
27, which Return buys (and on a second visit launches); then level 27 started directly on the level
replays' final-boss run, and Return on a beat presses the boss screen's continue, then, once the score
has been counted, the end-of-level dialog's continue, which leads to the game-won screen. The beats stop
there: one more would press the game-won screen's back button."""

FPS = 60


def beat(start, end, key, step=30, at=0):
    out = []
    for f in range(start + at, end, step):
        out += [(f, f"key {key} down"), (f + 2, f"key {key} up")]
    return out


def holds(spans, offset=0):
    out = []
    for s, e, k in spans:
        out += [(offset + round(s * FPS), f"key {k} down"), (offset + round(e * FPS), f"key {k} up")]
    return out


def loop(start, end, legs):
    spans, t = [], start
    while t < end:
        for seconds, keys in legs:
            stop = min(t + seconds, end)
            spans += [(t, stop, k) for k in keys]
            t = stop
            if t >= end:
                break
    return spans


def write(path, seed, comment, events):
    events.sort(key=lambda e: (e[0], 0 if e[1].endswith("up") else 1))
    with open(path, "w") as f:
        f.write(f"nrinput 1\nseed {seed}\n")
        for line in comment:
            f.write(f"# {line}\n")
        for frame, text in events:
            f.write(f"{frame} {text}\n")


# Level 1 begins at frame 225 here and at frame 2 when started directly: the circling run moves by 223.
circling = [l for l in open("../../../gameplay/replays/level1_win.nrinput").read().split("\n") if l[:1].isdigit()]
level1, held = [], set()
for l in circling:
    frame, text = int(l.split()[0]) + 223, " ".join(l.split()[1:])
    if frame >= 660:
        break
    level1.append((frame, text))
    (held.add if text.endswith("down") else held.discard)(text.split()[1])
level1 += [(660, f"key {k} up") for k in sorted(held)]
write("road_defeat.nrinput", 7,
      ["A fresh install: consent, title, world screen and level 1 by Return on a beat; level 1 cleared by",
       "circling, then on level 2 the ship parks and is destroyed; Right and Return take the lost-level",
       "dialog's quit button to the title."],
      beat(90, 220, "Return") + level1
      + holds([(0.0, 3.0, "LeftArrow"), (0.0, 3.0, "DownArrow")], 700)
      + [(1500, "key RightArrow down"), (1502, "key RightArrow up"), (1520, "key Return down"), (1522, "key Return up")])

# The level replays' boss run (the autopilot's stick), then Return on a beat once the boss has fallen.
boss = [l for l in open("../../../gameplay/replays/level8_boss.nrinput").read().split("\n") if l[:1].isdigit()]
events = [(int(l.split()[0]), " ".join(l.split()[1:])) for l in boss]
write("road_boss.nrinput", 5,
      ["Level 8, the boss wave: the level replays' boss run; then Return on a beat presses the boss",
       "screen's continue into level 9 and, after the defeat there, the lost-level dialog's restart."],
      events + beat(max(f for f, _ in events) + 120, 4200, "Return"))

keys = []
for i in range(14):
    keys += [(20 + 30 * i, "key RightArrow down"), (24 + 30 * i, "key RightArrow up")]
keys += [(440, "key DownArrow down"), (444, "key DownArrow up"), (470, "key Return down"), (474, "key Return up")]
write("world_last.nrinput", 7,
      ["The world screen from a save with levels 1 to 26 beaten: fourteen Right arrows and a Down take the",
       "focus 1 -> 25 -> 27 over three pages; Return on level 27 buys it (or, once open, launches it)."],
      keys)

final = [l for l in open("../../../gameplay/replays/level27_final.nrinput").read().split("\n") if l[:1].isdigit()]
events = [(int(l.split()[0]), " ".join(l.split()[1:])) for l in final]
# The Dreadnought falls near frame 4170; its screen comes 4 s later, the dialog's count ends near 4880.
write("game_won.nrinput", 5,
      ["Level 27, the final wave: the level replays' final-boss run; then Return on a beat presses the boss",
       "screen's continue and, once the score is counted, the end-of-level dialog's continue."],
      events + beat(4288, 4890, "Return"))
