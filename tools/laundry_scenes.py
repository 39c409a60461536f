#!/usr/bin/env python3
"""Writes the money laundry and its night crew into the bank scenes data/scenes/World<n>.json.

    python3 tools/laundry_scenes.py          rewrite the laundry of every bank scene that has one
    python3 tools/laundry_scenes.py --check  write nothing; fail when a scene differs

For every bank scene with a room "MoneyLaundry" this writes one child
"Laundry" of the room with the MoneyLaundering controller, laid out inside
the room's bounds (room space, x across, z from the front wall to the back):

  * one washing line per washing-machine slot object of the room (at most
    three), along the back wall: the machine body with its door and its foam
    effect, the point its clean bills fly from, the dirty-money heap with its
    stop and wash points, the machine worker (its post between the machine
    and the intake belt, its loading spot in front of the machine) and a belt
    worker behind the output belt;
  * the intake belt along the back wall, its heaps sliding towards +x from
    the truck's side (the slide direction is authored on each heap), and the
    output belt across the room in front of the machines, running towards -x
    to the belt end where the trolleys collect;
  * one trolley (inactive until hired, layer "ForkLift") per trolley slot
    object, with its start, queue, collecting slot and out points and its
    load, whose local Z is its height;
  * one guard per cabin slot object, with its outside point, its arrival
    point and a seat (every other guard sits and watches);
  * the delivery truck outside the west wall with its route points 0 to 3,
    its tank, three bundles with their dust effects and the point they
    slide to;
  * per industrial-fan slot object a fan (blades that turn at night) and its
    wind effect, shown once the fan is bought; and the wall shown while the
    room is closed.

Everything it writes it also removes first, so running it again brings the
scenes in line. The text is laid out as tools/room_scenes.py lays it out.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import render_scene, rewrite_scenes  # noqa: E402  (the scenes' shared text layout)

LAUNDRY = "Rooms/MoneyLaundry/Laundry"
NOTE = "// Money laundry and its night crew: tools/laundry_scenes.py."
MAX_LINES = 3
BELT_Z = -3.7  # the output belt's centre line
BELT_END_X = -9
INTAKE_Z = 8.3
ENTRANCE = [-10.5, 0, -9]


def r(v):
    return round(v, 2)


def point(name, position, rotation=None):
    o = {"name": name, "position": [r(p) for p in position]}
    if rotation:
        o["rotation"] = rotation
    return o


def box(offset, size, color, role=None):
    part = {"shape": "Box", "offset": offset, "size": size, "color": color}
    if role:
        part["role"] = role
    return part


def model(name, position, parts, rotation=None, active=True):
    o = point(name, position, rotation)
    if not active:
        o["active"] = False
    o["components"] = [{"type": "View", "parts": parts}]
    return o


def body(shirt):
    """A character body whose legs swing when it walks."""
    return [
        box([0, 1.45, 0], [0.6, 0.8, 0.35], shirt, "Torso"),
        {"shape": "Sphere", "role": "Head", "offset": [0, 2.1, 0], "size": [0.45, 0.45, 0.45],
         "color": [0.96, 0.8, 0.65, 1]},
        box([-0.15, 0.525, 0], [0.22, 1.05, 0.22], [0.2, 0.22, 0.3, 1], "LeftLeg"),
        box([0.15, 0.525, 0], [0.22, 1.05, 0.22], [0.2, 0.22, 0.3, 1], "RightLeg"),
    ]


def find(items, name):
    return next(o for o in items if o.get("name") == name)


def slot_ids(room, prefix):
    objects = find(room.get("children", []), "Objects").get("children", [])
    return sum(1 for o in objects if o.get("name", "").startswith(prefix))


def line(i, x):
    """Washing line i at x: its objects and the controller's entries."""
    p = f"{LAUNDRY}/Line{i}"
    children = [
        model("Machine", [x, 0, 5.5], [
            box([0, 1.1, 0], [2.4, 2.2, 2], [0.86, 0.88, 0.9, 1]),
            box([0, 2.25, 0.3], [2.4, 0.1, 1.2], [0.3, 0.55, 0.75, 1])]),
        model("Door", [x, 1.2, 4.45], [
            box([0, 0, 0], [1.3, 0.1, 1.3], [0.25, 0.3, 0.35, 1])], rotation=[270, 0, 0]),
        dict(model("Foam", [x, 1.2, 4.2], [
            {"shape": "Sphere", "offset": [-0.3, 0.2, 0], "size": [0.5, 0.5, 0.5],
             "color": [0.85, 0.95, 1, 1]},
            {"shape": "Sphere", "offset": [0.35, 0.5, -0.1], "size": [0.4, 0.4, 0.4],
             "color": [0.85, 0.95, 1, 1]}], active=False)),
        point("Bill", [x, 2.3, 4.3]),
        point("MoveIn", [x, 1, INTAKE_Z]),
        point("Wash", [x, 1.5, 5.5]),
        point("Post", [x + 1.5, 0, 7.1], [0, 180, 0]),
        point("Load", [x, 0, 3.6]),
        point("BeltPost", [x + 0.8, 0, BELT_Z + 1.3], [0, 180, 0]),
    ]
    foam = find(children, "Foam")
    foam["components"].append({"type": "ParticleSystem", "loop": True, "playOnAwake": False})
    heap = model("Heap", [-11, 1, INTAKE_Z], [
        box([0, 0, 0], [1.2, 0.8, 1], [0.45, 0.38, 0.25, 1]),
        box([0.2, 0.45, 0.1], [0.6, 0.3, 0.5], [0.5, 0.6, 0.35, 1])])
    heap["components"].append({"type": "DirtyMoneyHeap", "m_posMoveIn": f"{p}/MoveIn",
                               "m_posWash": f"{p}/Wash", "m_moveDirection": [1, 0, 0],
                               "m_speedMove": 1.8})
    children.append(heap)
    washer = model("Washer", ENTRANCE, body([0.3, 0.6, 0.8, 1]), active=False)
    washer["components"].append({"type": "AILaundryPerson", "m_id": i, "m_speed": 2.5,
                                 "m_startPos": f"{LAUNDRY}/Entrance",
                                 "m_workingPos": f"{p}/Post", "m_posWashing": f"{p}/Load",
                                 "m_OnWashingMachine": True})
    helper = model("BeltWorker", ENTRANCE, body([0.55, 0.75, 0.9, 1]), active=False)
    helper["components"].append({"type": "AILaundryPerson", "m_id": i, "m_speed": 2.5,
                                 "m_startPos": f"{LAUNDRY}/Entrance",
                                 "m_workingPos": f"{p}/BeltPost",
                                 "m_OnWashingMachine": False})
    children += [washer, helper]
    return {"name": f"Line{i}", "children": children}


def trolley(i):
    p = f"{LAUNDRY}/Trolley{i}"
    cart = model(f"Trolley{i}", [-4, 0, -9.3], [
        box([0, 0.5, 0.3], [1, 0.6, 1.4], [0.55, 0.58, 0.62, 1]),
        box([0, 1, -0.5], [0.9, 0.08, 0.08], [0.2, 0.2, 0.2, 1])] + [
        dict(part, offset=[part["offset"][0], part["offset"][1], part["offset"][2] - 0.9])
        for part in body([0.85, 0.55, 0.2, 1])], active=False)
    cart["layer"] = "ForkLift"
    cart["components"] += [
        {"type": "BoxCollider", "center": [0, 0.5, 0.3], "size": [1, 1, 1.4]},
        {"type": "AITrolley", "m_id": i, "m_speed": 3, "m_Money": f"{p}/Money",
         "m_StartPoint": f"{LAUNDRY}/TrolleyStart", "m_QueuePoint": f"{LAUNDRY}/TrolleyQueue",
         "m_SlotPoint": f"{LAUNDRY}/TrolleySlot", "m_OutPoint": f"{LAUNDRY}/TrolleyOut"}]
    cart["children"] = [model("Money", [0, 0.8, 0.3], [
        box([0, 0, 0.5], [0.8, 1.2, 1], [0.35, 0.75, 0.4, 1])], rotation=[-90, 0, 0], active=False)]
    return cart


def guard(i):
    x = 8 - 3 * i
    g = model(f"Guard{i}", ENTRANCE, body([0.12, 0.16, 0.35, 1]), active=False)
    g["components"].append({"type": "AIGuardMoneyLaundry", "m_speed": 1.2,
                            "m_PosOutBank": f"{LAUNDRY}/Entrance",
                            "m_listPosIn": [f"{LAUNDRY}/GuardIn{i}", f"{LAUNDRY}/GuardSeat{i}"],
                            "m_isWatch": i % 2 == 0})
    return [point(f"GuardIn{i}", [x, 0, -6]), point(f"GuardSeat{i}", [x, 0, -7], [0, 180, 0]), g]


def truck():
    p = f"{LAUNDRY}/Truck"
    t = model("Truck", [-20, 0, 16], [
        box([0, 1, 1.6], [2, 2, 1.4], [0.8, 0.25, 0.2, 1]),
        box([0, 0.35, 0], [2, 0.5, 4.6], [0.2, 0.2, 0.22, 1])], rotation=[0, 90, 0])
    t["components"].append({
        "type": "AITruckMoneyLaundering", "m_speed": 6, "time": 1,
        "m_posStart": f"{LAUNDRY}/TruckStart", "m_posOutBank": f"{LAUNDRY}/TruckOut",
        "m_listPosStart": [f"{LAUNDRY}/TruckRoute{k}" for k in range(4)],
        "m_truckTank": f"{p}/Tank", "m_listMoney": [f"{p}/Bundle{k}" for k in range(3)],
        "m_pointMoneyIn": f"{p}/MoneyIn", "m_listFx": [f"{p}/Dust{k}" for k in range(3)]})
    children = [model("Tank", [0, 1.3, -0.8], [box([0, 0, 0], [2.6, 1.4, 1.8], [0.5, 0.45, 0.35, 1])],
                      rotation=[0, -90, 0]),
                point("MoneyIn", [0, 1, 3.5])]
    for k in range(3):
        children.append(model(f"Bundle{k}", [0.5 * (k - 1), 2.2, -1.2 + 0.5 * k], [
            box([0, 0, 0], [0.5, 0.4, 0.4], [0.45, 0.38, 0.25, 1])]))
        dust = model(f"Dust{k}", [0, 1.5, 2.4], [
            {"shape": "Sphere", "offset": [0, 0, 0], "size": [0.3, 0.3, 0.3],
             "color": [0.7, 0.65, 0.55, 1]}])
        dust["components"].append({"type": "ParticleSystem", "loop": False, "playOnAwake": False})
        children.append(dust)
    t["children"] = children
    return t


def fan(f):
    z = -1 + 4 * f
    blades = model(f"Fan{f}", [11.4, 2.6, z], [
        box([0, 0, 0], [1.6, 0.25, 0.06], [0.3, 0.3, 0.32, 1]),
        box([0, 0, 0], [0.25, 1.6, 0.06], [0.3, 0.3, 0.32, 1])], rotation=[0, -90, 0])
    blades["components"].append({"type": "FanMoneyLaundry", "m_speed": 800})
    wind = model(f"Wind{f}", [10.2, 2.6, z], [
        box([0, 0.3, 0], [1.6, 0.05, 0.05], [0.75, 0.9, 1, 1]),
        box([-0.3, -0.3, 0], [1.2, 0.05, 0.05], [0.75, 0.9, 1, 1])], active=False)
    return [blades, wind]


def laundry(room):
    lines = min(slot_ids(room, "WashingMachine"), MAX_LINES)
    trolleys, guards, fans = slot_ids(room, "Trolley"), slot_ids(room, "Cabin"), \
        slot_ids(room, "IndustrialFan")
    xs = [-5 + 5 * i for i in range(lines)]
    children = [
        point("Entrance", ENTRANCE),
        point("BeltEnd", [BELT_END_X, 1.3, BELT_Z]),
        point("TrolleyStart", [-4, 0, -9.3]),
        point("TrolleyQueue", [-6.5, 0, -7.5]),
        point("TrolleySlot", [-10.3, 0, BELT_Z], [0, 90, 0]),
        point("TrolleyOut", [-11, 0, -8.5]),
        point("TruckStart", [-20, 0, 16], [0, 90, 0]),
        point("TruckOut", [-20, 0, 16]),
        point("TruckRoute0", [-17, 0, 12]),
        point("TruckRoute1", [-15.5, 0, 10], [0, 90, 0]),
        point("TruckRoute2", [-15, 0, 9]),
        point("TruckRoute3", [-14.6, 0, INTAKE_Z], [0, 90, 0]),
        model("IntakeBelt", [-3, 0.5, INTAKE_Z], [
            box([0, 0, 0], [17, 0.3, 1.4], [0.25, 0.25, 0.28, 1]),
            box([0, 0.16, 0], [17, 0.02, 0.2], [0.9, 0.75, 0.2, 1])]),
        model("OutputBelt", [-1, 1.05, BELT_Z], [
            box([0, 0, 0], [20, 0.3, 1.6], [0.25, 0.25, 0.28, 1]),
            box([0, 0.16, 0], [20, 0.02, 0.2], [0.9, 0.75, 0.2, 1])]),
        model("Wall", [0, 1.5, -10], [box([0, 0, 0], [24, 3, 0.3], [0.55, 0.57, 0.6, 1])]),
    ]
    for belt in ("IntakeBelt", "OutputBelt"):
        find(children, belt)["components"].append(
            {"type": "MeshRenderer", "materials": [[0.25, 0.25, 0.28, 1], [0.9, 0.75, 0.2, 1]]})
    children += [line(i, x) for i, x in enumerate(xs)]
    children += [trolley(i) for i in range(trolleys)]
    for i in range(guards):
        children += guard(i)
    children.append(truck())
    for f in range(fans):
        children += fan(f)
    at = [f"{LAUNDRY}/Line{i}" for i in range(lines)]
    controller = {
        "type": "MoneyLaundering",
        "m_listTrolley": [f"{LAUNDRY}/Trolley{i}" for i in range(trolleys)],
        "m_listStaff": [[f"{p}/Washer", f"{p}/BeltWorker"] for p in at],
        "m_listMoneyLine": [f"{LAUNDRY}/IntakeBelt", f"{LAUNDRY}/OutputBelt"],
        "m_listDoorWashingMachine": [[f"{p}/Door"] for p in at],
        "m_listTransformMoneyPaper": [f"{p}/Bill" for p in at],
        "m_listDirtyMoney": [f"{p}/Heap" for p in at],
        "m_listGuard": [f"{LAUNDRY}/Guard{i}" for i in range(guards)],
        "m_listFxFan": [f"{LAUNDRY}/Wind{f}" for f in range(fans)],
        "m_listWashingMachine": [f"{p}/Machine" for p in at],
        "m_listFxWashing": [f"{p}/Foam" for p in at],
        "m_posEndMoneyPaper": f"{LAUNDRY}/BeltEnd",
        "m_Truck": f"{LAUNDRY}/Truck",
        "m_wall": f"{LAUNDRY}/Wall",
        "m_beltDirection": [-1, 0, 0],
        "m_maxMoney": 50,
        "m_timeTrolleyMoveBack": 5,
    }
    return {"name": "Laundry", "components": [controller], "children": children}


def place(room, obj):
    """Replaces the room's child of obj's name, or inserts it after the lock."""
    children = [c for c in room.setdefault("children", []) if c.get("name") != obj["name"]]
    at = next((i + 1 for i, o in enumerate(children) if o.get("name") == "Lock"), len(children))
    children.insert(at, obj)
    room["children"] = children


def fill_scene(doc):
    rooms = find(doc["objects"], "Rooms")["children"]
    room = next((o for o in rooms if o.get("name") == "MoneyLaundry"), None)
    if room is not None:
        place(room, laundry(room))


def render(path):
    with open(path, encoding="utf-8") as f:
        has_room = '"MoneyLaundry"' in f.read()
    return render_scene(path, fill_scene, NOTE) if has_room else open(path, encoding="utf-8").read()


def main():
    return rewrite_scenes(lambda path, world: render(path), "tools/laundry_scenes.py", events=True)


if __name__ == "__main__":
    sys.exit(main())
