#!/usr/bin/env python3
"""Writes the scripted input replays of the first level (run from this folder: python3 make_replays.py).

A replay lists only the frames with events; the others run at the headless 1/60 s frame. Key holds are
given in seconds of game time and turned into down/up events on whole frames."""

FPS = 60


def write(path, seed, comment, holds, extra=()):
    events = []  # (frame, order, text)
    for start, end, key in holds:
        events.append((round(start * FPS), 1, f"key {key} down"))
        events.append((round(end * FPS), 0, f"key {key} up"))
    for frame, text in extra:
        events.append((frame, 2, text))
    events.sort()
    with open(path, "w") as f:
        f.write("nrinput 1\n")
        f.write(f"seed {seed}\n")
        for line in comment:
            f.write(f"# {line}\n")
        for frame, _, text in events:
            f.write(f"{frame} {text}\n")


def loop(start, end, legs):
    """Repeats legs [(seconds, [keys])] from start until end."""
    holds, t = [], start
    while t < end:
        for seconds, keys in legs:
            stop = min(t + seconds, end)
            for k in keys:
                holds.append((t, stop, k))
            t = stop
            if t >= end:
                break
    return holds


# Level 1 played from wave 1: the ship circles the lower half of the field so that chasers trail it
# while its weapon picks them off.
win_legs = [(1.0, ["RightArrow"]), (0.5, ["UpArrow"]), (2.0, ["LeftArrow"]), (0.5, ["DownArrow"]), (1.0, ["RightArrow"])]
write("level1_win.nrinput", 5,
      ["Level 1 from wave 1: the ship circles the lower half of the field for 60 s and clears waves."],
      loop(0.0, 60.0, win_legs))

# The ship parks in the lower left corner, where enemies coming from below and from the left stay
# outside the targeting area and ram it until it is destroyed.
write("level1_lose.nrinput", 7,
      ["Level 1 from wave 1: the ship parks in the lower left corner and is rammed to pieces."],
      [(0.0, 3.0, "LeftArrow"), (0.0, 3.0, "DownArrow")])

# Level 3 is the supply wave: it drops one item of each kind. The ship sweeps the middle of the field
# edge to edge in three rows (the magnet, once collected, pulls in what the sweep misses), then uses
# the two items the inventory kept: slot 1 (key 1) and slot 2 (key 2).
sweep = [(0.0, 0.45, "UpArrow"), (0.45, 2.6, "LeftArrow"), (2.6, 6.0, "RightArrow"), (6.0, 6.3, "UpArrow"),
         (6.3, 9.7, "LeftArrow"), (9.7, 10.0, "UpArrow"), (10.0, 13.4, "RightArrow"), (13.4, 14.0, "DownArrow")]
start = 1.0
write("level3_items.nrinput", 9,
      ["Level 3 (the supply wave): the ship sweeps the field for the six kinds of item, then uses its slots."],
      [(start + a, start + b, k) for a, b, k in sweep] +
      [(16.0, 16.2, "Digit1"), (17.0, 17.2, "Digit2")])
