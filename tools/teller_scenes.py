#!/usr/bin/env python3
"""Writes the teller room and the walkable floor into the bank scenes data/scenes/World<n>.json.

    python3 tools/teller_scenes.py          rewrite the teller room of every bank scene
    python3 tools/teller_scenes.py --check  write nothing; fail when a scene differs

For every bank scene this writes:

  * one child "TellerRoom" of the room "Customers" with the TransactionOffice
    and its way points, laid out inside the room's bounds (its BoxCollider):
    the customers' start, entrance and exit by the front corner, four
    counters along the back wall (desk, counter slot, queue point, LED and a
    counter model each), two cash machines and two sofas of three chairs on
    the right, the shelf of nine item places behind the counters, the staff
    door and rest point, and the four tellers (inactive until hired);
  * the object "Navigation": a NavMeshSurface with one floor box covering
    every room of the bank, so customers, tellers and managers walk on it
    (the surface's other children, which other tools write, are kept).

Everything it writes it also removes first, so running it again (after a
room's bounds changed, or after another tool rewrote the scenes) brings the
scenes in line. The text is laid out as tools/room_scenes.py lays it out.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import render_scene, rewrite_scenes, split_header  # noqa: E402  (the scenes' shared text layout)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "data", "scenes")
BANKS = [1, 2, 3, 4]
OFFICE = "Rooms/Customers/TellerRoom"
COUNTERS, ATMS, SOFAS, SHELF = 4, 2, 2, 9

BODY = [
    {"shape": "Box", "role": "Torso", "offset": [0, 1.45, 0], "size": [0.6, 0.8, 0.35],
     "color": [0.15, 0.55, 0.35, 1]},
    {"shape": "Sphere", "role": "Head", "offset": [0, 2.1, 0], "size": [0.45, 0.45, 0.45],
     "color": [0.96, 0.8, 0.65, 1]},
    {"shape": "Box", "role": "LeftLeg", "offset": [-0.15, 0.525, 0], "size": [0.22, 1.05, 0.22],
     "color": [0.2, 0.22, 0.3, 1]},
    {"shape": "Box", "role": "RightLeg", "offset": [0.15, 0.525, 0], "size": [0.22, 1.05, 0.22],
     "color": [0.2, 0.22, 0.3, 1]},
]


def r(v):
    return round(v, 2)


def point(name, position):
    return {"name": name, "position": [r(position[0]), r(position[1]), r(position[2])]}


def model(name, position, part):
    o = point(name, position)
    o["components"] = [{"type": "View", "parts": [part]}]
    return o


def teller_room(width, depth):
    """The teller room for a room of `width` x `depth` (local x and z, centred)."""
    hx, hz = width / 2, depth / 2
    staff_door = [-hx + 0.8, 0, hz - 0.8]
    children = [
        point("Start", [-hx + 1.5, 0, -hz + 1.5]),
        point("Entrance", [-hx + 5, 0, -hz + 4]),
        point("Exit", [-hx + 0.8, 0, -hz + 0.8]),
        point("StaffDoor", staff_door),
        point("Rest", [hx - 1, 0, hz - 1]),
    ]
    for i in range(COUNTERS):
        x = -hx + 2 + 3 * i
        children += [
            point(f"Desk{i}", [x, 0, hz - 1.8]),
            point(f"Slot{i}", [x, 0, hz - 3.8]),
            point(f"Queue{i}", [x, 0, hz - 7]),
            model(f"Counter{i}", [x, 0, hz - 2.8],
                  {"shape": "Box", "offset": [0, 0.55, 0], "size": [2.4, 1.1, 0.8],
                   "color": [0.55, 0.38, 0.25, 1]}),
            dict(point(f"Led{i}", [x, 1.15, hz - 3.2]), components=[
                {"type": "MeshFilter", "mesh": "Customers_Led"},
                {"type": "MeshRenderer", "materials": [[0.1, 0.1, 0.1, 1]]},
                {"type": "ChairLED", "m_colorOn": [0.3, 0.9, 1, 1], "m_colorOff": [0.1, 0.1, 0.1, 1]}]),
        ]
    for i in range(ATMS):
        children.append(model(f"Atm{i}", [hx - 5 + 3 * i, 0, hz - 1.5],
                              {"shape": "Box", "offset": [0, 1, 0.4], "size": [1, 2, 0.5],
                               "color": [0.3, 0.5, 0.7, 1]}))
    for s in range(SOFAS):
        for c in range(3):
            children.append(point(f"Chair{3 * s + c}", [hx - 6 + c, 0, -1 - 2.5 * s]))
    for k in range(SHELF):
        children.append(point(f"Shelf{k}", [-hx + 1.5 + 1.1 * k, 1, hz - 0.6]))
    for i in range(COUNTERS):
        teller = point(f"Teller{i}", staff_door)
        teller["active"] = False
        teller["components"] = [
            {"type": "NavAgent", "speed": 3.5, "radius": 0.3},
            {"type": "AIStaff", "m_type": "Employee", "m_idStaff": i},
            {"type": "View", "parts": BODY},
        ]
        children.append(teller)
    office = {
        "type": "TransactionOffice",
        "m_CustomerStartPoint": f"{OFFICE}/Start",
        "m_CustomerQueuePoint": f"{OFFICE}/Entrance",
        "m_CustomerOutPoint": f"{OFFICE}/Exit",
        "m_posStaffStartPoint": f"{OFFICE}/StaffDoor",
        "m_posStaffStart": f"{OFFICE}/StaffDoor",
        "m_WcPos": f"{OFFICE}/Rest",
        "m_listSlotStaff": [f"{OFFICE}/Desk{i}" for i in range(COUNTERS)],
        "m_CustomerListSlot": [f"{OFFICE}/Slot{i}" for i in range(COUNTERS)],
        "m_listQueuePoint": [f"{OFFICE}/Queue{i}" for i in range(COUNTERS)],
        "m_listAtmPoint": [f"{OFFICE}/Atm{i}" for i in range(ATMS)],
        "m_listChairPoint": [f"{OFFICE}/Chair{c}" for c in range(3 * SOFAS)],
        "m_listStaff": [f"{OFFICE}/Teller{i}" for i in range(COUNTERS)],
        "m_listChairLed": [[f"{OFFICE}/Led{i}"] for i in range(COUNTERS)],
        "m_arrPosStuff": [f"{OFFICE}/Shelf{k}" for k in range(SHELF)],
    }
    return {"name": "TellerRoom", "components": [office], "children": children}


def bounds(room):
    box = next(c for c in room.get("components", []) if c.get("type") == "BoxCollider")
    p = room.get("position", [0, 0, 0])
    c = box.get("center", [0, 0, 0])
    s = box.get("size", [1, 1, 1])
    return p[0] + c[0] - s[0] / 2, p[2] + c[2] - s[2] / 2, p[0] + c[0] + s[0] / 2, p[2] + c[2] + s[2] / 2


def navigation(rooms):
    """One floor box under every room of the bank, one metre wider each way."""
    boxes = [bounds(room) for room in rooms]
    x0, z0 = min(b[0] for b in boxes) - 1, min(b[1] for b in boxes) - 1
    x1, z1 = max(b[2] for b in boxes) + 1, max(b[3] for b in boxes) + 1
    return {"name": "Navigation", "components": [{"type": "NavMeshSurface"}], "children": [
        {"name": "Floor", "position": [r((x0 + x1) / 2), -0.1, r((z0 + z1) / 2)],
         "components": [{"type": "NavSource", "size": [r(x1 - x0), 0.2, r(z1 - z0)]}]}]}


def put(items, obj, after):
    """Replaces the object of obj's name in place, or inserts it after `after`
    (so the other scene tools, which keep what they did not write, leave the
    order alone)."""
    for i, o in enumerate(items):
        if o.get("name") == obj["name"]:
            items[i] = obj
            return
    at = next((i + 1 for i, o in enumerate(items) if o.get("name") == after), len(items))
    items.insert(at, obj)


def fill_scene(doc):
    objects = doc["objects"]
    rooms = next(o for o in objects if o.get("name") == "Rooms")["children"]
    customers = next(o for o in rooms if o.get("name") == "Customers")
    box = next(c for c in customers["components"] if c.get("type") == "BoxCollider")
    put(customers.setdefault("children", []), teller_room(box["size"][0], box["size"][2]), "Lock")
    gm = next(c for o in objects if o.get("name") == "GameManager"
              for c in o["components"] if c.get("type") == "GameManager")
    gm.pop("m_TrOffice", None)  # the office is reached through its Instance
    nav = navigation(rooms)
    # Walkable shapes other tools add under the surface (the street) stay.
    old = next((o for o in objects if o.get("name") == "Navigation"), {})
    nav["children"] += [c for c in old.get("children", []) if c.get("name") != "Floor"]
    put(objects, nav, "Rooms")


def render(path):
    return render_scene(path, fill_scene, "// Teller room and walkable floor: tools/teller_scenes.py.")


def main():
    return rewrite_scenes(lambda path, world: render(path), "tools/teller_scenes.py", events=True)


if __name__ == "__main__":
    sys.exit(main())
