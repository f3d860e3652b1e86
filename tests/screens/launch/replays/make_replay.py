#!/usr/bin/env python3
"""Writes the first-launch replay (run from this folder: python3 make_replay.py).

Return is pressed every half second of the headless 1/60 s frame: the first press after the consent
question is on screen answers Yes; the next, on the title, presses the focused Play button. Pressing
on a beat rather than at fixed moments keeps the replay right however long the service takes to answer."""

lines = ["nrinput 1", "seed 7",
         "# The first launch on a fresh data folder: Return every half second. The first press after the consent",
         "# question appears answers Yes; the next, on the title, presses the focused Play button."]
for frame in range(90, 1500, 30):
    lines.append(f"{frame} key Return down")
    lines.append(f"{frame + 2} key Return up")
with open("first_launch.nrinput", "w") as f:
    f.write("\n".join(lines) + "\n")
