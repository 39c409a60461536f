#!/usr/bin/env python3
"""Writes the rooms' authored content into the bank scenes data/scenes/World<n>.json.

    python3 tools/room_scenes.py          rewrite the rooms of every bank scene
    python3 tools/room_scenes.py --check  write nothing; fail when a scene differs

For every room of a bank scene (the room objects the floor plan already
holds, with their collider and their "Lock" child) this writes:

  * the Room component's scene fields: the lock, the status icons (one per
    status line of the room kind), the highlight effect, the closed sign, the
    props shown while open and the boards shown while locked, and the
    manager's way points for every room that takes a manager card;
  * the lock: a LockRoom with its floating price label (TextMesh), on every
    room bought through its lock; the teller counters and the parking lot are
    always open, so their lock object stays hidden;
  * one child "Objects" with an UpgradeObject per object of the room's
    upgrade table, as tools/balance.py lays them out (name, ids 0..n-1,
    purchases), each with the level models its style needs:
      slot roles             ADD_AND_CHANGE_MODEL: one model, hidden until the
                             first purchase, a mesh per level, a ghost
      income, stats          CHANGE_MODEL: one model, a mesh per level
      capacity, box, decor   ADD: one more piece per purchase, a ghost (the
                             vault's box cabin reveals the safe boxes instead,
                             LEVEL_PIECES)
      golf                   CHANGE_OBJECT: one variant per level
      a cabin adding income  ADD_AND_CHANGE_OBJECT: nothing, then a variant
                             per purchase
      engine power           POWER_UP: nothing visible
    A mesh is named "<Room>_<Item>_L<level>", a variant "<Room>_<Item>_V<k>";
    the window draws a mesh by name from the model library that
    tools/upgrade_models.py writes (data/models/UpgradeModels.json).

It also adds the research tree (Controllers/TechnologyControl) and the rooms'
research popup (RoomPopups). Everything it writes it also removes first, so running it
again after tools/balance.py changed a layout brings the scenes in line.
"""

import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "data", "scenes")
BANKS = [1, 2, 3, 4]
# The event worlds' scenes, by world: their rooms' floor plan is tools/event_scenes.py's.
EVENT_SCENES = {101: "EventChristmas.json", 102: "EventHeaven.json"}
WIDTH = 100

# Rooms bought through their lock (the others are always open).
ALWAYS_OPEN = {"Customers", "ParkingLot"}
# Rooms that take a manager card (the cards' rooms).
CARD_ROOMS = {"Customers", "MoneyPrint", "DaySecurity", "VIPLoan", "Intern", "Vault",
              "FileAssessment", "ObjectEvaluation", "MoneyLaundry", "OilRig", "OilComplex",
              "Cruise"}
# Rooms without staff slots have no closed sign.
NO_STAFF = {"NightSecurity", "Vault"}

# The icons of a room kind's status lines, in line order.
STATUS_ICONS = {
    "MoneyPrint": ["icon_income", "icon_staff"],
    "DaySecurity": ["icon_attack", "icon_health", "icon_staff"],
    "Customers": ["icon_income", "icon_staff"],
    "VIPLoan": ["icon_rate", "icon_risk", "icon_staff"],
    "NightSecurity": ["icon_armour"],
    "Intern": ["icon_speed", "icon_staff"],
    "Vault": ["icon_income"],
    "ParkingLot": ["icon_parking", "icon_staff"],
}
DEFAULT_ICONS = ["icon_income", "icon_staff"]

# A colour per room kind for its models (r, g, b).
ROOM_COLOURS = {
    "Customers": [0.86, 0.72, 0.45], "ParkingLot": [0.55, 0.57, 0.6],
    "MoneyPrint": [0.42, 0.66, 0.42], "NightSecurity": [0.3, 0.36, 0.55],
    "DaySecurity": [0.36, 0.46, 0.7], "VIPLoan": [0.62, 0.38, 0.58],
    "FileAssessment": [0.7, 0.6, 0.36], "Intern": [0.46, 0.68, 0.72],
    "ObjectEvaluation": [0.72, 0.5, 0.36], "Vault": [0.7, 0.7, 0.74],
    "MoneyLaundry": [0.4, 0.62, 0.76], "OilRig": [0.34, 0.34, 0.36],
    "OilComplex": [0.42, 0.38, 0.32], "Cruise": [0.92, 0.92, 0.96],
}

# Objects whose level pieces are scene objects another tool writes, by the
# index of the purchase that reveals them: the vault's box cabin shows the
# safe boxes beyond the base stock (tools/backoffice_scenes.py).
LEVEL_PIECES = {
    ("Vault", "SlotCabin"): lambda k: f"Rooms/Vault/Boxes/Box{balance.SCENE_SAFE_BOXES + k}",
}

INTERN_CAN_UNLOCK = "Interns can now carry files and objects to the appraisers."

GENERATED_CHILDREN = {"Objects", "Highlight", "Closed", "Props", "Boards", "Manager"}
ROOM_FIELDS = {"m_lock", "m_listIconStatus", "m_effectChooseRoom", "m_objClosed", "m_listProps",
               "m_listObjHidden", "m_ManagerTransform", "m_offsetZ", "m_CanIncome"}
# Rooms that earn no money of their own: the statistics list them last.
NO_INCOME = {"DaySecurity", "NightSecurity", "Intern", "ParkingLot"}


def style_of(item, role):
    if item == "EnginePower":
        return "POWER_UP"
    if role.startswith("slot"):
        return "ADD_AND_CHANGE_MODEL"
    if role in ("capacity", "box", "decor"):
        return "ADD"
    if role == "golf":
        return "CHANGE_OBJECT"
    if item == "Cabin" and role == "income":
        return "ADD_AND_CHANGE_OBJECT"
    return "CHANGE_MODEL"


def rounded(v):
    return round(v, 2)


def model(name, mesh, colour, position=None, active=True, scale=None):
    obj = {"name": name}
    if not active:
        obj["active"] = False
    if position is not None:
        obj["position"] = [rounded(p) for p in position]
    if scale is not None:
        obj["scale"] = scale
    obj["components"] = [
        {"type": "MeshFilter", "mesh": mesh},
        {"type": "MeshRenderer", "materials": [colour + [1]]},
        {"type": "EffecUpgrade", "m_colorEffect_1": [1, 1, 1, 1],
         "m_colorEffect_2": [1, 0.85, 0.2, 1]},
    ]
    return obj


def upgrade_object(kind, item, ident, purchases, role, path, position, colour):
    """One upgradeable object at `path` (its own object path)."""
    name = f"{item}{ident}"
    style = style_of(item, role)
    levels = purchases + 1  # levels 1 .. purchases + 1
    base = f"{kind}_{item}"
    comp = {"type": "UpgradeObject", "m_Room": f"Rooms/{kind}", "m_StyleUpgrade": style,
            "m_UpgradeName": base, "m_id": ident, "m_icon": f"item_{base}"}
    children = []
    if style in ("CHANGE_MODEL", "ADD_AND_CHANGE_MODEL"):
        children.append(model("Model", f"{base}_L1", colour))
        comp["m_ListObjectUpgradeModel"] = [f"{path}/Model"]
        comp["m_listMeshLevel"] = [f"{base}_L{k}" for k in range(1, levels + 1)]
        if style == "ADD_AND_CHANGE_MODEL":
            children.append(model("Ghost", f"{base}_L2", [0.6, 0.9, 1.0], active=False))
            comp["m_listObjStartAdd"] = [f"{path}/Ghost"]
            comp["m_listStrBtnBuy"] = ["BUILD UP"] + ["BUY"] * purchases
    elif style == "ADD":
        # One more piece per purchase, in a row (or the pieces another tool wrote).
        groups = []
        pieces = LEVEL_PIECES.get((kind, item))
        for k in range(purchases):
            if pieces:
                groups.append({"m_ListObjectLevel": [pieces(k)]})
                continue
            children.append(model(f"L{k}", f"{base}_L1", colour, [0.8 * k, 0, 0], active=False))
            groups.append({"m_ListObjectLevel": [f"{path}/L{k}"]})
        children.append(model("Ghost", f"{base}_L1", [0.6, 0.9, 1.0], active=False))
        comp["m_listObjectInLevel"] = groups
        comp["m_listObjStartAdd"] = [f"{path}/Ghost"]
    elif style in ("CHANGE_OBJECT", "ADD_AND_CHANGE_OBJECT"):
        groups = []
        first = 1 if style == "ADD_AND_CHANGE_OBJECT" else 0
        if first:
            groups.append({"m_ListObjectLevel": []})  # nothing before the first purchase
        for k in range(first, levels):
            children.append(model(f"V{k}", f"{base}_V{k}", colour, active=False))
            groups.append({"m_ListObjectLevel": [f"{path}/V{k}"]})
        comp["m_listObjectInLevel"] = groups
    obj = {"name": name, "position": [rounded(p) for p in position], "components": [comp]}
    if children:
        obj["children"] = children
    return obj


def room_objects(kind, layout, size):
    """The "Objects" child of a room: its upgrade objects on a grid."""
    entries = [(item, i, purchases, role) for item, n, purchases, role in layout
               for i in range(n)]
    sx, sz = size[0], size[2]
    cols = max(1, int((sx - 2) // 2.5))
    rows = max(1, (len(entries) + cols - 1) // cols)
    step_z = min(2.5, (sz - 2) / rows) if rows > 1 else 0
    colour = ROOM_COLOURS.get(kind, [0.8, 0.8, 0.8])
    children = []
    for n, (item, ident, purchases, role) in enumerate(entries):
        c, r = n % cols, n // cols
        x = -sx / 2 + 1.5 + c * 2.5
        z = -sz / 2 + 1.5 + r * step_z
        path = f"Rooms/{kind}/Objects/{item}{ident}"
        children.append(upgrade_object(kind, item, ident, purchases, role, path, [x, 0, z],
                                       colour))
    return {"name": "Objects", "children": children}


# Way points keep this far inside the navigation floor's edge (an agent's radius and more).
FLOOR_MARGIN = 0.5


def floor_rect(doc):
    """The navigation floor (Navigation/Floor) as (min x, max x, min z, max z), or None."""
    nav = next((o for o in doc["objects"] if o.get("name") == "Navigation"), None)
    floor = next((c for c in (nav or {}).get("children", []) if c.get("name") == "Floor"), None)
    source = next((c for c in (floor or {}).get("components", [])
                   if c.get("type") == "NavSource"), None)
    if not source:
        return None
    (fx, _, fz), (sx, _, sz) = floor.get("position", [0, 0, 0]), source["size"]
    return fx - sx / 2, fx + sx / 2, fz - sz / 2, fz + sz / 2


def on_floor(local, centre, floor):
    """A room-local point moved onto the floor where it would lie off it."""
    if not floor:
        return local
    x0, x1, z0, z1 = floor
    m = FLOOR_MARGIN
    x = min(max(centre[0] + local[0], x0 + m), x1 - m) - centre[0]
    z = min(max(centre[2] + local[2], z0 + m), z1 - m) - centre[2]
    return [x, local[1], z]


def way_points(kind, size, centre=(0, 0, 0), floor=None):
    """The manager's way points of a room of `size` at `centre`: the door it
    waits at (OutBank, ten units out in front of the room) and where it
    first stands (Start), pulled onto the floor where the room lies at the
    bank's edge, so the avatar's agent always stands on the mesh."""
    sx, sz = size[0], size[2]
    pts = [("Start", [0, 0, -sz / 2 - 2]), ("OutBank", [0, 0, -sz / 2 - 12]),
           ("Event", [sx / 2 - 1, 0, 0]), ("In0", [0, 0, -sz / 2 + 1]),
           ("In1", [0, 0, 0]), ("Spot0", [sx / 4, 0, sz / 4])]
    children = [{"name": n, "position": [rounded(v) for v in on_floor(p, centre, floor)]}
                for n, p in pts]
    base = f"Rooms/{kind}/Manager"
    field = {"m_posStartAssign": f"{base}/Start", "m_posOutBank": f"{base}/OutBank",
             "m_posEvent": f"{base}/Event",
             "m_listPosMoveInRoom": [f"{base}/In0", f"{base}/In1"],
             "m_listPosOnRoom": [f"{base}/Spot0"]}
    return {"name": "Manager", "children": children}, field


def fill_room(room, layout, floor=None):
    kind = room["name"]
    comps = room.setdefault("components", [])
    room_comp = next(c for c in comps if c.get("type") == "Room")
    box = next((c for c in comps if c.get("type") == "BoxCollider"), {"size": [10, 4, 10]})
    size = box.get("size", [10, 4, 10])
    for f in ROOM_FIELDS:
        room_comp.pop(f, None)
    children = [c for c in room.get("children", []) if c.get("name") not in GENERATED_CHILDREN]
    colour = ROOM_COLOURS.get(kind, [0.8, 0.8, 0.8])

    # The lock.
    lock = next(c for c in children if c.get("name") == "Lock")
    lock["components"] = [c for c in lock.get("components", []) if c.get("type") == "BoxCollider"]
    lock["children"] = [c for c in lock.get("children", []) if c.get("name") != "Price"]
    if not lock["children"]:
        del lock["children"]
    lock.pop("active", None)
    if kind in ALWAYS_OPEN:
        lock["active"] = False
    else:
        lock_comp = {"type": "LockRoom", "m_type": kind, "m_txtPrice": f"Rooms/{kind}/Lock/Price"}
        if kind == "Intern":
            lock_comp["m_strCanUnlock"] = INTERN_CAN_UNLOCK
        lock["components"].append(lock_comp)
        lock.setdefault("children", []).append(
            {"name": "Price", "position": [0, 2.5, 0],
             "components": [{"type": "TextMesh", "text": ""}]})
        room_comp["m_lock"] = f"Rooms/{kind}/Lock"

    if kind in NO_INCOME:
        room_comp["m_CanIncome"] = False
    room_comp["m_listIconStatus"] = STATUS_ICONS.get(kind, DEFAULT_ICONS)
    highlight = model("Highlight", f"Floor_{kind}", colour, [0, 0.02, 0],
                      scale=[rounded(size[0]), 0.04, rounded(size[2])])
    highlight["components"][2]["m_canChangeColorNight"] = True
    children.append(highlight)
    room_comp["m_effectChooseRoom"] = f"Rooms/{kind}/Highlight"
    if kind not in NO_STAFF:
        children.append(model("Closed", "Sign_Closed", [0.85, 0.2, 0.2], [0, 3, -size[2] / 2],
                              active=False))
        room_comp["m_objClosed"] = f"Rooms/{kind}/Closed"
    if kind not in ALWAYS_OPEN:
        children.append({"name": "Props", "children": [
            model("Plant0", "Prop_Plant", [0.3, 0.6, 0.3], [size[0] / 2 - 0.7, 0, size[2] / 2 - 0.7]),
            model("Plant1", "Prop_Plant", [0.3, 0.6, 0.3], [-size[0] / 2 + 0.7, 0, size[2] / 2 - 0.7]),
        ]})
        children.append({"name": "Boards", "children": [
            model("Board", "Boards_Locked", [0.5, 0.4, 0.3], [0, 0.5, 0],
                  scale=[rounded(size[0] * 0.6), 1, 0.2])]})
        room_comp["m_listProps"] = [f"Rooms/{kind}/Props/Plant0", f"Rooms/{kind}/Props/Plant1"]
        room_comp["m_listObjHidden"] = [f"Rooms/{kind}/Boards"]
    if kind in CARD_ROOMS:
        manager, field = way_points(kind, size, room.get("position", [0, 0, 0]), floor)
        children.append(manager)
        room_comp["m_ManagerTransform"] = field
    children.append(room_objects(kind, layout, size))
    room["children"] = children


def tech_object():
    names = [n for n, _ in RESEARCH_NAMES]
    return {"name": "TechnologyControl", "components": [{
        "type": "TechnologyControl",
        "m_listSpriteTech": [{"m_researchName": n, "m_sprite": f"tech_{n}"} for n in names]}]}


# RESEARCH_NAME members in value order (src/state/core/RoomEnums.h).
RESEARCH_NAMES = [(n, i) for i, n in enumerate([
    "Default", "Increase_Income_Office", "Increase_Income_MoneyPrint", "Increase_Income_VipLoan",
    "Increase_Income_SafeKeeping", "Increase_CustommerSpeed", "Increase_EmployeesSpeed",
    "Decrease_LoanTime", "Increase_NumberCustomers", "Increase_MoneyAds",
    "Increase_Customers_Serving_Speed", "Increase_Truck_Speed", "Increase_Offline_Time_Limit",
    "Increase_Speed_MoneyPrint", "Increase_Income_FileAssessment",
    "Increase_Income_ObjectEvaluation", "Increase_Customers_Special_Rate",
    "Increase_GlobalIncome", "NightTime_Speedup", "Decrease_PriceTech", "Decrease_PriceUpgrade",
    "Decrease_PriceUnLock", "Increase_Income_MoneyLaundry",
    "Increase_Income_Resource_Exploitation", "Tech_ComingSoon", "Increase_Income_Entertainment",
    "Increase_Income_Tree", "Decrease_Cost_Tree", "Increase_Income_Security"])]

# The room and unlock popups are the play canvas's own (data/prefabs/PlayCanvas.json).
POPUPS = {"name": "RoomPopups", "components": [
    {"type": "PopupTechnology", "m_infoUpgrade": "RoomPopups/ResearchDetail"}],
    "children": [{"name": "ResearchDetail", "components": [{"type": "UIInfoUpgradeTech"}]}]}


def fill_scene(doc, world):
    layouts = {kind: objects for kind, objects in balance.LAYOUTS[world]}
    objects = doc["objects"]
    rooms = next(o for o in objects if o.get("name") == "Rooms")
    floor = floor_rect(doc)
    for room in rooms["children"]:
        fill_room(room, layouts.get(room["name"], []), floor)
    controllers = next(o for o in objects if o.get("name") == "Controllers")
    controllers["children"] = [c for c in controllers["children"]
                               if c.get("name") not in ("TechnologyControl", "QuestControl")] + [
        tech_object(), {"name": "QuestControl", "components": [{"type": "QuestControl"}]}]
    doc["objects"] = [o for o in objects if o.get("name") != "RoomPopups"]
    canvas = next(i for i, o in enumerate(doc["objects"]) if o.get("name") == "Canvas")
    doc["objects"].insert(canvas, POPUPS)


# ---- the scene files' layout: a value on one line when it fits, else opened up ----------

def dump(value, indent=0, lead=0):
    """`value` as text starting `lead` columns after an indent of `indent`."""
    one = json.dumps(value, separators=(", ", ": "))
    if indent + lead + len(one) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return one
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dump(v, indent + 2) for v in value]
    else:
        items = []
        for k, v in value.items():
            key = json.dumps(k) + ": "
            items.append(pad + key + dump(v, indent + 2, len(key)))
    close = "]" if isinstance(value, list) else "}"
    return ("[" if isinstance(value, list) else "{") + "\n" + ",\n".join(items) + "\n" + \
        " " * indent + close


def split_header(text):
    """The leading // comment lines and the JSON after them."""
    lines = text.split("\n")
    n = 0
    while n < len(lines) and lines[n].startswith("//"):
        n += 1
    return "\n".join(lines[:n]), "\n".join(lines[n:])


def render_scene(path, fill, note):
    """The scene file at path with fill(doc) applied, its header gaining the
    tool's note line when it lacks it: what each scene tool writes."""
    with open(path, encoding="utf-8") as f:
        header, body = split_header(f.read())
    doc = json.loads(body)
    fill(doc)
    if note not in header:
        header = header + "\n" + note
    return header + "\n" + dump(doc) + "\n"


def render(path, world):
    return render_scene(path, lambda doc: fill_scene(doc, world),
                        "// Rooms' objects, locks and level models: tools/room_scenes.py.")


def scene_paths(events=False):
    """(world, scene file) of every bank, and of both event worlds when `events`."""
    paths = [(w, os.path.join(SCENES, f"World{w}.json")) for w in BANKS]
    if events:
        paths += [(w, os.path.join(SCENES, name)) for w, name in EVENT_SCENES.items()]
    return paths


def rewrite_scenes(render_world, tool, events=False):
    """Writes every bank scene (and with `events` both event worlds' scenes,
    whose rooms the same tools fill) as render_world(path, world) gives it;
    with --check only reports the scenes that are out of date (exit 1)."""
    ap = argparse.ArgumentParser(description=f"Writes the bank scenes' content ({tool}).")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    jobs = [(path, lambda path, w=w: render_world(path, w)) for w, path in scene_paths(events)]
    return rewrite_files(jobs, args.check, tool)


def rewrite_files(jobs, check, tool):
    """Writes each file of `jobs` ((path, text(path)) each) as its text gives
    it; with `check` only reports the files that are out of date (exit 1)."""
    stale = []
    for path, text_of in jobs:
        text = text_of(path)
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                continue
        if check:
            stale.append(path)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print(f"out of date (run {tool}):", *stale, sep="\n  ")
        return 1
    return 0


def main():
    return rewrite_scenes(render, "tools/room_scenes.py", events=True)


if __name__ == "__main__":
    sys.exit(main())
