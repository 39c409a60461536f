#!/usr/bin/env python3
"""Writes the parking lot and its street into the bank scenes data/scenes/World<n>.json.

    python3 tools/parking_scenes.py          rewrite the lot of every bank scene
    python3 tools/parking_scenes.py --check  write nothing; fail when a scene differs

For every bank scene this writes one child "Lot" of the room "ParkingLot"
with the ParkingLotControl and its way points, laid out inside the room's
bounds (its BoxCollider), which the walkable floor of tools/teller_scenes.py
covers: three street points along the front edge (index 0, the arrival
lane, on the left; the cars leave to 1 and 2), the turn-away point and the
barrier queue point before the barrier arm (cars turned away drive on
to the right, never back against the queue), the space cars drive to and the
point a leaving car starts from, the two counters (occupied spaces and
capacity) above the barrier, the no-entry sign shown at night, and the
parking attendant (inactive until hired) with its start point and its post
by the barrier, and the two gate leaves of the lot's front entrance
(DoorControl, driven by the lot alone: open from the start of work, shut at
night; they swing out towards the street).

The lot starts with SCENE_PARKING spaces of its own (tools/balance.py);
the slot purchases and the attendant add to it. Everything it writes it also
removes first, so running it again brings the scenes in line. The text is
laid out as tools/room_scenes.py lays it out.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import render_scene, rewrite_scenes, split_header  # noqa: E402  (the scenes' shared text layout)
from teller_scenes import BODY  # noqa: E402  (the staff's body)

LOT = "Rooms/ParkingLot/Lot"
SCENE_PARKING = 3  # the lot's own spaces, as tools/balance.py counts them
STREETS = 3


def r(v):
    return round(v, 2)


def point(name, position):
    return {"name": name, "position": [r(position[0]), r(position[1]), r(position[2])]}


def lot(width, depth):
    """The lot for a room of `width` x `depth` (local x and z, centred)."""
    hx, hz = width / 2, depth / 2
    front = -hz + 1
    children = [
        point("Street0", [-hx + 1, 0, front]),
        point("Street1", [hx - 1, 0, front]),
        point("Street2", [hx - 1, 0, front + 1.5]),
        point("OutQueue", [4, 0, front + 0.5]),
        point("Queue", [0, 0, front + 1.5]),
        point("Space", [0, 0, 3]),
        point("OutLot", [4, 0, 3]),
        dict(point("Barrier", [1.5, 0, front + 3]), components=[
            {"type": "View", "parts": [{"shape": "Box", "offset": [-2, 1, 0], "size": [4, 0.2, 0.2],
                                        "color": [0.95, 0.85, 0.2, 1]}]}]),
        dict(point("Used", [2.5, 3, front + 3]), components=[
            {"type": "TextMesh", "text": "00", "characterSize": 0.6}]),
        dict(point("Capacity", [4, 3, front + 3]), components=[
            {"type": "TextMesh", "text": f"{SCENE_PARKING:02d}", "characterSize": 0.6}]),
        dict(point("NoEntry", [1.5, 2.5, front + 3]), active=False, components=[
            {"type": "View", "parts": [{"shape": "Box", "offset": [0, 0, 0], "size": [1, 1, 0.1],
                                        "color": [0.85, 0.1, 0.1, 1]}]}]),
        point("StaffStart", [hx - 1, 0, hz - 1]),
        point("Post", [3, 0, front + 3.5]),
    ]
    gates = []
    for name, hinge, sign in (("GateLeft", -4, 1), ("GateRight", 6, -1)):
        gate = point(name, [hinge, 0, -hz + 0.2])
        gate["components"] = [
            {"type": "DoorControl", "m_target": 90 * sign, "m_isAutoOpen": False},
            {"type": "View", "parts": [
                {"shape": "Box", "offset": [2.5 * sign, 0.8, 0], "size": [5, 0.15, 0.12],
                 "color": [0.85, 0.85, 0.88, 1]},
                {"shape": "Box", "offset": [2.5 * sign, 0.2, 0], "size": [5, 0.1, 0.1],
                 "color": [0.85, 0.85, 0.88, 1]},
                {"shape": "Cylinder", "offset": [0, 0.6, 0], "size": [0.25, 1.2, 0.25],
                 "color": [0.3, 0.3, 0.34, 1]}]},
        ]
        gates.append(gate)
    children += gates
    attendant = point("Attendant", [hx - 1, 0, hz - 1])
    attendant["active"] = False
    attendant["components"] = [
        {"type": "NavAgent", "speed": 3.5, "radius": 0.3},
        {"type": "AIParkingStaff", "m_posStart": f"{LOT}/StaffStart", "m_posStand": f"{LOT}/Post"},
        {"type": "View", "parts": BODY},
    ]
    children.append(attendant)
    control = {
        "type": "ParkingLotControl",
        "m_maxSlot": SCENE_PARKING,
        "m_time": 1.5,
        "m_posQueue": f"{LOT}/Queue",
        "m_posInLot": f"{LOT}/Space",
        "m_posOutLot": f"{LOT}/OutLot",
        "m_posOutQueue": f"{LOT}/OutQueue",
        "m_listPosStartCustomerCar": [f"{LOT}/Street{i}" for i in range(STREETS)],
        "m_barrier": f"{LOT}/Barrier",
        "m_arrText": [f"{LOT}/Used", f"{LOT}/Capacity"],
        "m_colorText": [[1, 1, 1, 1], [1, 0.2, 0.2, 1]],
        "m_iconNoEnterSign": f"{LOT}/NoEntry",
        "m_parkingStaff": f"{LOT}/Attendant",
        "m_Gates": [f"{LOT}/{g['name']}" for g in gates],
    }
    return {"name": "Lot", "components": [control], "children": children}


def fill_scene(doc):
    rooms = next(o for o in doc["objects"] if o.get("name") == "Rooms")["children"]
    parking = next(o for o in rooms if o.get("name") == "ParkingLot")
    box = next(c for c in parking["components"] if c.get("type") == "BoxCollider")
    children = parking.setdefault("children", [])
    children[:] = [c for c in children if c.get("name") != "Lot"]
    at = next((i + 1 for i, o in enumerate(children) if o.get("name") == "Lock"), len(children))
    children.insert(at, lot(box["size"][0], box["size"][2]))


def render(path):
    return render_scene(path, fill_scene, "// Parking lot and street: tools/parking_scenes.py.")


def main():
    return rewrite_scenes(lambda path, world: render(path), "tools/parking_scenes.py")


if __name__ == "__main__":
    sys.exit(main())
