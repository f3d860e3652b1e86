#!/usr/bin/env python3
"""Writes the waves of "GameScene" (the objects "Waves" and "Paths" of assets/scenes/GameScene.json)
from the table below; every other object of the scene is left as it stands, byte for byte.

Run from the repository's root: python3 tools/levels/make_waves.py. A level is its starting wave, so
LEVELS[k] is level k + 1. docs/levels.md describes the curve."""
import copy
import json
import os
import re
import sys

SCENE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes", "GameScene.json")


def S(template, count, rate=0.0, fixed=False, inside=False):
    """One spawn entry; rate is only read by waves in sequence."""
    s = {"spawnObject": template, "count": count}
    if rate:
        s["spawnRate"] = rate
    if fixed:
        s["shouldUseFixedSpawnPosition"] = True
    if inside:
        s["spawnInside"] = True
    return s


def side(message, time, spawns, drops=(), patrols=(), boss=False):
    return dict(message=message, seq=False, time=time, spawns=spawns, drops=list(drops), patrols=list(patrols), boss=boss)


def seq(message, spawns, drops=(), patrols=(), boss=False):
    return dict(message=message, seq=True, time=20, spawns=spawns, drops=list(drops), patrols=list(patrols), boss=boss)


# Enemies that fly a path of "Paths" from the wave's start: (path, look, speed, start waypoint).
# Looks: the sprite, health, shield, weapon and score of a patrol.
LOOKS = {
    "wanderer": ("enemy_wanderer", 4, 3, "EnemyOrbGun", 300),
    "sniper": ("enemy_sniper", 8, 4, "SniperGun", 300),
    "shielder": ("enemy_shielder", 6, 8, None, 400),
    "big": ("enemy_big", 14, 8, "BigGun", 900),
}


def P(path, look, speed=2.4, start=0):
    return (path, look, speed, start)


# Endless mode repeats from level 9 on, one more of every entry for each repeat made.
ENDLESS = {"repeatAfterEnd": True, "winFirst": True, "repeatLimit": 999, "repeatFromWave": 8, "spawnIncrease": 1,
           "waveMessagePrefix": "LEVEL "}

LEVELS = [
    None, None, None, None, None, None, None, None,  # levels 1-8: authored in the scene, see EXTRA
    # 9: snipers arrive, side by side with chasers
    side("LEVEL 9", 10, [S("EnemySniper", 5), S("EnemyChaser", 6)], drops=["ItemCarrot"]),
    # 10: mines drift in, then flyers cross them
    seq("LEVEL 10", [S("EnemySniper", 3, 0.8), S("EnemyMine", 5, 0.9), S("EnemyFlyer", 6, 0.5), S("EnemyChaser", 4, 0.7)]),
    # 11: shielders and a zig-zag patrol
    side("LEVEL 11", 10, [S("EnemyShielder", 4), S("EnemySniper", 3), S("EnemyChaser", 5)],
         patrols=[P("ZigZag", "wanderer", 2.2, 0), P("ZigZag", "wanderer", 2.2, 3)], drops=["ItemWeapon"]),
    # 12: splitters burst into shards; kamikazes follow
    seq("LEVEL 12", [S("EnemySplitter", 3, 1.5), S("EnemySniper", 4, 0.8), S("EnemyKamikaze", 5, 0.6), S("EnemySplitter", 2, 1.5)],
        drops=["ItemHealth"]),
    # 13: a column of every early kind, one after another
    seq("LEVEL 13", [S("EnemyFlyer", 6, 0.4), S("EnemySniper", 3, 1.2), S("EnemyKamikaze", 5, 0.5),
                     S("EnemyBig", 1, 2.0)]),
    # 14: a squadron flies the figure of eight while wanderers roam
    side("LEVEL 14", 12, [S("EnemyWanderer", 3), S("EnemyBig", 1), S("EnemyChaser", 4)],
         patrols=[P("Figure8", "sniper", 2.6, 0), P("Figure8", "sniper", 2.6, 2), P("Figure8", "sniper", 2.6, 4),
                  P("Figure8", "sniper", 2.6, 6)], drops=["ItemMagnet", "ItemScore"]),
    # 15: mines, shielders and snipers at once
    side("LEVEL 15", 12, [S("EnemyMine", 4), S("EnemyShielder", 3), S("EnemySniper", 3)], drops=["ItemShield"]),
    # 16: two heavies and a cloud of splitters
    side("LEVEL 16", 12, [S("EnemyBig", 2), S("EnemySniper", 3), S("EnemySplitter", 4), S("EnemyKamikaze", 4)], drops=["ItemHealth", "ItemWeapon"]),
    # 17: the Hive, with shards and chasers it calls in
    seq("BOSS: THE HIVE", [S("BossHive", 1, 0.5, fixed=True), S("EnemyChaser", 4, 3.0), S("EnemySplitter", 3, 5.0)],
        drops=["ItemHealth", "ItemShield"], boss=True),
    # 18: the long mixed column
    seq("LEVEL 18", [S("EnemyChaser", 5, 0.5), S("EnemyFlyer", 6, 0.4), S("EnemySniper", 4, 1.0), S("EnemyMine", 4, 0.8),
                     S("EnemyKamikaze", 6, 0.4)], drops=["ItemWeapon"]),
    # 19: a wall of shields, snipers behind it, supplies to break it
    side("LEVEL 19", 12, [S("EnemyShielder", 5), S("EnemySniper", 4), S("EnemyFlyer", 5)],
         patrols=[P("PatrolSweep", "shielder", 2.0, 0)], drops=["ItemWeapon", "ItemHealth", "ItemMagnet"]),
    # 20: splitter swarm
    seq("LEVEL 20", [S("EnemySplitter", 5, 1.2), S("EnemySniper", 4, 0.8), S("EnemyKamikaze", 8, 0.4), S("EnemySplitter", 3, 1.0)], drops=["ItemShield"]),
    # 21: heavies on patrol over a mine field
    side("LEVEL 21", 14, [S("EnemyMine", 6), S("EnemySniper", 3), S("EnemyWanderer", 3), S("EnemyChaser", 5)],
         patrols=[P("PatrolLoop", "big", 1.8, 0), P("ZigZag", "sniper", 2.4, 1)], drops=["ItemHealth"]),
    # 22: everything in turn
    seq("LEVEL 22", [S("EnemyFlyer", 8, 0.3), S("EnemyShielder", 3, 1.2), S("EnemySplitter", 3, 1.2), S("EnemySniper", 4, 0.8),
                     S("EnemyBig", 2, 2.0), S("EnemyKamikaze", 8, 0.35)], drops=["ItemWeapon", "ItemScore"]),
    # 23: sniper nest behind shields
    side("LEVEL 23", 14, [S("EnemySniper", 6), S("EnemyShielder", 4), S("EnemyFlyer", 8)],
         patrols=[P("Figure8", "wanderer", 2.8, 0), P("Figure8", "wanderer", 2.8, 4)], drops=["ItemShield", "ItemHealth"]),
    # 24: the heavy squadron
    side("LEVEL 24", 16, [S("EnemyBig", 3), S("EnemySniper", 4), S("EnemySplitter", 4), S("EnemyKamikaze", 8)],
         patrols=[P("PatrolSweep", "big", 1.6, 0)], drops=["ItemWeapon", "ItemHealth"]),
    # 25: the mine maze
    side("LEVEL 25", 16, [S("EnemyMine", 8), S("EnemyWanderer", 4), S("EnemyChaser", 6)],
         patrols=[P("ZigZag", "shielder", 2.0, 0), P("ZigZag", "sniper", 2.0, 3), P("PatrolLoop", "sniper", 2.4, 2)],
         drops=["ItemMagnet", "ItemShield"]),
    # 26: the gauntlet before the last fight
    seq("LEVEL 26", [S("EnemyKamikaze", 8, 0.35), S("EnemySniper", 5, 0.7), S("EnemySplitter", 4, 1.0), S("EnemyShielder", 4, 1.0),
                     S("EnemyBig", 2, 1.5), S("EnemyMine", 5, 0.6), S("EnemyFlyer", 10, 0.3)], drops=["ItemWeapon", "ItemHealth"]),
    # 27: the Dreadnought and its escort
    seq("FINAL BOSS", [S("BossDreadnought", 1, 0.5, fixed=True), S("EnemyFlyer", 6, 2.5), S("EnemyKamikaze", 6, 3.0),
                                    S("EnemySniper", 3, 5.0)],
        drops=["ItemHealth", "ItemShield", "ItemWeapon"], boss=True),
]

# Entries added to the end of the waves kept from the scene (level: spawns): from level 4 on aimed fire
# punishes a ship that stands still.
EXTRA = {
    4: [S("EnemySniper", 5, 0.8)],
    5: [S("EnemySniper", 3)],
    6: [S("EnemySniper", 3)],
    7: [S("EnemySniper", 3, 1.0)],
    8: [S("EnemySniper", 3, 4.0)],
}

# New paths (the scene's own paths are kept). Points in world units; the field is about 16 x 8.
PATHS = {
    "ZigZag": (False, True, [(-7, 3.5), (-4, 0.5), (-1, 3.5), (2, 0.5), (5, 3.5), (7, 1), (3, -1.5), (-3, -1.5)]),
    "Figure8": (True, True, [(-5, 2.5), (-2.5, 0.5), (0, 2), (2.5, 3.5), (5, 2), (2.5, 0.5), (0, 2), (-2.5, 3.5)]),
}


def patrol(name, path, look, speed, start, wave_path):
    sprite, health, shield, weapon, score = LOOKS[look]
    fields = {"collideColor": [1, 0.35, 0.35, 1], "normalColor": [1, 1, 1, 1], "targetTag": "Player",
              "audioHit": "hit", "audioMelee": ["hit"], "meleeEffect": "FxHitSpark",
              "deathEffect": "FxExplosionMedium" if look == "big" else "FxExplosion",
              "chaseRange": [-1, -1], "chaseTarget": True, "lookAtTarget": False, "speed": 0,
              "health": health, "shield": shield, "score": score, "meleeDamage": 8,
              "itemDrops": [{"item": "ItemCarrot", "dropRate": 2}, {"item": "ItemScore", "dropRate": 1}],
              "itemDropCount": [0, 1]}
    children = [{"name": "Base", "rotation": [0, 0, 0], "scale": [1, 1, 1],
                 "components": [{"type": "SpriteRenderer",
                                 "fields": {"sprite": sprite, "sortingLayerName": "Default", "sortingOrder": 5}}]}]
    if weapon:
        fields["weapon"] = weapon
    if shield > 0:
        fields["shieldEffect"] = {"ref": f"{wave_path}/{name}/Shield"}
        children.append({"name": "Shield", "scale": [1.0 if look == "big" else 0.8] * 2 + [1],
                         "components": [{"type": "SpriteRenderer",
                                         "fields": {"sprite": "fx_shield_bubble", "sortingLayerName": "Default",
                                                    "sortingOrder": 7, "color": [1, 0.55, 0.4, 0],
                                                    "material": {"name": "Glow", "blend": "additive"}}},
                                        {"type": "Animation", "fields": {"clip": "ShieldFlash"}}]})
    mover = {"Path": {"ref": f"Paths/{path}"}, "Speed": speed, "LoopType": 1, "shouldUseFirstWaypointOnlyOnEntry": True}
    if start:
        mover["StartWaypoint"] = {"ref": f"Paths/{path}/W{start}"}
    return {"name": name, "tag": "Enemy", "layer": 10,
            "components": [{"type": "ZAREnemy", "fields": fields},
                           {"type": "CircleCollider2D", "fields": {"radius": 0.5 if look == "big" else 0.4, "isTrigger": True}},
                           {"type": "WaypointsMover", "fields": mover}],
            "children": children}


def wave_object(index, level):
    name = f"Wave{index + 1}"
    f = {"waveMessage": level["message"], "spawns": level["spawns"], "spawnInSequence": level["seq"],
         "spawnTime": level["time"]}
    if level["drops"]:
        f["initialDropItems"] = level["drops"]
    if level["boss"]:
        f["isBossLevel"] = True
    o = {"name": name, "components": [{"type": "WaveGameObject", "fields": f}]}
    if level["patrols"]:
        o["children"] = [patrol(f"Patrol{i + 1}", *p, wave_path=f"Waves/{name}") for i, p in enumerate(level["patrols"])]
    return o


def path_object(name, curved, closed, points):
    return {"name": name,
            "components": [{"type": "Path", "fields": {"Waypoints": [{"ref": f"Paths/{name}/W{i}"} for i in range(len(points))],
                                                       "IsCurved": curved, "IsClosed": closed}}],
            "children": [{"name": f"W{i}", "position": [x, y, 0]} for i, (x, y) in enumerate(points)]}


def top_level_spans(text):
    """(name, start, end) of each top-level object of the scene's "objects" list."""
    spans = []
    for m in re.finditer(r'^ \{\s*"name": "([^"]+)"', text, re.M):
        spans.append([m.group(1), m.start()])
    ends = [s[1] for s in spans[1:]] + [text.rindex("]")]
    out = []
    for (name, start), end in zip(spans, ends):
        chunk = text[start:end].rstrip()
        if chunk.endswith(","):
            chunk = chunk[:-1]
        out.append((name, start, start + len(chunk)))
    return out


def dump(obj):
    body = json.dumps(obj, indent=1, ensure_ascii=False)
    # Short arrays of numbers and small records stay on one line, as in the rest of the scene.
    body = re.sub(r"\[\s*([-0-9.eE,\s]+?)\s*\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", body)
    body = re.sub(r"\{\s*(\"[^{}\[\]]{0,90}?)\s*\}", lambda m: "{" + re.sub(r"\s*\n\s*", " ", m.group(1)) + "}", body)
    body = re.sub(r'^\{\s*"name"', '{"name"', body)
    return "\n".join(" " + line for line in body.split("\n"))


def main():
    text = open(SCENE, encoding="utf-8").read()
    scene = json.loads(text)
    objects = {o["name"]: o for o in scene["objects"]}
    waves = objects["Waves"]
    kept = {c["name"]: c for c in waves.get("children", [])}
    children = []
    for i, level in enumerate(LEVELS):
        if level is None:
            wave = copy.deepcopy(kept[f"Wave{i + 1}"])
            fields = wave["components"][0]["fields"]
            # Entries of the kinds EXTRA adds are its own: a second run replaces them instead of adding more.
            added = {e["spawnObject"] for e in EXTRA.get(i + 1, [])}
            fields["spawns"] = [e for e in fields["spawns"] if e["spawnObject"] not in added] + EXTRA.get(i + 1, [])
            children.append(wave)
        else:
            children.append(wave_object(i, level))
    waves = {"name": "Waves",
             "components": [{"type": "ZARWaves", "fields": {"waves": [{"ref": f"Waves/{c['name']}"} for c in children]}}],
             "children": children}
    paths = copy.deepcopy(objects["Paths"])
    own = {c["name"] for c in paths["children"]}
    for name, (curved, closed, pts) in PATHS.items():
        if name in own:
            paths["children"] = [c for c in paths["children"] if c["name"] != name]
        paths["children"].append(path_object(name, curved, closed, pts))

    replaced = {"Waves": dump(waves), "Paths": dump(paths)}
    out, at = [], 0
    for name, start, end in top_level_spans(text):
        if name in replaced:
            out.append(text[at:start])
            out.append(replaced[name])
            at = end
    out.append(text[at:])
    new = "".join(out)

    # The controller's endless-mode record is the one setting outside those objects.
    new_scene = json.loads(new)
    ctrl = next(o for o in new_scene["objects"] if o["name"] == "GameController")
    em = ctrl["components"][0]["fields"]["endlessMode"]
    if em != ENDLESS:
        old = re.search(r'"endlessMode": \{[^}]*\}', new)
        new = new[:old.start()] + '"endlessMode": ' + json.dumps(ENDLESS) + new[old.end():]
    json.loads(new)
    open(SCENE, "w", encoding="utf-8").write(new)
    print(f"{len(children)} waves written")


if __name__ == "__main__":
    sys.exit(main())
