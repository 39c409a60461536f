#!/usr/bin/env python3
"""Writes the VIP loan office into the bank scenes data/scenes/World<n>.json.

    python3 tools/loan_scenes.py          rewrite the office of every bank scene
    python3 tools/loan_scenes.py --check  write nothing; fail when a scene differs

For every bank scene this writes:

- one child "Office" of the room "VIPLoan", laid out in the back half of the
  room (its front half holds the upgrade objects of tools/room_scenes.py):
  the helipad's way points, the visitor's six points (0 by the helicopter,
  1 first stop, 2 the far end of the world-1 passage, 3 the office door,
  4 the handshake place, 5 the visitor's seat), the boss at his desk with his
  handshake point, offer seat, wander points, golf place, ball and hole and
  his props, the secretary (hidden until hired) with her four points, and the
  door guard (inactive until hired) with his start and post;
- the helicopter, one top-level object "LoanHelicopter" (inactive between
  visits) with its two rotors and its landing and departure poses;
- the fields of the controller "Controllers/LoanControl": the characters,
  the helicopter, the accept effect and the visitor list, one skin of the
  visitor per entry in the same order.

Everything it writes it also removes first, so running it again brings the
scenes in line. The text is laid out as tools/room_scenes.py lays it out.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import render_scene, rewrite_scenes  # noqa: E402  (the scenes' shared text layout)
from teller_scenes import BODY  # noqa: E402  (the staff's body)

ROOM = "Rooms/VIPLoan"
OFFICE = f"{ROOM}/Office"
HELI = "LoanHelicopter"

# The visitors in their fixed order: a loan record's visitor index is a
# position in this list, and the visitor's skins follow it.
VISITORS = [
    (0, "Rex Sterling", [0.85, 0.15, 0.2, 1]),
    (1, "Lana Vega", [0.95, 0.75, 0.1, 1]),
    (2, "Duke Marlow", [0.2, 0.35, 0.85, 1]),
    (3, "Ivy Chen", [0.6, 0.2, 0.75, 1]),
    (4, "Max Orion", [0.95, 0.95, 0.95, 1]),
]


def r(v):
    return round(v, 2)


def point(name, position, rotation=None):
    o = {"name": name, "position": [r(position[0]), r(position[1]), r(position[2])]}
    if rotation:
        o["rotation"] = rotation
    return o


def view(*parts):
    return {"type": "View", "parts": list(parts)}


def box(offset, size, color, role=None):
    p = {"shape": "Box", "offset": offset, "size": size, "color": color}
    if role:
        p["role"] = role
    return p


def body(torso):
    parts = [dict(p) for p in BODY]
    parts[0]["color"] = torso
    return parts


def prop(name, offset, size, color, active=False):
    o = point(name, offset)
    o["active"] = active
    o["components"] = [view(box([0, 0, 0], size, color))]
    return o


def agent(speed=3.0):
    return {"type": "NavAgent", "speed": speed, "radius": 0.3}


def shadow():
    o = point("Shadow", [0, 0.02, 0])
    o["active"] = False
    o["components"] = [view(box([0, 0, 0], [0.8, 0.02, 0.8], [0, 0, 0, 0.35]))]
    return o


def boss():
    o = point("Boss", [-4.5, 0, 1.5], [0, 90, 0])
    o["components"] = [
        agent(2.5),
        {"type": "AIBoss", "m_EventPoint": f"{OFFICE}/BossSeat",
         "m_golfPoint": f"{OFFICE}/GolfBall", "m_BossGolfPoint": f"{OFFICE}/GolfStand",
         "m_pointHoleGolf": f"{OFFICE}/GolfHole", "m_pointShakeHand": f"{OFFICE}/BossHandshake",
         "m_listPosRandom": [f"{OFFICE}/Wander{i}" for i in range(3)],
         "m_listPoint": [f"{OFFICE}/Visitor0", f"{OFFICE}/Visitor1", f"{OFFICE}/Visitor2"],
         "m_pen": f"{OFFICE}/Boss/Pen", "m_phone": f"{OFFICE}/Boss/Phone",
         "m_golfClubs": f"{OFFICE}/Boss/Clubs", "m_golfball": f"{OFFICE}/Ball"},
        view(*body([0.12, 0.12, 0.14, 1])),
    ]
    o["children"] = [
        prop("Pen", [0.35, 1.2, 0.3], [0.04, 0.04, 0.25], [0.1, 0.1, 0.6, 1]),
        prop("Phone", [0.3, 2.0, 0], [0.08, 0.25, 0.12], [0.1, 0.1, 0.1, 1]),
        prop("Clubs", [0.35, 0.8, 0.2], [0.05, 1.1, 0.05], [0.75, 0.75, 0.8, 1]),
    ]
    return o


def visitor():
    o = point("Visitor", [3, 0, 5.5])
    o["components"] = [
        agent(3.0),
        {"type": "AICelebirty", "m_listPoint": [f"{OFFICE}/Visitor{i}" for i in range(6)],
         "m_listSkin": [f"{OFFICE}/Visitor/Skin{i}" for i, _, _ in VISITORS],
         "m_shadows": f"{OFFICE}/Visitor/Shadow"},
    ]
    skins = []
    for i, _, colour in VISITORS:
        s = point(f"Skin{i}", [0, 0, 0])
        s["active"] = False
        parts = body(colour)
        parts.append(box([0, 2.4, 0], [0.5, 0.12, 0.5], [0.95, 0.8, 0.2, 1]))  # a star's hat
        s["components"] = [view(*parts)]
        skins.append(s)
    o["children"] = skins + [shadow()]
    return o


def secretary():
    o = point("Secretary", [5, 0, -7.5])
    o["components"] = [
        agent(3.0),
        {"type": "AISecretary", "m_listPoint": [f"{OFFICE}/Secretary{i}" for i in range(4)],
         "m_model": f"{OFFICE}/Secretary/Model", "m_shadows": f"{OFFICE}/Secretary/Shadow"},
        {"type": "BoxCollider", "center": [0, 1, 0], "size": [0.6, 2, 0.6]},
    ]
    model = point("Model", [0, 0, 0])
    model["active"] = False
    model["components"] = [view(*body([0.85, 0.35, 0.55, 1]))]
    o["children"] = [model, shadow()]
    return o


def guard():
    o = point("DoorGuard", [5.5, 0, -7.5])
    o["active"] = False
    o["components"] = [
        agent(3.5),
        {"type": "AIVipLoanSecurity", "m_startPos": f"{OFFICE}/GuardStart",
         "m_workingPos": f"{OFFICE}/GuardPost", "m_gun": f"{OFFICE}/DoorGuard/Gun"},
        view(*body([0.1, 0.1, 0.1, 1])),
    ]
    o["children"] = [prop("Gun", [0.3, 1.3, 0.3], [0.08, 0.12, 0.5], [0.2, 0.2, 0.2, 1])]
    return o


def office():
    children = [
        # the visitor's way from the helipad to the seat
        point("Visitor0", [1.5, 0, 5.5]),
        point("Visitor1", [1.5, 0, 3]),
        point("Visitor2", [-0.5, 0, 3]),
        point("Visitor3", [-0.5, 0, 1]),
        point("Visitor4", [-2.6, 0, -0.5], [0, -90, 0]),
        point("Visitor5", [-2.6, 0, -2], [0, -90, 0]),
        # the boss's places
        point("BossHandshake", [-3.4, 0, -0.5], [0, 90, 0]),
        point("BossSeat", [-4.2, 0, -2], [0, 90, 0]),
        point("Wander0", [1.5, 0, -1]),
        point("Wander1", [3.5, 0, 1.5]),
        point("Wander2", [-1, 0, -1.5]),
        point("GolfStand", [-2.4, 0, -2.9], [0, 90, 0]),
        point("GolfBall", [-1.8, 0.05, -2.9]),
        point("GolfHole", [-0.2, 0.05, -2.9]),
        prop("Ball", [-1.8, 0.05, -2.9], [0.12, 0.12, 0.12], [1, 1, 1, 1]),
        dict(point("Desk", [-3.6, 0, 1.5]), components=[
            view(box([0, 0.45, 0], [0.9, 0.9, 1.8], [0.45, 0.3, 0.18, 1]))]),
        dict(point("VisitorChair", [-2.6, 0, -2]), components=[
            view(box([0, 0.25, 0], [0.6, 0.5, 0.6], [0.55, 0.1, 0.15, 1]))]),
        # the secretary's way and desk (the last point)
        point("Secretary0", [5, 0, -7.5]),
        point("Secretary1", [5, 0, -2]),
        point("Secretary2", [4, 0, -1]),
        point("Secretary3", [4, 0, 2], [0, -90, 0]),
        dict(point("SecretaryDesk", [3.2, 0, 2]), components=[
            view(box([0, 0.4, 0], [0.7, 0.8, 1.4], [0.6, 0.45, 0.3, 1]))]),
        # the door guard's start and post
        point("GuardStart", [5.5, 0, -7.5]),
        point("GuardPost", [-0.5, 0, -7.2], [0, 0, 0]),
        # the helipad
        dict(point("Helipad", [3, 0.01, 5.5]), components=[
            view(box([0, 0, 0], [3.2, 0.02, 3.2], [0.25, 0.6, 0.3, 1]))]),
        dict(point("AcceptFx", [-3, 2.5, -1]), components=[
            {"type": "ParticleSystem", "duration": 1.0, "loop": False, "playOnAwake": False}]),
        boss(),
        visitor(),
        secretary(),
        guard(),
    ]
    return {"name": "Office", "children": children}


def helicopter(room_pos):
    x, z = room_pos[0] + 3, room_pos[2] + 5.5
    out = [x + 30, 18, z + 25]
    o = point(HELI, out, [0, -90, 0])
    o["active"] = False
    o["components"] = [
        {"type": "Helicopter", "m_Blade": f"{HELI}/Blade", "m_BladeSmall": f"{HELI}/Tail/Rotor",
         "m_speedRotate": 720, "m_posIn": f"{OFFICE}/HeliIn", "m_posOut": f"{OFFICE}/HeliOut"},
        view(box([0, 0.9, 0], [1.6, 1.3, 3.0], [0.1, 0.15, 0.25, 1]),
             box([0, 0.15, 0], [1.8, 0.1, 2.6], [0.3, 0.3, 0.3, 1])),
    ]
    blade = point("Blade", [0, 1.7, 0])
    blade["components"] = [view(box([0, 0, 0], [0.25, 0.05, 5.0], [0.2, 0.2, 0.2, 1]),
                                box([0, 0, 0], [5.0, 0.05, 0.25], [0.2, 0.2, 0.2, 1]))]
    tail = point("Tail", [0, 1.0, -2.2])
    tail["components"] = [view(box([0, 0, 0], [0.3, 0.3, 2.0], [0.1, 0.15, 0.25, 1]))]
    rotor = point("Rotor", [0.2, 0.2, -0.9])
    rotor["components"] = [view(box([0, 0, 0], [0.04, 1.0, 0.15], [0.2, 0.2, 0.2, 1]))]
    tail["children"] = [rotor]
    o["children"] = [blade, tail]
    return o, out


def fill_scene(doc):
    objects = doc["objects"]
    rooms = next(o for o in objects if o.get("name") == "Rooms")["children"]
    room = next(o for o in rooms if o.get("name") == "VIPLoan")
    children = room.setdefault("children", [])
    children[:] = [c for c in children if c.get("name") != "Office"]
    off = office()
    heli, out = helicopter(room["position"])
    # the helicopter's poses are points of the office (landing on the helipad)
    rx, rz = room["position"][0], room["position"][2]
    off["children"] += [point("HeliIn", [3, 0, 5.5], [0, -90, 0]),
                        point("HeliOut", [out[0] - rx, out[1], out[2] - rz], [0, -60, 0])]
    at = next((i + 1 for i, o in enumerate(children) if o.get("name") == "Lock"), len(children))
    children.insert(at, off)
    objects[:] = [o for o in objects if o.get("name") != HELI]
    at = next(i + 1 for i, o in enumerate(objects) if o.get("name") == "Rooms")
    objects.insert(at, heli)

    controllers = next(o for o in objects if o.get("name") == "Controllers")["children"]
    loan = next(o for o in controllers if o.get("name") == "LoanControl")
    loan["components"] = [{
        "type": "LoanControl",
        "m_Boss": f"{OFFICE}/Boss",
        "m_Celebirty": f"{OFFICE}/Visitor",
        "m_Helicopter": HELI,
        "m_Secretary": f"{OFFICE}/Secretary",
        "m_vipLoanSecurity": f"{OFFICE}/DoorGuard",
        "m_fxAccept": f"{OFFICE}/AcceptFx",
        # A visitor's id keys its text "Vip_Description_" + id, which starts at 1.
        "m_listLoanInfo": [{"m_Id": i + 1, "m_VipName": name, "m_Description": "",
                            "m_CardStar": f"vip_card_{i}", "m_Icon": f"vip_icon_{i}"}
                           for i, name, _ in VISITORS],
    }]


def render(path):
    return render_scene(path, fill_scene, "// VIP loan office: tools/loan_scenes.py.")


def main():
    return rewrite_scenes(lambda path, world: render(path), "tools/loan_scenes.py")


if __name__ == "__main__":
    sys.exit(main())
