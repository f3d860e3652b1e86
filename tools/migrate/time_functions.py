#!/usr/bin/env python3
"""Rewrites uses of Time's old static data members into the function forms:
`Time::timeScale = x;` -> `Time::SetTimeScale(x);` (also fixedDeltaTime, maximumDeltaTime,
targetFrameRate, time), then every read `Time::deltaTime` -> `Time::deltaTime()`.
Run from the repository root: python3 tools/migrate/time_functions.py [paths...]"""
import pathlib, re, sys

FIELDS = ["time", "realtimeSinceStartup", "deltaTime", "unscaledDeltaTime", "timeScale", "timeSinceLevelLoad",
          "fixedDeltaTime", "maximumDeltaTime", "fixedTime", "frameCount", "targetFrameRate", "inFixedStep"]
SETTERS = {"timeScale": "SetTimeScale", "fixedDeltaTime": "SetFixedDeltaTime", "time": "SetTime",
           "maximumDeltaTime": "SetMaximumDeltaTime", "targetFrameRate": "SetTargetFrameRate"}
SKIP = {"platform/Time.h", "platform/Clock.h"}

write = re.compile(r"\bTime::(" + "|".join(SETTERS) + r")\s*=(?!=)\s*([^;]+);")
read = re.compile(r"\bTime::(" + "|".join(FIELDS) + r")\b(?!\s*\()")

def rewrite(text):
    text = write.sub(lambda m: f"Time::{SETTERS[m.group(1)]}({m.group(2).strip()});", text)
    return read.sub(lambda m: f"Time::{m.group(1)}()", text)

roots = [pathlib.Path(p) for p in sys.argv[1:]] or [pathlib.Path(d) for d in
        ("platform", "gameplay", "progress", "audio", "ads", "app", "demo", "tests", "bench", "tools")]
for root in roots:
    files = [root] if root.is_file() else [p for p in root.rglob("*") if p.suffix in (".h", ".cpp")]
    for f in files:
        if f.as_posix() in SKIP or "build" in f.parts:
            continue
        old = f.read_text()
        new = rewrite(old)
        if new != old:
            f.write_text(new)
            print("rewrote", f)

# Tests and benchmarks no longer reset the clock: each engine has its own.
reset_line = re.compile(r"^[ \t]*(?:platform::)?Time::Reset\(\);[ \t]*\n", re.M)
reset_inline = re.compile(r"\{\s*(?:platform::)?Time::Reset\(\);\s*\}")
for root in (pathlib.Path("tests"), pathlib.Path("bench")):
    if sys.argv[1:]:
        break
    for f in [p for p in root.rglob("*") if p.suffix in (".h", ".cpp")]:
        old = f.read_text()
        new = reset_inline.sub("{}", reset_line.sub("", old))
        if new != old:
            f.write_text(new)
            print("dropped Time::Reset in", f)
