#!/usr/bin/env python3
"""Writes the oil rooms and the cruise ship into the bank scenes data/scenes/World<n>.json.

    python3 tools/oil_cruise_scenes.py          rewrite them in every bank scene that has them
    python3 tools/oil_cruise_scenes.py --check  write nothing; fail when a scene differs

For every bank scene this writes one child of each oil room and of the
cruise ship, laid out inside the room's bounds (its BoxCollider) behind the
upgrade objects along its front edge:

  * "Oil" under "OilRig" and "OilComplex": the room's controller (OilRig,
    OilRigComplex), its pumps and its engineers. Pump 0 is the room's own;
    pump k + 1 belongs to the room's pump object of id k (Pump onshore,
    OffshoreOilRig offshore, whose level raises the pump's bar). Pumps are
    inactive in the file: the controller shows them while the room is open
    and their object is bought. One engineer per cabin object, inactive
    until hired;
  * "Ship" under "Cruise": the CruiseControl (cruise mode) with the guests'
    spawn point at the gangway, their routes (walks to the pool and to the
    roller coaster, one ride per roller-coaster look, swims with and without
    a ride, the walk off the ship, the tender-boat passengers' walks), three
    money emitters (inactive until the room opens), the captain and one
    sailor per cabin object (inactive until hired), the tender boat with its
    gangway and three points on the water (inactive until its first run),
    and the pool and roller-coaster decor (inactive until the room opens).

Everything it writes it also removes first, so running it again brings the
scenes in line. The text is laid out as tools/room_scenes.py lays it out.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance  # noqa: E402
from room_scenes import render_scene, rewrite_scenes  # noqa: E402
from teller_scenes import BODY, model, point, put  # noqa: E402

NOTE = "// Oil rooms and cruise ship: tools/oil_cruise_scenes.py."
OIL_ROOMS = {"OilRig": "OilRig", "OilComplex": "OilRigComplex"}
EMITTERS = balance.SCENE_CRUISE_EMITTERS
RIDES = 3  # ride and swim routes, by level (a higher level uses the last)


def count(layout, item):
    return sum(n for name, n, _, _ in layout if name == item)


def body(colour):
    parts = [dict(p) for p in BODY]
    parts[0] = dict(parts[0], color=colour)
    return parts


def wanderer(name, kind, position, colour, base, points, extra=None):
    """A strolling staff member, inactive until hired: its way points are the
    room's "Walk" points, its rest point and its entry point its own."""
    ident = int(name[-1]) if name[-1].isdigit() else 0
    o = point(name, position)
    o["active"] = False
    comp = {"type": kind, "m_id": ident,
            "m_listTargetTranform": [f"{base}/{p}" for p in points],
            "m_roomPoint": f"{base}/{name}Rest", "m_PointOutBank": f"{base}/{name}Entry"}
    comp.update(extra or {})
    o["components"] = [{"type": "NavAgent", "speed": 2.5, "radius": 0.3}, comp,
                       {"type": "View", "parts": body(colour)}]
    return o


def hat(name, colour):
    # A part of the head, so the window draws it on the figure's head.
    return model(name, [0, 2.4, 0], {"shape": "Box", "offset": [0, 0, 0],
                                     "size": [0.55, 0.2, 0.55], "color": colour,
                                     "role": "Head"})


def pump(name, position, room, offshore):
    o = point(name, position)
    o["active"] = False
    comp = {"type": "OilPump", "m_room": f"Rooms/{room}"}
    if offshore:
        comp["m_objectUpgradeOffShore"] = offshore
    colour = [0.25, 0.25, 0.28, 1]
    o["components"] = [comp, {"type": "View", "parts": [
        {"shape": "Box", "offset": [0, 0.4, 0], "size": [2.4, 0.8, 1.6], "color": colour},
        {"shape": "Box", "offset": [0, 3.2, 0], "size": [0.4, 5.2, 0.4], "color": [0.55, 0.5, 0.2, 1]},
        {"shape": "Box", "offset": [0.6, 5.8, 0], "size": [2.6, 0.5, 0.5], "color": colour},
        {"shape": "Sphere", "offset": [-0.9, 1.2, 0], "size": [0.8, 0.8, 0.8], "color": [0.1, 0.1, 0.1, 1]},
    ]}]
    return o


def oil_room(kind, width, depth, layout):
    hx, hz = width / 2, depth / 2
    base = f"Rooms/{kind}/Oil"
    offshore = count(layout, "OffshoreOilRig")
    objects = offshore or count(layout, "Pump")
    item = "OffshoreOilRig" if offshore else "Pump"
    kids, pumps = [], []
    for k in range(objects + 1):
        x = -hx + 3 + (width - 6) * (k / max(1, objects))
        link = f"Rooms/{kind}/Objects/{item}{k - 1}" if offshore and k > 0 else None
        kids.append(pump(f"Pump{k}", [x, 0, hz - 4], kind, link))
        pumps.append(f"{base}/Pump{k}")
    walks = [f"Walk{k}" for k in range(4)]
    kids += [point(w, [hx - 3 if k % 2 else 3 - hx, 0, -1.5 if k < 2 else 2.5])
             for k, w in enumerate(walks)]
    engineers = []
    for i in range(count(layout, "Cabin")):
        name = f"Engineer{i}"
        kids.append(point(f"{name}Rest", [-hx + 2 + 2 * i, 0, 0.5]))
        kids.append(point(f"{name}Entry", [hx - 1.5, 0, -hz + 4 + i]))
        kids.append(wanderer(name, "AIOilEngineer", [hx - 1.5, 0, -hz + 4 + i],
                             [0.9, 0.55, 0.15, 1], base, walks))
        engineers.append(f"{base}/{name}")
    control = {"type": OIL_ROOMS[kind], "m_listPump": pumps, "m_listEngineer": engineers}
    return {"name": "Oil", "components": [control], "children": kids}


def route(name, points):
    """A route object: its own point, then one child per further point."""
    o = point(name, points[0])
    o["children"] = [point(f"P{i}", p) for i, p in enumerate(points[1:], 1)]
    return o


def ship(width, depth, layout):
    hx, hz = width / 2, depth / 2
    base = "Rooms/Cruise/Ship"
    gangway = [-hx + 6, 0, hz - 1]
    pool = [hx / 3, 0, 1.5]
    coaster = [-hx / 3, 0, 1.5]
    exit_deck = [-hx + 3, 0, hz - 2]
    kids = [point("Spawn", gangway)]
    routes = {}

    def add(field, r):
        kids.append(r)
        routes.setdefault(field, []).append(f"{base}/{r['name']}")

    for i in range(2):
        mid = [-hx / 2 + 3 * i, 0, hz - 3 - i]
        add("m_listPointMovePool", route(f"ToPool{i}", [mid, [0, 0, 3 + i],
                                                         [pool[0] - 4, 0, pool[2] + 2]]))
        add("m_listPointMoveRoller", route(f"ToRoller{i}", [mid, [coaster[0] - 4, 0, 4 + i]]))
    for lv in range(RIDES):
        h, rx = 2 + 1.5 * lv, 4 + lv
        ride = [[coaster[0] - rx, 0.5, 3], [coaster[0], h, 4], [coaster[0] + rx, h / 2, 1.5],
                [coaster[0], h + 1, -1], [coaster[0] - rx, 1, 0], [pool[0] - 5, 0, 2]]
        add("m_listPointOnRoller", route(f"Ride{lv}", ride))
        sx = 2 + 0.5 * lv
        swim = [[pool[0] - sx, -0.3, 2.5], [pool[0], -0.3, 3.5], [pool[0] + sx, -0.3, 1.5],
                [pool[0], -0.3, -0.5], [pool[0] - sx, -0.3, 0.5]]
        add("m_listPointOnPool", route(f"Swim{lv}", swim))
        add("m_listPointOnPoolNotUseRoller", route(f"SwimOnly{lv}", list(reversed(swim))))
    add("m_listPointMoveOut", route("Leave", [[pool[0] - 5, 0, 4], [0, 0, hz - 3], exit_deck,
                                              gangway]))
    boat_in, boat_out = [gangway[0], 0, hz + 4], [hx + 6, 0, hz + 10]
    kids.append(route("Landing", [[gangway[0], 0, hz + 0.5], [gangway[0], 0, hz + 3.2]]))
    kids.append(route("Boarding", [[gangway[0] + 1, 0, hz - 2], [gangway[0] + 4, 0, hz - 3.5]]))

    emitters = []
    for i in range(EMITTERS):
        e = point(f"Money{i}", [-hx / 2 + (width / 2) * i / max(1, EMITTERS - 1), 0, -2])
        e["active"] = False
        e["components"] = [{"type": "CruiseMoney", "m_room": "Rooms/Cruise"},
                           {"type": "View", "parts": [{"shape": "Box", "offset": [0, 0.4, 0],
                                                       "size": [1, 0.8, 0.8],
                                                       "color": [0.85, 0.7, 0.2, 1]}]}]
        kids.append(e)
        emitters.append(f"{base}/Money{i}")
    decks = [f"Deck{k}" for k in range(4)]
    kids += [point(d, [-hx + 6 + (width - 12) * k / 3, 0, 5 if k % 2 else -4])
             for k, d in enumerate(decks)]
    crew = [("Captain", True)] + [(f"Sailor{i}", False) for i in range(count(layout, "Cabin"))]
    sailors = []
    for k, (name, captain) in enumerate(crew):
        kids.append(point(f"{name}Rest", [hx - 4 - 2 * k, 0, 0]))
        kids.append(point(f"{name}Entry", [hx - 3, 0, hz - 2]))
        skins = {"m_isCaptain": captain,
                 "m_listSkin": [f"{base}/{name}/CaptainHat", f"{base}/{name}/SailorHat"]}
        o = wanderer(name, "AICruiseSailor", [hx - 3, 0, hz - 2],
                     [0.95, 0.95, 0.98, 1] if captain else [0.2, 0.3, 0.65, 1], base, decks, skins)
        o["children"] = [hat("CaptainHat", [0.1, 0.1, 0.2, 1]), hat("SailorHat", [1, 1, 1, 1])]
        kids.append(o)
        if not captain:
            sailors.append(f"{base}/{name}")

    boat = point("Tender", boat_out)
    boat["active"] = False  # the boat shows itself on its first run
    boat["components"] = [
        {"type": "AICruiseSmall", "m_posStart": f"{base}/BoatStart", "m_posIn": f"{base}/BoatIn",
         "m_posOut": f"{base}/BoatOut", "m_gateSupport": f"{base}/Tender/Gangway",
         "m_numCustomer": 5},
        {"type": "View", "parts": [
            {"shape": "Box", "offset": [0, 0.3, 0], "size": [3, 0.8, 6], "color": [0.9, 0.9, 0.95, 1]},
            {"shape": "Box", "offset": [0, 1.1, -0.5], "size": [2, 0.8, 2.5], "color": [0.3, 0.5, 0.8, 1]}]}]
    gang = model("Gangway", [0, 0.5, -3], {"shape": "Box", "offset": [0, 0, 0],
                                           "size": [1, 0.1, 2.5], "color": [0.55, 0.4, 0.25, 1]})
    gang["active"] = False
    boat["children"] = [gang]
    kids += [point("BoatStart", [-hx - 12, 0, hz + 12]), point("BoatIn", boat_in),
             point("BoatOut", boat_out), boat]
    decor = [model("PoolWater", pool, {"shape": "Box", "offset": [0, 0.05, 1.5],
                                       "size": [9, 0.1, 6], "color": [0.35, 0.7, 0.95, 1]}),
             model("CoasterTrack", coaster, {"shape": "Box", "offset": [0, 2, 1.5],
                                             "size": [10, 0.3, 5], "color": [0.85, 0.25, 0.25, 1]})]
    for d in decor:
        d["active"] = False
    kids += decor

    control = {"type": "CruiseControl", "m_EntertainmentType": "Cruise",
               "m_Captain": f"{base}/Captain", "m_listSailor": sailors,
               "m_CruiseSmall": f"{base}/Tender", "m_posSpawnCusTomer": f"{base}/Spawn",
               "m_PointMoveInSmallCruise": f"{base}/Boarding",
               "m_PointMoveOutSmallCruise": f"{base}/Landing",
               "m_listCruiseMoney": emitters,
               "m_listDecor": [f"{base}/{d['name']}" for d in decor]}
    control.update(routes)
    return {"name": "Ship", "components": [control], "children": kids}


def fill_scene(doc, world):
    layouts = {kind: objects for kind, objects in balance.LAYOUTS[world]}
    rooms = next(o for o in doc["objects"] if o.get("name") == "Rooms")["children"]
    for room in rooms:
        kind = room.get("name")
        if kind not in OIL_ROOMS and kind != "Cruise":
            continue
        box = next(c for c in room["components"] if c.get("type") == "BoxCollider")
        w, d = box["size"][0], box["size"][2]
        layout = layouts.get(kind, [])
        built = oil_room(kind, w, d, layout) if kind in OIL_ROOMS else ship(w, d, layout)
        put(room.setdefault("children", []), built, "Lock")


def has_rooms(world):
    return any(kind in OIL_ROOMS or kind == "Cruise" for kind, _ in balance.LAYOUTS[world])


def render(path, world):
    if not has_rooms(world):
        with open(path, encoding="utf-8") as f:
            return f.read()
    return render_scene(path, lambda doc: fill_scene(doc, world), NOTE)


def main():
    return rewrite_scenes(render, "tools/oil_cruise_scenes.py")


if __name__ == "__main__":
    sys.exit(main())
