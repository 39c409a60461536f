#!/usr/bin/env python3
"""Writes the incident characters and the assistant into the bank scenes data/scenes/World<n>.json.

    python3 tools/hostiles_scenes.py          rewrite them in every bank scene
    python3 tools/hostiles_scenes.py --check  write nothing; fail when a scene differs

For every bank scene this writes one root object "Incidents" (after
"Navigation") holding:

  * the robbers' car "RobbersCar" (unseen until its first robbery: an agent, its parking place down the
    street and its stop at the bank's front, one look per bank) and the
    robbery's points: where the robbers get out and five posts in the lobby;
  * the night incident "NightIncident" (its vault breach, hidden) and the
    intruder "Intruder" with its roof opening and floor point in the print
    room, its work point at the vault and its money point, its rope, tool,
    sack and shadow (all hidden until a night he comes), and the colliders of two
    laser beams (layer "Laser") across his way to the vault;

and it fills the robbery controller (Controllers/RobberyEvent) with the car
and the points, and gives the assistant (Controllers/Assistant, inactive
until owned) its agent, its body, the bank's door and two points in every
room of the scene but the parking lot.

The robbery's points also hold the fight's effect ("FightEffect", the
explosions' centre) and its props ("FightProps", hidden until a fight).

It also staffs the Christmas event scene (data/scenes/EventChristmas.json)
with one root object "EventStaff": two event employees, each with its seat
and its wander targets, the entrance they come in by and the scene's smoke
(hidden until the first arrival), and, where the scene has no navigation
floor yet, the floor they walk on ("Navigation/EventStaffFloor").

and gives both event scenes (EventChristmas.json, EventHeaven.json) a
robbery whose robbers come through a portal (root "EventRobbery", the
controller Controllers/RobberyEvent, and a navigation floor where the scene
has none); the game manager is pointed at it only in a scene with a
day-security room.

Everything it writes it also removes first, so running it again brings the
scenes in line. The text is laid out as tools/room_scenes.py lays it out.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import SCENES, render_scene, rewrite_scenes  # noqa: E402  (the scenes' shared text layout)
from teller_scenes import BODY  # noqa: E402  (a character's body)
from event_hats import hats  # noqa: E402  (the event hats on a character's head)

ROOT_NAME = "Incidents"
NOTE = "// Robbers, intruder and assistant: tools/hostiles_scenes.py."
CAR_LOOKS = [[0.15, 0.15, 0.18, 1], [0.45, 0.1, 0.1, 1], [0.1, 0.3, 0.15, 1], [0.35, 0.35, 0.4, 1]]


def r(v):
    return round(v, 2)


def point(name, position, **extra):
    o = {"name": name, "position": [r(position[0]), r(position[1]), r(position[2])]}
    o.update(extra)
    return o


def box(offset, size, color):
    return {"shape": "Box", "offset": offset, "size": size, "color": color}


def view(name, position, parts, **extra):
    o = point(name, position, **extra)
    o["components"] = [{"type": "View", "parts": parts}]
    return o


def find(items, name):
    return next(o for o in items if o.get("name") == name)


def centre(room):
    return room.get("position", [0, 0, 0])


def robbery(lobby):
    lx, _, lz = centre(lobby)
    base = f"{ROOT_NAME}/Robbery"
    front = lz - 7  # the lobby's front, by the street
    posts = [[lx - 4, 0, lz - 2], [lx, 0, lz - 1], [lx + 4, 0, lz - 2], [lx - 2, 0, lz + 2],
             [lx + 2, 0, lz + 2]]
    points = [point("CarIn", [lx + 4, 0, front]),
              point("CarOut", [lx + 24, 0, front], rotation=[0, -90, 0]),
              point("Start", [lx + 2, 0, front + 1])]
    points += [point(f"Post{i}", p, rotation=[0, 180, 0]) for i, p in enumerate(posts)]
    looks = [dict(view(f"Look{k}", [0, 0, 0], [box([0, 0.7, 0], [1.8, 1.0, 3.6], c),
                                               box([0, 1.5, -0.2], [1.6, 0.6, 2], c)]),
                  active=False) for k, c in enumerate(CAR_LOOKS)]
    car = point("RobbersCar", [lx + 24, 0, front], rotation=[0, -90, 0])
    car["layer"] = "Car"
    car["components"] = [
        {"type": "NavAgent", "speed": 6, "acceleration": 10, "radius": 0.8},
        {"type": "AICarRobbery", "m_posInBank": f"{base}/CarIn", "m_posOutBank": f"{base}/CarOut",
         "m_objShow": [f"{ROOT_NAME}/RobbersCar/Look{k}" for k in range(len(CAR_LOOKS))]},
    ]
    car["children"] = looks
    points += fight_dressing(base, [lx, 0, lz])
    controller = {"type": "RobberyEvent", "m_CarRobbery": f"{ROOT_NAME}/RobbersCar",
                  "m_RobberyStartPoint": f"{base}/Start",
                  "m_listPosThief": [f"{base}/Post{i}" for i in range(len(posts))],
                  "m_GroupObject": f"{base}/FightProps", "m_effectEvent": f"{base}/FightEffect"}
    return car, {"name": "Robbery", "children": points}, controller


def fight_dressing(base, middle):
    """The fight's effect (its start and end, the explosions' centre) at the
    middle of the fight and its props, hidden until the fight starts: two
    knocked-over rope stands, bills on the floor and a warning light."""
    mx, _, mz = middle
    effect = point("FightEffect", [mx, 0.5, mz])
    effect["components"] = [{"type": "ParticleSystem", "duration": 1.0, "loop": False,
                             "playOnAwake": False}]
    brass, rope = [0.8, 0.65, 0.25, 1], [0.7, 0.1, 0.15, 1]
    bill, light = [0.45, 0.7, 0.4, 1], [0.95, 0.2, 0.15, 1]
    stand = [{"shape": "Cylinder", "offset": [0, 0.08, 0], "size": [0.12, 0.9, 0.12],
              "color": brass, "euler": [0, 0, 90]},
             {"shape": "Cylinder", "offset": [0, 0.1, 0], "size": [0.35, 0.05, 0.35], "color": brass}]
    props = [
        view("StandLeft", [mx - 3, 0, mz + 1], stand, rotation=[0, 30, 0]),
        view("StandRight", [mx + 3, 0, mz + 1], stand, rotation=[0, -40, 0]),
        view("Rope", [mx, 0.05, mz + 1.2], [box([0, 0, 0], [5.0, 0.06, 0.08], rope)]),
        view("Bills", [mx + 1, 0.02, mz - 0.5], [
            box([0, 0, 0], [0.5, 0.02, 0.25], bill), box([0.6, 0, 0.4], [0.5, 0.02, 0.25], bill),
            box([-0.7, 0, 0.2], [0.5, 0.02, 0.25], bill), box([0.2, 0, -0.6], [0.5, 0.02, 0.25], bill)]),
        view("Alarm", [mx, 3, mz + 3], [{"shape": "Sphere", "offset": [0, 0, 0],
                                         "size": [0.5, 0.5, 0.5], "color": light}]),
    ]
    return [effect, {"name": "FightProps", "active": False, "children": props}]


def intruder(printing, vault):
    px, _, pz = centre(printing)
    vx, _, vz = centre(vault)
    base = f"{ROOT_NAME}/IntruderPoints"
    me = f"{ROOT_NAME}/Intruder"
    points = {"name": "IntruderPoints", "children": [
        point("Opening", [px - 4, 4, pz - 3]),
        point("Floor", [px - 4, 0, pz - 3]),
        point("Safe", [vx - 3, 0, vz]),
        point("Money", [vx - 1, 0, vz + 2]),
    ]}
    dark = [0.1, 0.1, 0.12, 1]
    man = [dict(p, color=dark) if p.get("role") in ("Torso", "LeftLeg", "RightLeg") else p
           for p in BODY]
    children = [
        dict(view("Model", [0, 0, 0], man), active=False),
        dict(view("Rope", [0, 2, 0], [box([0, 0.5, 0], [0.05, 1, 0.05], [0.6, 0.5, 0.3, 1])]),
             active=False),
        dict(view("Tool", [0.3, 1.2, 0.4], [box([0, 0, 0], [0.1, 0.1, 0.4], [0.9, 0.6, 0.1, 1])]),
             active=False),
        dict(view("Sack", [0, 1.3, -0.4], [{"shape": "Sphere", "offset": [0, 0, 0],
                                            "size": [0.6, 0.6, 0.6], "color": [0.6, 0.5, 0.3, 1]}]),
             active=False),
        dict(view("Shadow", [0, 0.02, 0], [box([0, 0, 0], [0.7, 0.02, 0.7], [0, 0, 0, 0.4])]),
             active=False),
    ]
    body = point("Intruder", [px - 4, 0, pz - 3])
    body["components"] = [
        {"type": "NavAgent", "speed": 2, "acceleration": 8, "radius": 0.3},
        {"type": "AIIntruder", "m_posOutBank": f"{base}/Opening", "m_posInBank": f"{base}/Floor",
         "m_posSafe": f"{base}/Safe", "m_posMakeMoney": f"{base}/Money", "m_model": f"{me}/Model",
         "m_rope": f"{me}/Rope", "m_solder": f"{me}/Tool", "m_MoneySack": f"{me}/Sack",
         "m_shadow": f"{me}/Shadow", "m_IntruderEvent": f"{ROOT_NAME}/NightIncident"},
    ]
    body["children"] = children
    # Two bars over the vault, filled by the incident while he works on it:
    # the damage done and the time gone to 04:30.
    def bar(name, y, sprite):
        o = point(name, [vx - 3, y, vz], scale=[1.5, 1.5, 1.5])
        o["components"] = [{"type": "SpriteRenderer", "sprite": sprite,
                            "material": {"shader": "Fill", "floats": {"_Frac": 0}}}]
        return o
    night = f"{ROOT_NAME}/NightIncident"
    incident = {"name": "NightIncident",
                "components": [{"type": "IntruderEvent", "m_Portal": f"{night}/Breach",
                                "m_spFill": f"{night}/DamageBar", "m_spFillTime": f"{night}/TimeBar"}],
                "children": [dict(view("Breach", [vx - 2, 0, vz], [
                    box([0, 1, 0], [0.2, 2, 2], [0.1, 0.05, 0.05, 1])]), active=False),
                    bar("DamageBar", 3.9, "fill_damage"), bar("TimeBar", 2.4, "fill_time")]}
    # Two laser beams across his way from the floor point to the vault (layer
    # "Laser": his forward ray at hip height slows him where it meets one).
    # Colliders only: the print room's own tool draws its lasers.
    fx, fz, sx, sz = px - 4, pz - 3, vx - 3, vz
    beams = []
    for k, t in enumerate([0.35, 0.7]):
        x, z = fx + (sx - fx) * t, fz + (sz - fz) * t
        beam = point(f"Laser{k}", [x, 0, z])
        beam["layer"] = "Laser"
        beam["components"] = [{"type": "BoxCollider", "center": [0, 1, 0], "size": [0.1, 0.3, 4]}]
        beams.append(beam)
    points["children"].append({"name": "Lasers", "children": beams})
    return incident, points, body


def assistant(rooms, lobby):
    lx, _, lz = centre(lobby)
    children = [point("Door", [lx, 0, lz - 7])]
    entries = []
    for room in rooms:
        if room["name"] == "ParkingLot":
            continue
        x, _, z = centre(room)
        names = []
        for k, (dx, dz) in enumerate([(-2, -1), (2, 1)]):
            name = f"{room['name']}{k}"
            children.append(point(name, [x + dx, 0, z + dz]))
            names.append(f"{ROOT_NAME}/AssistantPoints/{name}")
        entries.append({"m_roomType": room["name"], "m_listposInRoom": names})
    points = {"name": "AssistantPoints", "children": children}
    body = [dict(p, color=[0.55, 0.2, 0.5, 1]) if p.get("role") == "Torso" else p for p in BODY]
    components = [
        {"type": "NavAgent", "speed": 2.5, "acceleration": 8, "radius": 0.3},
        {"type": "AIAssistant", "m_PointOutBank": f"{ROOT_NAME}/AssistantPoints/Door",
         "m_listposInRooms": entries},
        {"type": "View", "parts": body},
    ]
    return points, components


def fill_scene(doc):
    objects = doc["objects"]
    rooms = find(objects, "Rooms")["children"]
    lobby = find(rooms, "Customers")
    car, robbery_points, controller = robbery(lobby)
    incident, intruder_points, body = intruder(find(rooms, "MoneyPrint"), find(rooms, "NightSecurity"))
    assistant_points, assistant_components = assistant(rooms, lobby)
    root = {"name": ROOT_NAME, "children": [car, robbery_points, incident, intruder_points, body,
                                            assistant_points]}
    objects[:] = [o for o in objects if o.get("name") != ROOT_NAME]
    at = next((i + 1 for i, o in enumerate(objects) if o.get("name") == "Navigation"), len(objects))
    objects.insert(at, root)
    controllers = find(objects, "Controllers")["children"]
    find(controllers, "RobberyEvent")["components"] = [controller]
    helper = find(controllers, "Assistant")
    helper["components"] = assistant_components
    helper["active"] = False
    helper["position"] = assistant_points["children"][0]["position"]


def render(path):
    return render_scene(path, fill_scene, NOTE)


EVENT_ROOT = "EventStaff"
EVENT_SCENE = "EventChristmas.json"
EVENT_NOTE = "// Event employees: tools/hostiles_scenes.py."
EVENT_FLOOR = "EventStaffFloor"
# Each employee's seat and wander targets, on the event floor (10 x 10 around the origin).
EVENT_STAFF = [
    ([-2, 0, 1], [[-3, 0, -2], [0, 0, 3], [-4, 0, 3]]),
    ([2, 0, 1], [[3, 0, -2], [0, 0, -1], [4, 0, 3]]),
]


def event_staff(doc):
    """EventStaff in an event scene; the navigation floor where it has none."""
    objects = doc["objects"]
    base = EVENT_ROOT
    points = [point("Entrance", [0, 0, -4])]
    staff = []
    for k, (seat, targets) in enumerate(EVENT_STAFF):
        points.append(point(f"Seat{k}", seat))
        names = []
        for j, t in enumerate(targets):
            points.append(point(f"Target{k}_{j}", t))
            names.append(f"{base}/Points/Target{k}_{j}")
        body = [dict(p, color=[0.2, 0.55, 0.3, 1]) if p.get("role") == "Torso" else p for p in BODY]
        employee = {"name": f"Employee{k}", "position": [0, 0, -4], "components": [
            {"type": "NavAgent", "speed": 2, "acceleration": 8, "radius": 0.3},
            {"type": "AIEmployeeVip", "m_roomPoint": f"{base}/Points/Seat{k}",
             "m_listTargetTranform": names, "m_effectSmoke": f"{base}/Smoke"},
            {"type": "View", "parts": body}]}
        employee["children"] = [hats(employee, f"{base}/Employee{k}")]
        staff.append(employee)
    smoke = dict(view("Smoke", [0, 2.5, 4], [{"shape": "Sphere", "offset": [0, 0, 0],
                                              "size": [1.2, 1.2, 1.2], "color": [0.9, 0.9, 0.95, 0.6]}]),
                 active=False)
    root = {"name": EVENT_ROOT, "children": [{"name": "Points", "children": points}, smoke] + staff}
    objects[:] = [o for o in objects if o.get("name") != EVENT_ROOT]
    nav = floor_where_none(objects, EVENT_FLOOR)
    objects.insert(objects.index(nav) + 1, root)
    if not nav["children"]:
        del nav["children"]


def floor_where_none(objects, floor):
    """The scene's "Navigation" (made after "Rooms" when it has none), given
    the 10 x 10 floor `floor` around the origin unless another floor is
    already there."""
    nav = next((o for o in objects if o.get("name") == "Navigation"), None)
    if nav is None:
        nav = {"name": "Navigation", "components": [{"type": "NavMeshSurface"}], "children": []}
        at = next((i + 1 for i, o in enumerate(objects) if o.get("name") == "Rooms"), len(objects))
        objects.insert(at, nav)
    nav["children"] = [c for c in nav.get("children", []) if c.get("name") != floor]
    if not any(x.get("type") == "NavSource" for c in nav["children"] for x in c.get("components", [])):
        nav["children"].append({"name": floor, "position": [0, -0.1, 0], "components": [
            {"type": "NavSource", "size": [10.0, 0.2, 10.0]}]})
    return nav


ROBBERY_ROOT = "EventRobbery"
ROBBERY_NOTE = "// Robbers through a portal: tools/hostiles_scenes.py."
ROBBERY_FLOOR = "EventRobberyFloor"
EVENT_SCENES = ["EventChristmas.json", "EventHeaven.json"]


def event_robbery(doc):
    """In an event scene the robbers come through a portal at the floor's
    corner (no car): the portal (hidden until a robbery, with its effect),
    where they step out, their posts, the fight's effect and props, and the
    robbery controller (Controllers/RobberyEvent). The game manager starts
    the noon robbery only in a scene with a day-security room to send guards
    from; without one the robbery stays unscheduled."""
    objects = doc["objects"]
    base = ROBBERY_ROOT
    ring = [0.45, 0.2, 0.85, 1]
    portal = view("Portal", [-4, 0, -4], [
        {"shape": "Cylinder", "offset": [0, 1.3, 0], "size": [2.2, 0.1, 2.2], "color": ring,
         "euler": [90, 0, 0]},
        {"shape": "Sphere", "offset": [0, 1.3, 0], "size": [1.6, 1.6, 0.3], "color": [0.7, 0.5, 1, 0.6]}],
        rotation=[0, 45, 0], active=False)
    portal["components"].append({"type": "ParticleSystem", "duration": 1.0, "loop": True,
                                 "playOnAwake": True})
    posts = [[-2, 0, -2.5], [0, 0, -3], [2, 0, -2.5], [-1, 0, -1.5], [1, 0, -1.5]]
    points = [portal, point("Start", [-3.5, 0, -3.5], rotation=[0, 45, 0])]
    points += [point(f"Post{i}", p, rotation=[0, 0, 0]) for i, p in enumerate(posts)]
    points += fight_dressing(base, [0, 0, -2])
    root = {"name": ROBBERY_ROOT, "children": points}
    objects[:] = [o for o in objects if o.get("name") != ROBBERY_ROOT]
    nav = floor_where_none(objects, ROBBERY_FLOOR)
    at = objects.index(nav) + 1
    while at < len(objects) and objects[at].get("name") == EVENT_ROOT:
        at += 1
    objects.insert(at, root)
    controller = {"type": "RobberyEvent", "m_portal": f"{base}/Portal",
                  "m_RobberyStartPoint": f"{base}/Start",
                  "m_listPosThief": [f"{base}/Post{i}" for i in range(len(posts))],
                  "m_GroupObject": f"{base}/FightProps", "m_effectEvent": f"{base}/FightEffect"}
    controllers = find(objects, "Controllers").setdefault("children", [])
    robbery = {"name": "RobberyEvent", "components": [controller]}
    at = next((i for i, c in enumerate(controllers) if c.get("name") == "RobberyEvent"), None)
    if at is None:
        controllers.append(robbery)
    else:  # in place, so the other tools' controllers keep their order
        controllers[at] = robbery
    rooms = find(objects, "Rooms").get("children", [])
    manager = next(c for c in find(objects, "GameManager")["components"] if c["type"] == "GameManager")
    if any(r.get("name") == "DaySecurity" for r in rooms):
        manager["m_RobberyEvent"] = "Controllers/RobberyEvent"
    else:
        manager.pop("m_RobberyEvent", None)


def rewrite_event_scene(name, fill, note, check):
    path = os.path.join(SCENES, name)
    text = render_scene(path, fill, note)
    with open(path, encoding="utf-8") as f:
        same = f.read() == text
    if same:
        return 0
    if check:
        print("out of date (run tools/hostiles_scenes.py):", path, sep="\n  ")
        return 1
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote", os.path.relpath(path, os.path.dirname(SCENES)))
    return 0


def main():
    banks = rewrite_scenes(lambda path, world: render(path), "tools/hostiles_scenes.py")
    check = "--check" in sys.argv[1:]
    events = rewrite_event_scene(EVENT_SCENE, event_staff, EVENT_NOTE, check)
    for name in EVENT_SCENES:
        events = rewrite_event_scene(name, event_robbery, ROBBERY_NOTE, check) or events
    return banks or events


if __name__ == "__main__":
    sys.exit(main())
