#!/usr/bin/env python3
"""Writes the print room into the bank scenes data/scenes/World<n>.json.

    python3 tools/print_scenes.py          rewrite the print room of every bank scene
    python3 tools/print_scenes.py --check  write nothing; fail when a scene differs

For every bank scene this writes one child "PrintRoom" of the room
"MoneyPrint" with the MoneyPrint controller and its way points, laid out
inside the room's bounds: the forklifts' start by the front wall, their
queue point, two loading slots in front of the printing machine (a press at
the back wall), the vault point inside the night-security room next door,
the vault gate on the wall between them and two laser beams in front of the
vault, and one forklift (inactive until hired) per forklift slot object of
the room, each with its pile of notes.

Everything it writes it also removes first, so running it again brings the
scenes in line. The text is laid out as tools/room_scenes.py lays it out.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import dump, rewrite_scenes, split_header  # noqa: E402  (the scenes' shared text layout)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PRINT = "Rooms/MoneyPrint/PrintRoom"
SLOTS = 2
NOTE = "// Print room: tools/print_scenes.py."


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


def print_room(room, vault_room, forklifts):
    (px, _, pz), (w, _, d) = room_box(room)
    (vx, _, vz), _ = room_box(vault_room)
    hx, hz = w / 2, d / 2
    vault = [vx - px, 0, vz - pz]  # the night-security room's centre, in room space
    start = [-hx + 1.5, 0, -hz + 1]
    children = [
        point("Start", start),
        point("Queue", [-hx + 1.5, 0, -1]),
        point("Vault", vault),
        model("Machine", [0, 0, hz - 2.5], [
            box([0, 1, 0], [5, 2, 2], [0.35, 0.4, 0.45, 1]),
            box([0, 2.3, 0], [1.2, 0.6, 1.2], [0.8, 0.2, 0.2, 1])]),
        dict(model("Gate", [hx, 0, vault[2]], [box([0, 1.5, 0], [0.3, 3, 3], [0.5, 0.5, 0.55, 1])]),
             active=False),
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
        lift["components"].append({"type": "AIForkLift", "m_id": i, "m_speed": 4,
                                   "m_pile": f"{PRINT}/ForkLift{i}/Pile"})
        lift["children"] = [dict(model("Pile", [0, 0.6, 1.1], [
            box([0, 0, 0.25], [0.8, 0.6, 0.5], [0.3, 0.7, 0.35, 1])]), active=False)]
        children.append(lift)
    controller = {
        "type": "MoneyPrint",
        "m_BaseSpeed": 10,
        "m_posStart": f"{PRINT}/Start",
        "m_posQueue": f"{PRINT}/Queue",
        "m_posVault": f"{PRINT}/Vault",
        "m_listSlot": [f"{PRINT}/Slot{i}" for i in range(SLOTS)],
        "m_listForkLift": [f"{PRINT}/ForkLift{i}" for i in range(forklifts)],
        "m_listLaser": [f"{PRINT}/Laser{k}" for k in range(2)],
        "m_gate": f"{PRINT}/Gate",
        "m_factory": f"{PRINT}/Machine",
    }
    machine = find(children, "Machine")
    machine["components"].append({"type": "MoneyFactory", "m_variant": "Press",
                                  "m_deltaScaleMoney": 0.25, "m_maxScaleMoney": 1})
    return {"name": "PrintRoom", "components": [controller], "children": children}


def fill_scene(doc):
    rooms = find(doc["objects"], "Rooms")["children"]
    room = find(rooms, "MoneyPrint")
    objects = find(room.get("children", []), "Objects").get("children", [])
    forklifts = sum(1 for o in objects if o.get("name", "").startswith("FolkLift"))
    children = [c for c in room.setdefault("children", []) if c.get("name") != "PrintRoom"]
    at = next((i + 1 for i, o in enumerate(children) if o.get("name") == "Lock"), len(children))
    children.insert(at, print_room(room, find(rooms, "NightSecurity"), forklifts))
    room["children"] = children


def render(path):
    with open(path, encoding="utf-8") as f:
        header, body = split_header(f.read())
    doc = json.loads(body)
    fill_scene(doc)
    if NOTE not in header:
        header = header + "\n" + NOTE
    return header + "\n" + dump(doc) + "\n"


def main():
    return rewrite_scenes(lambda path, world: render(path), "tools/print_scenes.py")


if __name__ == "__main__":
    sys.exit(main())
