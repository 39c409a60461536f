#!/usr/bin/env python3
"""Writes the bank's decor and scene props into the bank scenes data/scenes/World<n>.json.

    python3 tools/decor_scenes.py          rewrite the decor of every bank scene
    python3 tools/decor_scenes.py --check  write nothing; fail when a scene differs

For every bank scene this writes one top-level object "Decor", laid out
around the floor plan (the rooms' BoxColliders, as rooms/BankLook measures
them, with the street in front):

  * "Surroundings": a ChangeMatDayNight over trees along the lawn (each a
    RandomSkin of three crowns) and the houses across the street (a RandomSkin
    by bank: one look per bank, the last one in an in-game event), so they
    take the night tint at 18:00 and lose it at 05:30;
  * "StreetLights": lamp posts along the near side of the street, whose
    lights (a bulb and a pool of light, inactive by day) the StreetLight
    switches;
  * "Sea" in the banks with an oil rig or a cruise ship: water east of the
    plan (ChangeMatDayNight with its water colours, foam and edges at night);
  * "Entrance": the teller room's front door, a DoorControl that customers
    (layer "Customer") open as they come near;
  * "Pinwheel": a sign by the entrance that spins (SelfRotate);
  * "Bench": a passer-by sitting by the street (AnimationClipName, sit_down);
  * "PoolPreload": a PreLoadObjectSpawn of every pool the bank spawns from.

It also writes data/animation/HumanClips.json, the controller of the props'
human models: one looping state per HUMAN_CLIP member of
src/world/characters/CharacterEnums.h. Everything it writes it also removes
first, so running it again brings the scenes in line.
"""

import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import ROOT, dump, render_scene, rewrite_scenes  # noqa: E402  (the scenes' shared text layout)
from teller_scenes import BODY  # noqa: E402  (a person's body)

DECOR = "Decor"
MARGIN = 10  # lawn around the plan, as rooms/BankLook lays it
LAMP_SPACING = 14
WATER_ROOMS = {"OilRig", "OilComplex", "Cruise"}
# Pools the banks spawn from, with the instances made when the scene starts.
POOLS = [("Customer", 12), ("CarCustomer", 8), ("CarNight", 4), ("CoinFly", 8),
         ("FillSprite", 4), ("ObjStuff", 4), ("FxUpgrade", 2), ("FxConfetti", 1)]
CLIPS_FILE = os.path.join(ROOT, "data", "animation", "HumanClips.json")
ENUMS_FILE = os.path.join(ROOT, "src", "world", "characters", "CharacterEnums.h")


def r(v):
    return round(v, 2)


def at(name, position, components=None, children=None, active=True, euler=None):
    o = {"name": name, "position": [r(p) for p in position]}
    if euler is not None:
        o["rotation"] = euler
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def part(shape, offset, size, colour, euler=None):
    p = {"shape": shape, "offset": offset, "size": size, "color": colour + [1] if len(colour) == 3 else colour}
    if euler is not None:
        p["euler"] = euler
    return p


def tinted(*parts):
    """A view with a white material, so the decor's tint shows on it."""
    return [{"type": "View", "parts": list(parts)}, {"type": "MeshRenderer", "materials": [[1, 1, 1, 1]]}]


def plan_bounds(doc):
    rooms = next(o for o in doc["objects"] if o.get("name") == "Rooms")["children"]
    xs, zs = [], []
    for room in rooms:
        box = next((c for c in room.get("components", []) if c.get("type") == "BoxCollider"), None)
        centre = box.get("center", [0, 0, 0]) if box else [0, 0, 0]
        size = box["size"] if box else [10, 4, 10]
        p = room.get("position", [0, 0, 0])
        xs += [p[0] + centre[0] - size[0] / 2, p[0] + centre[0] + size[0] / 2]
        zs += [p[2] + centre[2] - size[2] / 2, p[2] + centre[2] + size[2] / 2]
    names = {room["name"] for room in rooms}
    customers = next(room for room in rooms if room["name"] == "Customers")
    return min(xs), max(xs), min(zs), max(zs), names, customers


def tree(name, position, k):
    crowns = [
        at("Round", [0, 0, 0], tinted(part("Sphere", [0, 3.2, 0], [2.6, 2.6, 2.6], [0.3, 0.6, 0.28]))),
        at("Tall", [0, 0, 0], tinted(part("Capsule", [0, 3.4, 0], [1.8, 3.6, 1.8], [0.22, 0.52, 0.3]))),
        at("Pine", [0, 0, 0], tinted(part("Cylinder", [0, 3.0, 0], [2.4, 2.4, 2.4], [0.18, 0.45, 0.25]),
                                     part("Cylinder", [0, 4.2, 0], [1.4, 1.6, 1.4], [0.18, 0.45, 0.25]))),
    ]
    trunk = part("Cylinder", [0, 1, 0], [0.45, 2, 0.45], [0.45, 0.3, 0.18])
    return at(name, position, tinted(trunk) + [
        {"type": "RandomSkin", "m_usingScene": False,
         "m_listSkin": [f"{DECOR}/Surroundings/{name}/{c['name']}" for c in crowns]}],
        crowns)


def house_skins(width):
    """The houses across the street, one look per bank and one for events."""
    looks = [
        ("Brick", [0.72, 0.4, 0.32], [0.35, 0.22, 0.2], 5),
        ("Offices", [0.7, 0.76, 0.82], [0.3, 0.36, 0.44], 9),
        ("Harbour", [0.56, 0.6, 0.5], [0.5, 0.3, 0.2], 4),
        ("Adobe", [0.86, 0.72, 0.5], [0.7, 0.55, 0.35], 3),
        ("Festive", [0.92, 0.9, 0.86], [0.75, 0.15, 0.15], 5),
    ]
    skins = []
    for name, wall, roof, height in looks:
        parts = []
        n = max(3, int(width // 12))
        for i in range(n):
            x = -width / 2 + (i + 0.5) * width / n
            h = height + (i % 3)
            parts.append(part("Box", [r(x), h / 2, 0], [r(width / n - 1.5), h, 7], wall))
            parts.append(part("Box", [r(x), h + 0.3, 0], [r(width / n - 1.0), 0.6, 7.6], roof))
            for wx in (-1.5, 1.5):
                parts.append(part("Box", [r(x + wx), r(h * 0.6), 3.55], [1.2, 1.2, 0.1], [0.95, 0.88, 0.55]))
        skins.append(at(name, [0, 0, 0], tinted(*parts)))
    return skins


def lamp(i, x, z):
    path = f"{DECOR}/StreetLights/Lamp{i}/Light"
    pole = part("Cylinder", [0, 2.2, 0], [0.25, 4.4, 0.25], [0.25, 0.27, 0.3])
    arm = part("Box", [0, 4.4, -0.6], [0.2, 0.2, 1.4], [0.25, 0.27, 0.3])
    light = at("Light", [0, 0, -1.2], [{"type": "View", "parts": [
        part("Sphere", [0, 4.2, 0], [0.7, 0.7, 0.7], [1, 0.93, 0.55]),
        part("Cylinder", [0, 0.08, 0], [6, 0.05, 6], [1, 0.88, 0.45, 0.35])]}], active=False)
    return at(f"Lamp{i}", [x, 0, z], [{"type": "View", "parts": [pole, arm]}], [light]), path


def decor(doc, world):
    x0, x1, z0, z1, names, customers = plan_bounds(doc)
    cx = (x0 + x1) / 2
    width = x1 - x0 + 2 * MARGIN
    street = z0 - MARGIN - 5  # the street's centre line, as rooms/BankLook draws it
    # Trees along the lawn's front edge and its sides.
    trees = []
    k = 0
    for x in range(int(x0 - MARGIN + 3), int(x1 + MARGIN - 2), 9):
        trees.append(tree(f"Tree{k}", [x, 0, street + 6.5], k))
        k += 1
    for side in (x0 - MARGIN + 3, x1 + MARGIN - 3):
        for z in range(int(z0 + 4), int(z1), 12):
            trees.append(tree(f"Tree{k}", [side, 0, z], k))
            k += 1
    skins = house_skins(width)
    houses = at("Houses", [cx, 0, street - 11], [
        {"type": "RandomSkin", "m_usingScene": True,
         "m_listSkin": [f"{DECOR}/Surroundings/Houses/{s['name']}" for s in skins]}], skins)
    surroundings = at("Surroundings", [0, 0, 0], [{"type": "ChangeMatDayNight"}], trees + [houses])

    lamps, lights = [], []
    n = max(2, int(width // LAMP_SPACING))
    for i in range(n):
        x = x0 - MARGIN + (i + 0.5) * width / n
        obj, path = lamp(i, r(x), street + 4.8)
        lamps.append(obj)
        lights.append(path)
    street_lights = at("StreetLights", [0, 0, 0], [{"type": "StreetLight", "m_light": lights}], lamps)

    # The teller room's front door, by the customers' way in (front left).
    cp = customers.get("position", [0, 0, 0])
    box = next(c for c in customers["components"] if c.get("type") == "BoxCollider")
    hx, hz = box["size"][0] / 2, box["size"][2] / 2
    door_at = [cp[0] - hx + 3.5, 0, cp[2] - hz + 0.15]
    entrance = at("Entrance", door_at, [
        {"type": "DoorControl", "m_target": -100, "m_layerNames": ["Customer"], "m_radiusCast": 3,
         "m_isAutoOpen": True},
        {"type": "View", "parts": [part("Box", [1.2, 1.3, 0], [2.4, 2.6, 0.15], [0.55, 0.75, 0.85, 0.8]),
                                   part("Box", [2.3, 1.3, -0.12], [0.12, 0.5, 0.1], [0.85, 0.7, 0.2])]}])
    pinwheel_at = [cp[0] - hx + 7.5, 0, cp[2] - hz - 1.5]
    blades = [part("Box", [0, 1.1, 0], [0.6, 2.2, 0.1], [0.95, 0.78, 0.2], [0, 0, a]) for a in (0, 90, 180, 270)]
    pinwheel = at("Pinwheel", pinwheel_at, [{"type": "View", "parts": [
        part("Cylinder", [0, 2.5, 0], [0.2, 5, 0.2], [0.4, 0.4, 0.45])]}], [
        at("Wheel", [0, 5.2, -0.25], [{"type": "SelfRotate", "speed": 90},
                                      {"type": "View", "parts": blades}])])
    bench = at("Bench", [x1 - 4, 0, street + 6.5], [
        {"type": "View", "parts": [part("Box", [0, 0.5, 0], [2.4, 0.15, 0.8], [0.55, 0.38, 0.22]),
                                   part("Box", [0, 0.25, 0], [2.2, 0.5, 0.5], [0.3, 0.3, 0.32])]}], [
        at("Sitter", [0, 0, 0], [{"type": "AnimationClipName", "m_humanClip": "sit_down"},
                                 {"type": "Animator", "m_Controller": "HumanClips"},
                                 {"type": "View", "parts": BODY}], euler=[0, 180, 0])])
    children = [surroundings, street_lights]
    if names & WATER_ROOMS:
        sea_w = 400
        children.append(at("Sea", [x1 + MARGIN + 1 + sea_w / 2, 0, (z0 + z1) / 2], [
            {"type": "View", "parts": [part("Box", [0, 0, 0], [sea_w, 0.06, 600], [1, 1, 1])]},
            {"type": "MeshRenderer", "materials": [{"color": [0.3, 0.62, 0.86, 1], "colors": {
                "_DepthGradientShallow": [0.3, 0.62, 0.86, 1]}, "floats": {"_EdgeBlend": 0, "_HQFoam": 0}}]},
            {"type": "ChangeMatDayNight", "m_isWater": True, "m_colorDayWater": [0.3, 0.62, 0.86, 1]}]))
    children += [entrance, pinwheel, bench]
    preload = {"type": "PreLoadObjectSpawn",
               "m_listObjectSpawn": [{"_strnName": n, "_numSpawn": c} for n, c in POOLS]}
    children.append(at("PoolPreload", [0, 0, 0], [preload]))
    return {"name": DECOR, "children": children}


def fill_scene(doc, world):
    objects = [o for o in doc["objects"] if o.get("name") != DECOR]
    where = next((i for i, o in enumerate(objects) if o.get("name") == "BankLook"), len(objects))
    objects.insert(where, decor(doc, world))
    doc["objects"] = objects


def human_clips():
    """The props' animator controller: a looping state per HUMAN_CLIP member."""
    with open(ENUMS_FILE, encoding="utf-8") as f:
        text = f.read()
    body = re.search(r"MH_ENUM\(HUMAN_CLIP,(.*?)\)\n", text, re.S).group(1)
    names = re.findall(r"([A-Za-z_0-9]+)\s*=\s*\d+", body)
    doc = {"clips": {n: 1.0 for n in names}, "default": "idle_stand",
           "states": [{"name": n, "clip": n, "loop": True} for n in names]}
    return "// The props' human models: one looping state per HUMAN_CLIP member (tools/decor_scenes.py).\n" + \
        dump(doc) + "\n"


def main():
    text = human_clips()
    check = "--check" in sys.argv
    with open(CLIPS_FILE, encoding="utf-8") if os.path.exists(CLIPS_FILE) else open(os.devnull) as f:
        same = f.read() == text
    if not check and not same:
        with open(CLIPS_FILE, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", os.path.relpath(CLIPS_FILE, ROOT))
    code = rewrite_scenes(lambda path, world: render_scene(
        path, lambda doc: fill_scene(doc, world), "// Decor and scene props: tools/decor_scenes.py."),
        "tools/decor_scenes.py")
    if check and not same:
        print("out of date (run tools/decor_scenes.py):", CLIPS_FILE)
        return 1
    return code


if __name__ == "__main__":
    sys.exit(main())
