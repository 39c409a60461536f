#!/usr/bin/env python3
"""Writes the parking lot and its street into the bank scenes data/scenes/World<n>.json.

    python3 tools/parking_scenes.py          rewrite the lot of every bank scene
    python3 tools/parking_scenes.py --check  write nothing; fail when a scene differs

For every bank scene this writes one child "Lot" of the room "ParkingLot"
with the ParkingLotControl and its way points, laid out inside the room's
bounds (its BoxCollider), which the walkable floor of tools/teller_scenes.py
covers: three street points on the street in front of the bank (index 0,
the arrival lane, on the left; the cars leave to 1 and 2, on the right),
the turn-away point and the
barrier queue point before the barrier arm (cars turned away drive on
to the right, never back against the queue), the space cars drive to and the
point a leaving car starts from, the two counters (occupied spaces and
capacity) above the barrier, the no-entry sign shown at night, and the
parking attendant (inactive until hired) with its start point and its post
by the barrier, and the two gate leaves of the lot's front entrance
(DoorControl, driven by the lot alone: open from the start of work, shut at
night; they swing out towards the street).

The street and a driveway from it up to the gates are walkable: two
NavSource boxes, "Street" and "Driveway", under the bank's "Navigation"
surface (tools/teller_scenes.py keeps them), where rooms/BankLook draws the
street: its middle MARGIN + STREET_OFFSET in front of the plan. The
entrance (gates, barrier, queue, counters, the attendant's post) and its
driveway sit where no tree, lamp or room of the bank stands between the lot
and the street (tools/decor_scenes.py places the trees and lamps).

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
from teller_scenes import BODY, bounds  # noqa: E402  (the staff's body, a room's floor plan)
from decor_scenes import decor, tinted  # noqa: E402  (the trees and lamps the driveway keeps clear of; the night tint)

LOT = "Rooms/ParkingLot/Lot"
SCENE_PARKING = 3  # the lot's own spaces, as tools/balance.py counts them
STREETS = 3
# The street in front of the plan, as rooms/BankLook draws it: its middle
# STREET_OFFSET in front of the lawn's MARGIN, STREET_DEPTH deep.
MARGIN, STREET_OFFSET, STREET_DEPTH = 10, 5, 8
ENTRANCE = 1  # lot x of the entrance's middle, unless the decor stands in the way
DRIVE_HALF = 2.5  # half the driveway's width
CLEAR = 0.3  # from the driveway's sides to a tree's crown, a lamp or a room


def r(v):
    return round(v, 2)


def point(name, position):
    return {"name": name, "position": [r(position[0]), r(position[1]), r(position[2])]}


def lot(width, depth, street, shift):
    """The lot for a room of `width` x `depth` (local x and z, centred) whose
    street runs along local z = `street`, its entrance moved `shift` along x."""
    hx, hz = width / 2, depth / 2
    front = -hz + 1
    e = shift
    children = [
        point("Street0", [-hx - 12, 0, street + 2]),
        point("Street1", [hx + 30, 0, street - 2]),
        point("Street2", [hx + 50, 0, street + 2]),
        point("OutQueue", [4 + e, 0, front + 0.5]),
        point("Queue", [e, 0, front + 1.5]),
        point("Space", [0, 0, 3]),
        point("OutLot", [4, 0, 3]),
        dict(point("Barrier", [1.5 + e, 0, front + 3]), components=[
            {"type": "View", "parts": [{"shape": "Box", "offset": [-2, 1, 0], "size": [4, 0.2, 0.2],
                                        "color": [0.95, 0.85, 0.2, 1]}]}]),
        # The two counters read "00 / 27": far enough apart that their
        # figures never run together at the widest zoom.
        dict(point("Used", [-1.5 + e, 3, front + 3]), components=[
            {"type": "TextMesh", "text": "00", "characterSize": 0.6}]),
        # The slash goes out at night with the capacity it belongs to.
        dict(point("Capacity", [4.5 + e, 3, front + 3]), components=[
            {"type": "TextMesh", "text": f"{SCENE_PARKING:02d}", "characterSize": 0.6}],
            children=[dict(point("Slash", [-3, 0, 0]), components=[
                {"type": "TextMesh", "text": "/", "characterSize": 0.6}])]),
        dict(point("NoEntry", [1.5 + e, 2.5, front + 3]), active=False, components=[
            {"type": "View", "parts": [{"shape": "Box", "offset": [0, 0, 0], "size": [1, 1, 0.1],
                                        "color": [0.85, 0.1, 0.1, 1]}]}]),
        point("StaffStart", [hx - 1, 0, hz - 1]),
        point("Post", [3 + e, 0, front + 3.5]),
    ]
    gates = []
    for name, hinge, sign in (("GateLeft", -4 + e, 1), ("GateRight", 6 + e, -1)):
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


def entrance_shift(doc, world, rooms, lot_room, width):
    """How far along x the entrance moves from ENTRANCE so that its driveway
    misses the decor's trees and lamps in front of the bank and any room
    between the lot and the street: the nearest such place, in half units;
    0 when there is none."""
    origin = lot_room.get("position", [0, 0, 0])
    _, lz0, _, _ = bounds(lot_room)
    blocked = []  # lot x intervals
    front = next(c for c in decor(doc, world)["children"] if c["name"] == "Surroundings")["children"]
    lamps = next(c for c in decor(doc, world)["children"] if c["name"] == "StreetLights")["children"]
    for o, half in [(t, 1.3) for t in front if t["name"].startswith("Tree")] + [(lamp, 0.3) for lamp in lamps]:
        x, _, z = o["position"]
        if z < lz0:
            blocked.append((x - origin[0] - half, x - origin[0] + half))
    for room in rooms:
        if room is lot_room or not any(c.get("type") == "BoxCollider" for c in room.get("components", [])):
            continue
        x0, _, x1, z1 = bounds(room)
        if z1 <= lz0:
            blocked.append((x0 - origin[0], x1 - origin[0]))
    reach = width / 2 - 5  # the gate leaves, 5 long, hinge inside the lot
    steps = [k / 2 for k in range(int(-reach * 2), int(reach * 2) + 1)]
    free = [x for x in steps if all(x + DRIVE_HALF + CLEAR <= a or x - DRIVE_HALF - CLEAR >= b
                                    for a, b in blocked)]
    if not free:
        return 0
    return min(free, key=lambda x: (abs(x - ENTRANCE), x)) - ENTRANCE


def street_ways(rooms, lot_room, middle):
    """The street's z in the lot's frame and the walkable street and driveway
    (NavSource boxes, in world space; the driveway drawn as a road that darkens
    at night) from it
    to the lot's entrance at lot x `middle`."""
    plans = [bounds(room) for room in rooms if any(c.get("type") == "BoxCollider"
                                                   for c in room.get("components", []))]
    x0, z0 = min(b[0] for b in plans), min(b[1] for b in plans)
    x1 = max(b[2] for b in plans)
    street = z0 - MARGIN - STREET_OFFSET
    _, lz0, _, _ = bounds(lot_room)
    origin = lot_room.get("position", [0, 0, 0])
    sx0, sx1 = x0 - 40, x1 + 80
    drive_z0 = street + STREET_DEPTH / 2
    ways = [
        {"name": "Street", "position": [r((sx0 + sx1) / 2), -0.1, r(street)],
         "components": [{"type": "NavSource", "size": [r(sx1 - sx0), 0.2, STREET_DEPTH]}]},
        {"name": "Driveway", "position": [r(origin[0] + middle), -0.1, r((street + lz0) / 2)],
         "components": [{"type": "NavSource", "size": [2 * DRIVE_HALF, 0.2, r(lz0 - street)]}] + tinted(
             {"shape": "Box", "offset": [0, 0.11, r((drive_z0 - street) / 2)],
              "size": [2 * DRIVE_HALF, 0.04, r(lz0 - drive_z0)], "color": [0.36, 0.37, 0.4, 1]}) + [
             {"type": "ChangeMatDayNight"}]},
    ]
    return street - origin[2], ways


def fill_scene(doc, world):
    objects = doc["objects"]
    rooms = next(o for o in objects if o.get("name") == "Rooms")["children"]
    parking = next(o for o in rooms if o.get("name") == "ParkingLot")
    box = next(c for c in parking["components"] if c.get("type") == "BoxCollider")
    shift = entrance_shift(doc, world, rooms, parking, box["size"][0])
    street, ways = street_ways(rooms, parking, ENTRANCE + shift)
    children = parking.setdefault("children", [])
    children[:] = [c for c in children if c.get("name") != "Lot"]
    at = next((i + 1 for i, o in enumerate(children) if o.get("name") == "Lock"), len(children))
    children.insert(at, lot(box["size"][0], box["size"][2], street, shift))
    # The cars' way in: the street and a driveway up to the gates, walkable
    # on the bank's one navigation surface.
    nav = next(o for o in objects if o.get("name") == "Navigation")
    names = {w["name"] for w in ways}
    nav["children"] = [c for c in nav.get("children", []) if c.get("name") not in names] + ways


def render(path, world):
    return render_scene(path, lambda doc: fill_scene(doc, world),
                        "// Parking lot and street: tools/parking_scenes.py.")


def main():
    return rewrite_scenes(render, "tools/parking_scenes.py", events=True)


if __name__ == "__main__":
    sys.exit(main())
