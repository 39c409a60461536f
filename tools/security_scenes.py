#!/usr/bin/env python3
"""Writes the print room and the security room into the bank scenes data/scenes/World<n>.json.

    python3 tools/security_scenes.py          rewrite both rooms of every bank scene
    python3 tools/security_scenes.py --check  write nothing; fail when a scene differs

For every bank scene this writes one child "PrintRoom" of the room
"MoneyPrint" with the MoneyPrint controller and its way points, laid out
inside the room's bounds: the forklifts' start by the front wall, their
queue point, two loading slots in front of the printing machine (a press at
the back wall, with its press head, LEDs, paper rolls and the sheets it
sends flying), the vault point inside the night-security room next door,
the vault gate (a door on a hinge that the room swings open and shut) on
the wall between them and two laser beams in front of the vault, and one
forklift (inactive until hired) per forklift slot object of the room, each
with its navigation agent, its pile of notes and its box on layer
"ForkLift", and one guard per machine-monitor slot object, with its agent,
its post and its watching place;

and one child "Guards" of the room "DaySecurity" with the SecurityControl:
four patrol points, and per guard (one per cabin slot object of the room,
inactive until hired) a seat by the back wall, a fighting post by the front
wall and the guard with its agent and its gun or donut.

Everything walks on the teller tool's floor (tools/teller_scenes.py).

Everything it writes it also removes first, so running it again brings the
scenes in line. The text is laid out as tools/room_scenes.py lays it out.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import render_scene, rewrite_scenes, split_header  # noqa: E402  (the scenes' shared text layout)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PRINT = "Rooms/MoneyPrint/PrintRoom"
GUARDS = "Rooms/DaySecurity/Guards"
SLOTS = 2
NOTE = "// Print room and security room: tools/security_scenes.py."


def r(v):
    return round(v, 2)


def point(name, position):
    return {"name": name, "position": [r(position[0]), r(position[1]), r(position[2])]}


def model(name, position, parts):
    o = point(name, position)
    o["components"] = [{"type": "View", "parts": parts}]
    return o


def box(offset, size, color):
    return {"shape": "Box", "offset": offset, "size": size, "color": color}


def find(items, name):
    return next(o for o in items if o.get("name") == name)


def room_box(room):
    b = next(c for c in room["components"] if c.get("type") == "BoxCollider")
    return room.get("position", [0, 0, 0]), b["size"]


def body(torso):
    """A guard's body, its parts named so the renderer poses them."""
    def part(role, shape, offset, size, color):
        return {"shape": shape, "role": role, "offset": offset, "size": size, "color": color}
    legs = [0.1, 0.1, 0.15, 1]
    return [
        part("Torso", "Box", [0, 1.45, 0], [0.6, 0.8, 0.35], torso),
        part("Head", "Sphere", [0, 2.1, 0], [0.45, 0.45, 0.45], [0.96, 0.8, 0.65, 1]),
        part("LeftArm", "Box", [-0.4, 1.45, 0], [0.16, 0.75, 0.18], torso),
        part("RightArm", "Box", [0.4, 1.45, 0], [0.16, 0.75, 0.18], torso),
        part("LeftLeg", "Box", [-0.15, 0.525, 0], [0.22, 1.05, 0.22], legs),
        part("RightLeg", "Box", [0.15, 0.525, 0], [0.22, 1.05, 0.22], legs),
    ]


GUARD_BODY = body([0.12, 0.16, 0.35, 1])
PRINT_GUARD_BODY = body([0.25, 0.3, 0.32, 1])


def agent(speed, radius):
    return {"type": "NavAgent", "speed": speed, "radius": radius}


def machine(vault_side):
    """The press at the back wall: body, press head, two LEDs, two paper
    rolls, the sheets' start and four sheets to fly."""
    m = model("Machine", [0, 0, vault_side], [
        box([0, 1, 0], [5, 2, 2], [0.35, 0.4, 0.45, 1]),
        box([0, 3.1, 0], [1.6, 0.25, 1.6], [0.3, 0.3, 0.34, 1])])
    head = model("PressHead", [0, 0, 0], [box([0, 2.55, 0], [1.2, 0.6, 1.2], [0.8, 0.2, 0.2, 1])])
    leds = [dict(model(f"Led{k}", [-2 + 0.5 * k, 1.7, -1.02], [
        {"shape": "Sphere", "offset": [0, 0, 0], "size": [0.25, 0.25, 0.1],
         "color": [0.2, 1, 0.3, 1] if k == 0 else [1, 0.8, 0.1, 1]}]), active=False)
        for k in range(2)]
    rolls = [model(f"Roll{k}", [-1.8 + 3.6 * k, 2.3, 0], [
        {"shape": "Cylinder", "offset": [0, 0, 0], "size": [0.7, 1.6, 0.7], "euler": [0, 0, 90],
         "color": [0.95, 0.95, 0.9, 1]},
        box([0, 0.3, 0], [1.62, 0.12, 0.12], [0.5, 0.5, 0.5, 1])]) for k in range(2)]
    start = point("SheetStart", [0, 1.2, -1.1])
    sheets = [dict(model(f"Sheet{k}", [0, 1.2, -1.1], [
        box([0, 0, 0], [0.7, 0.04, 0.35], [0.55, 0.8, 0.5, 1])]), active=False) for k in range(4)]
    m["children"] = [head] + leds + rolls + [start] + sheets
    at = f"{PRINT}/Machine"
    m["components"].append({
        "type": "MoneyFactory", "m_variant": "Press", "m_deltaScaleMoney": 0.25, "m_maxScaleMoney": 1,
        "m_pressHead": f"{at}/PressHead",
        "m_listLed": [f"{at}/Led{k}" for k in range(2)],
        "m_listRoll": [f"{at}/Roll{k}" for k in range(2)],
        "m_listSheet": [f"{at}/Sheet{k}" for k in range(4)],
        "m_sheetStart": f"{at}/SheetStart"})
    return m


def gate(hx, z):
    """The vault gate: a door hinged at its end on the wall, swung into the
    print room by the room alone."""
    g = point("Gate", [hx, 0, z - 1.5])
    g["components"] = [
        {"type": "DoorControl", "m_target": -90, "m_isAutoOpen": False},
        {"type": "View", "parts": [
            box([0, 1.5, 1.5], [0.3, 3, 3], [0.5, 0.5, 0.55, 1]),
            box([-0.2, 1.4, 2.6], [0.15, 0.5, 0.15], [0.85, 0.75, 0.2, 1])]}]
    return g


def print_room(room, vault_room, forklifts, guards):
    (px, _, pz), (w, _, d) = room_box(room)
    hx, hz = w / 2, d / 2
    if vault_room is None:
        vault = [hx + 4, 0, 0]
    else:
        (vx, _, vz), _ = room_box(vault_room)
        vault = [vx - px, 0, vz - pz]  # the night-security room's centre, in room space
    start = [-hx + 1.5, 0, -hz + 1]
    children = [
        point("Start", start),
        point("Queue", [-hx + 1.5, 0, -1]),
        point("Vault", vault),
        machine(hz - 2.5),
        gate(hx, vault[2]),
    ]
    for i in range(SLOTS):
        children.append(point(f"Slot{i}", [-1.5 + 3 * i, 0, hz - 4.5]))
    for k in range(2):
        children.append(dict(model(f"Laser{k}", [vault[0], 0.8 + 0.6 * k, vault[2] - 2],
                                   [box([0, 0, 0], [3, 0.05, 0.05], [1, 0.1, 0.1, 1])]),
                             active=False))
    for i in range(forklifts):
        lift = model(f"ForkLift{i}", start, [
            box([0, 0.5, 0], [1.2, 1, 2], [0.95, 0.7, 0.1, 1]),
            box([0, 1.6, -0.4], [1, 0.1, 1], [0.2, 0.2, 0.2, 1])])
        lift["active"] = False
        lift["layer"] = "ForkLift"
        lift["components"].insert(0, agent(4, 0.9))
        lift["components"].append({"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1.2, 1, 2]})
        lift["components"].append({"type": "AIForkLift", "m_id": i, "m_speed": 4,
                                   "m_pile": f"{PRINT}/ForkLift{i}/Pile"})
        lift["children"] = [dict(model("Pile", [0, 0.6, 1.1], [
            box([0, 0, 0.25], [0.8, 0.6, 0.5], [0.3, 0.7, 0.35, 1])]), active=False)]
        children.append(lift)
    for i in range(guards):
        x = hx - 2 - 2.5 * i
        children.append(point(f"GuardPost{i}", [x, 0, hz - 5]))
        children.append(dict(point(f"GuardWatch{i}", [x, 0, hz - 6]), rotation=[0, 180, 0]))
        guard = model(f"Guard{i}", start, PRINT_GUARD_BODY)
        guard["active"] = False
        guard["components"].insert(0, agent(2.5, 0.3))
        guard["components"].append({"type": "AIGuard", "m_entrance": f"{PRINT}/Start",
                                    "m_listPoint": [f"{PRINT}/GuardPost{i}", f"{PRINT}/GuardWatch{i}"],
                                    "m_isWatch": i % 2 == 0, "m_speed": 2.5})
        children.append(guard)
    controller = {
        "type": "MoneyPrint",
        "m_BaseSpeed": 10,
        "m_posStart": f"{PRINT}/Start",
        "m_posQueue": f"{PRINT}/Queue",
        "m_posVault": f"{PRINT}/Vault",
        "m_listSlot": [f"{PRINT}/Slot{i}" for i in range(SLOTS)],
        "m_listForkLift": [f"{PRINT}/ForkLift{i}" for i in range(forklifts)],
        "m_listGuard": [f"{PRINT}/Guard{i}" for i in range(guards)],
        "m_listLaser": [f"{PRINT}/Laser{k}" for k in range(2)],
        "m_gate": f"{PRINT}/Gate",
        "m_factory": f"{PRINT}/Machine",
    }
    return {"name": "PrintRoom", "components": [controller], "children": children}


def guards_room(room, guards):
    _, (w, _, d) = room_box(room)
    hx, hz = w / 2, d / 2
    children = [point("Entrance", [-hx + 0.8, 0, -hz + 0.8])]
    patrol = [[-hx + 1.5, 0, -1], [hx - 1.5, 0, -1], [-hx + 1.5, 0, hz - 2.5], [hx - 1.5, 0, hz - 2.5]]
    for k, p in enumerate(patrol):
        children.append(point(f"Patrol{k}", p))
    for i in range(guards):
        x = -hx + 2 + (w - 4) * i / max(guards - 1, 1)
        children.append(point(f"Seat{i}", [x, 0, hz - 1]))
        children.append(point(f"Post{i}", [x, 0, -hz + 0.5]))
    for i in range(guards):
        guard = model(f"Guard{i}", [-hx + 0.8, 0, -hz + 0.8], GUARD_BODY)
        guard["active"] = False
        guard["components"].insert(0, agent(2.5, 0.3))
        guard["components"].append({"type": "AISecurity", "m_id": i, "m_speed": 2.5,
                                    "m_gun": f"{GUARDS}/Guard{i}/Gun",
                                    "m_donut": f"{GUARDS}/Guard{i}/Donut"})
        guard["children"] = [
            model("Gun", [0.35, 1.3, 0.3], [box([0, 0, 0], [0.1, 0.15, 0.5], [0.1, 0.1, 0.1, 1])]),
            dict(model("Donut", [0.35, 1.3, 0.3], [
                {"shape": "Sphere", "offset": [0, 0, 0], "size": [0.25, 0.1, 0.25],
                 "color": [0.9, 0.5, 0.6, 1]}]), active=False),
        ]
        children.append(guard)
    controller = {
        "type": "SecurityControl",
        "m_posEntrance": f"{GUARDS}/Entrance",
        "m_listTargetTranform": [f"{GUARDS}/Patrol{k}" for k in range(len(patrol))],
        "m_listSeat": [f"{GUARDS}/Seat{i}" for i in range(guards)],
        "m_listEventPoint": [f"{GUARDS}/Post{i}" for i in range(guards)],
        "m_listSecurity": [f"{GUARDS}/Guard{i}" for i in range(guards)],
    }
    return {"name": "Guards", "components": [controller], "children": children}


def slot_objects(room, prefix):
    objects = find(room.get("children", []), "Objects").get("children", [])
    return sum(1 for o in objects if o.get("name", "").startswith(prefix))


def place(room, obj):
    """Replaces the room's child of obj's name, or inserts it after the lock."""
    children = [c for c in room.setdefault("children", []) if c.get("name") != obj["name"]]
    at = next((i + 1 for i, o in enumerate(children) if o.get("name") == "Lock"), len(children))
    children.insert(at, obj)
    room["children"] = children


def fill_scene(doc):
    rooms = find(doc["objects"], "Rooms")["children"]
    printing = find(rooms, "MoneyPrint")
    # The forklifts carry the money towards the night-security room, in an
    # event bank (which has none) towards its vault or else the room's far side.
    by_name = {o.get("name"): o for o in rooms}
    vault = by_name.get("NightSecurity") or by_name.get("Vault")
    place(printing, print_room(printing, vault,
                               slot_objects(printing, "FolkLift"),
                               slot_objects(printing, "MachineMonitor")))
    security = find(rooms, "DaySecurity")
    place(security, guards_room(security, slot_objects(security, "Cabin")))


def render(path):
    return render_scene(path, fill_scene, NOTE)


def main():
    return rewrite_scenes(lambda path, world: render(path), "tools/security_scenes.py", events=True)


if __name__ == "__main__":
    sys.exit(main())
