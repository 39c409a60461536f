#!/usr/bin/env python3
"""Writes the two event worlds' scene props into data/scenes/EventChristmas.json
and data/scenes/EventHeaven.json.

    python3 tools/event_scenes.py          rewrite them
    python3 tools/event_scenes.py --check  write nothing; fail when a scene differs

Each scene gains one root object "EventScene" holding its controller and props:

  * Christmas: the tree (ten looks, one per machine rank, and six fences),
    ten gift boxes of three looks each under it, the display box and the
    point it opens at, the candy table with four slots, the house with its
    chimney points, the sleigh with its reindeer and riding Santa, its ways
    in and out, and the walking Santa;
  * Heaven: the apple tree (ten looks), ten apple sets, the opened apple
    with its layers and core, the steak table with six places, and the
    snake walking between them; and the party of the cruise room (the
    party venue, in its Heaven mode): two chair places at each bench, a
    food place at each food table, the DJ booth with its mirror ball, the
    dance floor, the guests' way in and out and two money emitters.

Each event world is a bank too: the tool lays out the rooms its world
folder's tables name round the props (PLANS: a collider on layer Room and
a "Lock" child each, kept with what the room tools wrote into them), lists
them in GameManager.m_listRoom and frames the camera over them; the bank
scene tools then fill those rooms as they fill a bank's.

The props darken with the night as the banks' surroundings do: each
prop's look carries a white material that a ChangeMatDayNight on the
"EventScene" root (and one on the gift machine) tints at 18:00 and clears at
05:30; the Christmas world stands on a snow field that darkens with them.
The characters (Santa, the sleigh, the snake) keep their colours. The gift
machine keeps its collider; its own look becomes the tree's
pedestal. Everything written is removed first, so a second run changes
nothing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance  # noqa: E402
from room_scenes import SCENES, render_scene, rewrite_files, room_objects  # noqa: E402
from teller_scenes import BODY  # noqa: E402  (a character's body)

ROOT = "EventScene"
NOTE = "// Event scene props and controller: tools/event_scenes.py."
TREE_AT = [0, 0, 2]


def r(v):
    return round(v, 3)


def vec(v):
    return [r(x) for x in v]


def part(shape, offset, size, color):
    return {"shape": shape, "offset": vec(offset), "size": vec(size), "color": color}


def obj(name, position, parts=None, children=None, components=None, **extra):
    o = {"name": name, "position": vec(position)}
    o.update(extra)
    comps = list(components or [])
    if parts:
        comps.append({"type": "View", "parts": parts})
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


NIGHT = {"type": "ChangeMatDayNight"}
WHITE = {"type": "MeshRenderer", "materials": [[1, 1, 1, 1]]}


def night_lit(o):
    """A white material on every look in `o`, so a ChangeMatDayNight above it tints it."""
    comps = o.get("components", [])
    if any(c.get("type") == "View" for c in comps) and not any(
            c.get("type") == "MeshRenderer" for c in comps):
        comps.append(dict(WHITE))
    for child in o.get("children", []):
        night_lit(child)
    return o


def pedestal(doc, color):
    """The gift machine's own look becomes a flat pedestal under the tree."""
    machine = next(o for o in doc["objects"] if o.get("name") == "GiftMachine")
    machine["components"] = [c for c in machine["components"]
                             if c.get("type") not in ("MeshRenderer", "ChangeMatDayNight")]
    for c in machine["components"]:
        if c.get("type") == "View":
            c["parts"] = [part("Cylinder", [0, 0.05, 0], [4.6, 0.1, 4.6], color)]
    machine["components"] += [dict(WHITE), dict(NIGHT)]


# The event bank's floor plan (x, z of each room's centre; its width and depth),
# in room-kind order as GameManager.m_listRoom lists them. The rooms stand
# as a bank's do, round the props in front on the right (x -6..6, z -6..10),
# the teller counters and the lot along the street side.
PLANS = {
    101: [("MoneyPrint", [-19, 32], [14, 14]), ("DaySecurity", [-21, 18], [10, 12]),
          ("Customers", [-16, 2], [20, 16]), ("Intern", [-11, 18], [10, 12]),
          ("Vault", [-14, 46], [16, 12]), ("FileAssessment", [0, 18], [12, 12]),
          ("ObjectEvaluation", [-6, 32], [12, 14]), ("ParkingLot", [-38, 2], [24, 16]),
          ("MoneyLaundry", [-38, 26], [24, 20])],
    102: [("MoneyPrint", [-19, 32], [14, 14]), ("DaySecurity", [-21, 18], [10, 12]),
          ("Customers", [-16, 2], [20, 16]), ("Intern", [-11, 18], [10, 12]),
          ("FileAssessment", [0, 18], [12, 12]), ("ObjectEvaluation", [-6, 32], [12, 14]),
          ("ParkingLot", [-38, 2], [24, 16]), ("Cruise", [-14, 46], [16, 12])],
}
# The opening overview over the whole plan (a bank's tilt and reach), the
# camera's pan bounds round it and its zoom range: in to the props at a
# glance, out to the whole bank.
CAMERA = {"position": [-20, 60, -61.69], "rotation": [35, 0, 0], "size": 63,
          "BoundsX": [-40, 0], "BoundsZ": [-83.69, -39.69], "ZoomBounds": [5, 63],
          "m_offset": [0, 0, -85.69]}


def frame(doc):
    rig = next(o for o in doc["objects"] if o.get("name") == "CameraRig")
    cam = rig["children"][0]
    cam["position"], cam["rotation"] = CAMERA["position"], CAMERA["rotation"]
    for c in cam["components"]:
        if c.get("type") == "Camera":
            c["orthographicSize"] = CAMERA["size"]
        if c.get("type") == "CameraHandler":
            for k in ("BoundsX", "BoundsZ", "ZoomBounds", "m_offset"):
                c[k] = CAMERA[k]


def floor_plan(doc, world):
    """The event bank's room objects as a bank scene holds them (a collider on
    layer Room, a "Lock" child on layer Lock), kept with what the room tools
    wrote into them, and GameManager.m_listRoom listing them."""
    objs = doc["objects"]
    rooms = next(o for o in objs if o.get("name") == "Rooms")
    old = {c.get("name"): c for c in rooms.get("children", [])}
    plan = []
    for kind, (x, z), (sx, sz) in PLANS[world]:
        room = old.get(kind) or {"name": kind, "children": []}
        room["layer"] = "Room"
        room["position"] = [x, 0, z]
        comps = room.setdefault("components", [])
        if not any(c.get("type") == "Room" for c in comps):
            comps.insert(0, {"type": "Room", "m_type": kind})
        comps[:] = [c for c in comps if c.get("type") != "BoxCollider"]
        comps.append({"type": "BoxCollider", "center": [0, 2, 0], "size": [sx, 4, sz]})
        children = room.setdefault("children", [])
        if not any(c.get("name") == "Lock" for c in children):
            children.insert(0, {"name": "Lock", "layer": "Lock", "position": [0, 1.5, 0],
                                "components": [{"type": "BoxCollider", "size": [3, 3, 3]}]})
        plan.append(room)
    rooms["children"] = plan
    gm = next(o for o in objs if o.get("name") == "GameManager")
    manager = next(c for c in gm["components"] if c.get("type") == "GameManager")
    manager["m_listRoom"] = [f"Rooms/{kind}" for kind, _, _ in PLANS[world]]


def place(doc, root, world):
    frame(doc)
    floor_plan(doc, world)
    objs = doc["objects"]
    objs[:] = [o for o in objs if o.get("name") != ROOT]
    at = next((i for i, o in enumerate(objs) if o.get("name") == "CameraRig"), len(objs))
    objs.insert(at, root)


# ---- Christmas -------------------------------------------------------------------------------

GREEN = [[0.1, 0.45, 0.2, 1], [0.08, 0.5, 0.25, 1], [0.05, 0.55, 0.3, 1]]
BOX_LOOKS = [([0.85, 0.15, 0.15, 1], [0.95, 0.85, 0.2, 1]),
             ([0.2, 0.35, 0.85, 1], [0.95, 0.95, 0.95, 1]),
             ([0.6, 0.2, 0.7, 1], [0.3, 0.85, 0.4, 1])]


def christmas_tree_look(rank):
    """Rank 1 a sapling; each rank taller with more tiers and ornaments; a star from rank 6."""
    h = 2.0 + 0.35 * rank
    tiers = 2 + (rank + 1) // 3
    parts = [part("Cylinder", [0, 0.4, 0], [0.5, 0.8, 0.5], [0.45, 0.28, 0.12, 1])]
    for t in range(tiers):
        y = 0.8 + (h - 0.8) * (t + 0.5) / tiers
        w = (2.2 + 0.15 * rank) * (1 - t / (tiers + 0.5))
        parts.append(part("Sphere", [0, y, 0], [w, (h - 0.8) / tiers * 1.4, w], GREEN[t % 3]))
    for k in range(rank):
        t = k % tiers
        y = 0.8 + (h - 0.8) * (t + 0.5) / tiers
        w = (2.2 + 0.15 * rank) * (1 - t / (tiers + 0.5)) / 2
        ang = [(0.9, -0.5), (-0.8, -0.6), (0.1, -1.0), (0.7, 0.6), (-0.6, 0.7)][k % 5]
        parts.append(part("Sphere", [ang[0] * w * 0.8, y, ang[1] * w * 0.8], [0.28, 0.28, 0.28],
                          [[0.95, 0.2, 0.2, 1], [0.95, 0.8, 0.2, 1], [0.3, 0.5, 0.95, 1]][k % 3]))
    if rank >= 6:
        parts.append(part("Sphere", [0, h + 0.3, 0], [0.5, 0.5, 0.5], [1, 0.9, 0.2, 1]))
    return obj(f"Tree_Lv{rank}", [0, 0, 0], parts, active=rank == 1)


def fence(k):
    posts = 4 + 2 * k
    radius = 2.6 + 0.1 * k
    import math
    parts = []
    for i in range(posts):
        a = 2 * math.pi * i / posts
        parts.append(part("Box", [math.cos(a) * radius, 0.25 + 0.05 * k, math.sin(a) * radius],
                          [0.15, 0.5 + 0.1 * k, 0.15], [0.95, 0.95, 0.95, 1]))
    return obj(f"Fence{k}", [0, 0, 0], parts, active=k == 0)


BOX_PLACES = [[0, 0, -1.9], [-1.6, 0, -1.2], [1.6, 0, -1.2], [-2.1, 0, 0.3], [2.1, 0, 0.3],
              [-1.0, 0, -2.2], [1.0, 0, -2.2], [-1.9, 0, 1.5], [1.9, 0, 1.5], [0.6, 0, -1.5]]


def box_looks(size):
    looks = []
    for j, (body, ribbon) in enumerate(BOX_LOOKS):
        s = size * (1 + 0.12 * j)
        looks.append(obj(f"Look{j}", [0, 0, 0], [
            part("Box", [0, s / 2, 0], [s, s, s], body),
            part("Box", [0, s / 2, 0], [s * 1.02, s * 1.02, s * 0.2], ribbon),
            part("Box", [0, s + 0.06, 0], [s * 0.4, 0.12, s * 0.4], ribbon)]))
    return looks


def gift_box(name, position, size, path):
    return obj(name, position, children=box_looks(size), components=[
        {"type": "GiftBoxEvent", "m_listSkin": [f"{path}/Look{j}" for j in range(len(BOX_LOOKS))]}])


def christmas(doc):
    pedestal(doc, [0.95, 0.97, 1, 1])
    base = ROOT
    tx, ty, tz = TREE_AT
    tree = night_lit(obj("Tree", TREE_AT, children=[christmas_tree_look(k) for k in range(1, 11)]))
    fences = night_lit(obj("Fence", TREE_AT, children=[fence(k) for k in range(6)]))
    boxes = [night_lit(gift_box(f"Box{i}", [tx + p[0], 0, tz + p[2]], 0.55 + 0.05 * (i % 3),
                                f"{base}/GiftBoxes/Box{i}")) for i, p in enumerate(BOX_PLACES)]
    display = night_lit(dict(gift_box("DisplayBox", [0, 0, 0], 0.6, f"{base}/DisplayBox"),
                             active=False))
    table = night_lit(obj("CandyTable", [4, 0, -1.5], [part("Box", [0, 0.4, 0], [2.2, 0.8, 1.4],
                                                             [0.55, 0.35, 0.2, 1])]))
    # Just above the lawn the bank is drawn on (its top at -0.05), under the floor.
    snow = night_lit(obj("Snow", [0, 0, 0], [part("Box", [0, -0.28, 0], [400, 0.5, 400],
                                                   [0.9, 0.93, 0.97, 1])]))
    slots = [obj(f"Slot{i}", [4 + x, 0.9, -1.5 + z], None)
             for i, (x, z) in enumerate([(-0.6, -0.3), (0.6, -0.3), (-0.6, 0.35), (0.6, 0.35)])]
    house = night_lit(obj("House", [-4, 0, 5.5], [
        part("Box", [0, 1.4, 0], [3.2, 2.8, 2.2], [0.7, 0.3, 0.25, 1]),
        part("Box", [0, 2.95, 0], [3.4, 0.3, 2.4], [0.95, 0.95, 1, 1]),
        part("Box", [0.4, 3.5, -0.4], [0.6, 1.0, 0.6], [0.6, 0.25, 0.2, 1]),
        part("Box", [0, 0.6, -1.12], [1.0, 1.2, 0.05], [0.15, 0.1, 0.08, 1])]))
    chimney = [obj("ChimneyTop", [-3.6, 3.1, 5.1], None), obj("ChimneyHalf", [-3.6, 1.6, 5.1], None),
               obj("Fireplace", [-4, 0, 4.1], None)]
    points = [obj("SantaStart", [-2.9, 3.1, 5.6], None), obj("BoxPoint", [-1.2, 0, 0.9], None),
              obj("CandyPoint", [4, 0, -2.6], None), obj("OpenPoint", [0, 4, -3], None, scale=[2.5, 2.5, 2.5]),
              obj("CandySpawn", [0, 9, -6], None)] + chimney
    way_in = [[-20, 10, 16], [-14, 8, 13], [-8, 6, 9], [-4, 4.2, 6.8], [-2.4, 3.4, 5.9]]
    way_out = [[-2.4, 3.4, 5.9], [2, 5, 8], [8, 7.5, 11], [14, 9.5, 14], [20, 11, 17]]
    ways = [obj("SleighIn", [0, 0, 0], children=[obj(f"P{i}", p) for i, p in enumerate(way_in)]),
            obj("SleighOut", [0, 0, 0], children=[obj(f"P{i}", p) for i, p in enumerate(way_out)])]
    red = [0.85, 0.1, 0.1, 1]
    rider = obj("Rider", [0, 0.6, 0.3], [
        part("Box", [0, 0.5, 0], [0.6, 0.7, 0.4], red),
        part("Sphere", [0, 1.05, 0], [0.4, 0.4, 0.4], [0.96, 0.8, 0.65, 1]),
        part("Sphere", [0, 0.9, -0.18], [0.35, 0.3, 0.2], [0.97, 0.97, 0.97, 1])])
    reindeer = [obj(f"Reindeer{i}", [x, 0, -2.0 - 1.3 * (i // 2)], [
        part("Box", [0, 0.7, 0], [0.45, 0.5, 1.0], [0.55, 0.35, 0.2, 1]),
        part("Sphere", [0, 1.1, -0.55], [0.35, 0.35, 0.4], [0.55, 0.35, 0.2, 1]),
        part("Box", [0, 1.45, -0.55], [0.6, 0.3, 0.08], [0.85, 0.75, 0.55, 1])])
        for i, x in enumerate([-0.4, 0.4])]
    sleigh = obj("Sleigh", way_in[1], [
        part("Box", [0, 0.45, 0], [1.3, 0.6, 2.0], red),
        part("Box", [0, 0.1, 0], [1.4, 0.1, 2.3], [0.95, 0.85, 0.2, 1])],
        children=[rider] + reindeer, components=[
            {"type": "ChristmasSleigh", "m_listAnimReindeer": [f"{base}/Sleigh/Reindeer{i}" for i in range(2)],
             "m_Santa": f"{base}/Sleigh/Rider"}])
    santa_body = [dict(p, color=red) if p["role"] in ("Torso",) else p for p in BODY]
    santa_body = santa_body + [part("Sphere", [0, 1.9, -0.2], [0.4, 0.35, 0.2], [0.97, 0.97, 0.97, 1]),
                               part("Sphere", [0, 2.4, 0], [0.35, 0.3, 0.35], red)]
    pts = f"{base}/Points"
    santa = obj("Santa", [-2.9, 3.1, 5.6], santa_body, components=[
        {"type": "SantaClaus", "m_startPoint": f"{pts}/SantaStart",
         "m_arrPointInChimney": [f"{pts}/ChimneyTop", f"{pts}/ChimneyHalf", f"{pts}/Fireplace"],
         "m_point_Box": f"{pts}/BoxPoint", "m_point_candy": f"{pts}/CandyPoint", "m_speed": 2.0}],
        active=False)
    controller = {
        "type": "ChristmasEvent", "m_Tree": f"{base}/Tree",
        "m_santaClaus": f"{base}/Santa", "m_christmasSleigh": f"{base}/Sleigh",
        "m_pointSleigh_MoveIn": f"{base}/Ways/SleighIn", "m_pointSleigh_MoveOut": f"{base}/Ways/SleighOut",
        "m_MeshFence": f"{base}/Fence",
        "m_listTreeLevel": [f"{base}/Tree/Tree_Lv{k}" for k in range(1, 11)],
        "m_listMeshFence": [f"{base}/Fence/Fence{k}" for k in range(6)],
        "m_effectSmoke": "EventStaff/Smoke", "m_pointOnpenBox": f"{pts}/OpenPoint",
        "m_listGiftBox": [f"{base}/GiftBoxes/Box{i}" for i in range(len(BOX_PLACES))],
        "m_CurrrentgiftBox": f"{base}/DisplayBox", "m_candySpawn": f"{pts}/CandySpawn",
        "m_startPosCandy": [f"{base}/CandySlots/Slot{i}" for i in range(4)], "maxcandy": 6}
    root = {"name": ROOT, "components": [controller, dict(NIGHT)], "children": [
        snow, tree, fences, {"name": "GiftBoxes", "children": boxes}, display, table,
        {"name": "CandySlots", "children": slots}, house, {"name": "Points", "children": points},
        {"name": "Ways", "children": ways}, sleigh, santa]}
    place(doc, root, 101)


# ---- Heaven ----------------------------------------------------------------------------------

LEAF = [[0.45, 0.75, 0.35, 1], [0.4, 0.7, 0.3, 1], [0.6, 0.8, 0.3, 1], [0.85, 0.8, 0.3, 1]]


def apple_tree_look(rank):
    h = 2.2 + 0.3 * rank
    w = 2.4 + 0.2 * rank
    leaf = LEAF[min((rank - 1) // 3, 3)]
    parts = [part("Cylinder", [0, h * 0.3, 0], [0.5, h * 0.6, 0.5], [0.5, 0.33, 0.18, 1]),
             part("Sphere", [0, h * 0.75, 0], [w, h * 0.6, w], leaf)]
    if rank >= 4:
        parts.append(part("Sphere", [0, h * 1.0, 0], [w * 0.6, h * 0.4, w * 0.6], leaf))
    return obj(f"Tree_Lv{rank}", [0, 0, 0], parts, active=rank == 1)


def apple_positions(rank):
    """Apples on the crown's front: two at rank 1, one more every rank, up to eight."""
    import math
    h = 2.2 + 0.3 * rank
    w = 2.4 + 0.2 * rank
    n = min(2 + (rank - 1), 8)
    out = []
    for i in range(n):
        a = math.pi * (0.15 + 0.7 * i / max(n - 1, 1))
        out.append([math.cos(a) * w * 0.5, h * 0.8 + 0.35 * (i % 2), TREE_AT[2] - math.sin(a) * w * 0.5])
    return out


def apple(name, position):
    return obj(name, position, children=[obj("Model", [0, 0, 0], [
        part("Sphere", [0, 0, 0], [0.4, 0.4, 0.4], [0.9, 0.15, 0.15, 1]),
        part("Box", [0, 0.22, 0], [0.05, 0.15, 0.05], [0.4, 0.25, 0.1, 1])])],
        components=[{"type": "AppleOntree", "m_timeGrow": 30}])


def heaven(doc):
    pedestal(doc, [0.85, 0.95, 0.75, 1])
    base = ROOT
    tree = night_lit(obj("Tree", TREE_AT, children=[apple_tree_look(k) for k in range(1, 11)]))
    sets = [night_lit(obj(f"Apples_Lv{k}", [0, 0, 0], children=[
        apple(f"Apple{i}", [p[0], p[1], p[2]]) for i, p in enumerate(apple_positions(k))],
        active=k == 1)) for k in range(1, 11)]
    layers = [obj("Layer0", [0, 0, 0], [part("Sphere", [0, 0, 0], [1, 1, 1], [0.9, 0.15, 0.15, 1])]),
              obj("Layer1", [0, 0, 0], [part("Sphere", [0, 0, 0], [0.85, 0.85, 0.85], [0.95, 0.9, 0.7, 1])]),
              obj("Layer2", [0, 0, 0], [part("Sphere", [0, 0, 0], [0.7, 0.7, 0.7], [0.98, 0.95, 0.8, 1])]),
              obj("Core", [0, 0, 0], [part("Sphere", [0, 0, 0], [0.4, 0.5, 0.4], [1, 0.85, 0.2, 1])])]
    open_apple = obj("OpenApple", [0, 4, -3], children=layers, components=[
        {"type": "AppleHeaven", "m_listObjShow": [f"{base}/OpenApple/{l['name']}" for l in layers]}],
        active=False)
    table = night_lit(obj("SteakTable", [4, 0, -1],
                          [part("Box", [0, 0.4, 0], [3.0, 0.8, 2.2], [0.95, 0.95, 0.9, 1])]))
    places = [(-1.1, -0.6), (0, -0.6), (1.1, -0.6), (-1.1, 0.6), (0, 0.6), (1.1, 0.6)]
    slots = [obj(f"Place{i}", [4 + x, 0.9, -1 + z]) for i, (x, z) in enumerate(places)]
    snake_parts = [part("Sphere", [0, 0.12, 0.25 * k], [0.28 - 0.02 * k, 0.24 - 0.02 * k, 0.3],
                        [0.25, 0.6 - 0.04 * k, 0.2, 1]) for k in range(6)]
    snake = obj("Snake", [4 - 1.1, 0.85, -1.6], snake_parts, components=[
        {"type": "Snake", "m_speed": 0.6,
         "m_path": [f"{base}/SteakPlaces/Place{i}" for i in (0, 1, 2, 5, 4, 3)]}])
    points = [obj("OpenPoint", [0, 4, -3], scale=[2.5, 2.5, 2.5]), obj("SteakSpawn", [0, 9, -6])]
    controller = {
        "type": "HeavenEvent", "m_Tree": f"{base}/Tree",
        "m_listTreeLevel": [f"{base}/Tree/Tree_Lv{k}" for k in range(1, 11)],
        "m_pointOnpenBox": f"{base}/Points/OpenPoint", "m_AppleHeaven": f"{base}/OpenApple",
        "m_appleSets": [f"{base}/Apples/Apples_Lv{k}" for k in range(1, 11)],
        "m_candySpawn": f"{base}/Points/SteakSpawn",
        "m_startPosCandy": [f"{base}/SteakPlaces/Place{i}" for i in range(len(places))],
        "m_snake": f"{base}/Snake"}
    root = {"name": ROOT, "components": [controller, dict(NIGHT)], "children": [
        tree, {"name": "Apples", "children": sets}, open_apple, table,
        {"name": "SteakPlaces", "children": slots}, snake, {"name": "Points", "children": points}]}
    place(doc, root, 102)
    venue(doc)


# ---- the Heaven party venue -------------------------------------------------------------------

DISCO = [[0.95, 0.3, 0.6, 1], [0.3, 0.6, 0.95, 1], [0.95, 0.85, 0.25, 1], [0.4, 0.9, 0.45, 1],
         [0.7, 0.35, 0.95, 1]]


def point(name, position, **extra):
    return obj(name, position, **extra)


def party(size):
    """The party of Rooms/Cruise (the room's objects and lock are
    tools/room_scenes.py's): two chair places at each bench, a food place at
    each food table, the DJ booth with its mirror ball and dance floor, the
    guests' way in and out and two money emitters."""
    base = "Rooms/Cruise"
    sx, _, sz = size
    layout = dict(balance.LAYOUTS[102])["Cruise"]
    objects = {c["name"]: c["position"] for c in room_objects("Cruise", layout, size)["children"]}
    party = f"{base}/Party"
    kids, chairs, foods = [], [], []
    for b in range(3):
        bx, _, bz = objects[f"Bench{b}"]
        for k, dx in enumerate((-0.45, 0.45)):
            kids.append(point(f"Chair{2 * b + k}", [bx + dx, 0, bz - 0.1], rotation=[0, 180, 0]))
            chairs.append(f"{party}/Chair{2 * b + k}")
    for f in range(3):
        fx, _, fz = objects[f"FoodTable{f}"]
        kids.append(point(f"Food{f}", [fx, 0, fz - 1.0]))
        foods.append(f"{party}/Food{f}")
    # The dance floor lies round the DJ spot, the booth behind it.
    dj = [sx / 4, 0, sz / 2 - 3.8]
    pitch = 1.6
    # Tiles are white; the floor's patterns colour them through their material.
    tiles = [obj(f"Tile{r_}_{c}", [pitch * c, 0.34, -pitch * r_],
                 [part("Box", [0, 0, 0], [pitch - 0.1, 0.04, pitch - 0.1], [1, 1, 1, 1])],
                 components=[{"type": "MeshRenderer",
                              "materials": [DISCO[(r_ + c) % len(DISCO)]]}])
             for r_ in range(3) for c in range(3)]
    kids += [
        point("In", [0, 0, -sz / 2 + 2]), point("Out", [-sx / 2 + 1, 0, -sz / 2 - 1.5]),
        point("Dj", dj),
        obj("Booth", [dj[0], 0, dj[2] + 3.1], [
            part("Box", [0, 0.5, 0], [2.4, 1.0, 1.0], [0.15, 0.15, 0.2, 1]),
            part("Cylinder", [-0.6, 1.05, 0], [0.6, 0.1, 0.6], [0.7, 0.7, 0.75, 1]),
            part("Cylinder", [0.6, 1.05, 0], [0.6, 0.1, 0.6], [0.7, 0.7, 0.75, 1])]),
        obj("MirrorBall", [dj[0], 3.2, dj[2]],
            [part("Sphere", [0, 0, 0], [0.7, 0.7, 0.7], [0.85, 0.88, 0.95, 1]),
             part("Box", [0.2, 0, -0.3], [0.15, 0.15, 0.05], [1, 1, 1, 1])],
            components=[{"type": "RotateDisco", "m_speed": 100}]),
        obj("DanceFloor", [dj[0] - pitch, 0, dj[2] + pitch], children=tiles, components=[
            {"type": "DiscoPlay", "m_listColor": DISCO, "m_numRow": 3, "m_numCol": 3,
             "m_width": pitch}])]
    for i, x in enumerate((-sx / 2 + 1.2, sx / 2 - 1.2)):
        kids.append(obj(f"Money{i}", [x, 0, sz / 2 - 1.2], [
            part("Box", [0, 0.4, 0], [1, 0.8, 0.8], [0.85, 0.7, 0.2, 1])],
            components=[{"type": "CruiseMoney", "m_room": base}]))
    control = {"type": "CruiseControl", "m_EntertainmentType": "Heaven",
               "m_InPoint": f"{party}/In", "m_OutPoint": f"{party}/Out", "m_djPoint": f"{party}/Dj",
               "m_listChairPoint": chairs, "m_listFoodPoint": foods,
               "m_listCruiseMoney": [f"{party}/Money{i}" for i in range(2)]}
    return {"name": "Party", "components": [control], "children": kids}


def venue(doc):
    """The cruise room of the Heaven plan runs the party: its Party child, after its lock."""
    rooms = next(o for o in doc["objects"] if o.get("name") == "Rooms")
    room = next(c for c in rooms["children"] if c.get("name") == "Cruise")
    box = next(c for c in room["components"] if c.get("type") == "BoxCollider")
    children = [c for c in room["children"] if c.get("name") != "Party"]
    at = next(i + 1 for i, c in enumerate(children) if c.get("name") == "Lock")
    children.insert(at, party(box["size"]))
    room["children"] = children


def main():
    jobs = [(os.path.join(SCENES, name), lambda path, fill=fill: render_scene(path, fill, NOTE))
            for name, fill in (("EventChristmas.json", christmas), ("EventHeaven.json", heaven))]
    return rewrite_files(jobs, "--check" in sys.argv[1:], "tools/event_scenes.py")


if __name__ == "__main__":
    sys.exit(main())
