#!/usr/bin/env python3
"""Writes the back office into the bank scenes data/scenes/World<n>.json.

    python3 tools/backoffice_scenes.py          rewrite the back office of every bank scene
    python3 tools/backoffice_scenes.py --check  write nothing; fail when a scene differs

For every bank scene this writes one child of each back-office room, laid
out inside the room's bounds (its BoxCollider) and clear of the upgrade
objects along its front half:

  * "InternRoom" under the room "Intern": the InternControl, three resting
    places, the entry point, the side-trip point, the interns' counter point
    behind the teller counters (in the teller room, beside the item shelf) and
    three interns (inactive until hired), with a fourth resting place for a
    manager avatar working as an intern; the hand-over points are the
    appraisal rooms' pick-up points;
  * "FileRoom" under "FileAssessment": the FileAssessmentControl, three desks
    with their assessors, the pick-up point with the three pile points, the
    shredder, the entry and the add point;
  * "ObjectRoom" under "ObjectEvaluation": the ObjectEvaluationControl, three
    idle points, the work places (one per evaluator, then the microscope), the
    pick-up point with its pile points, the entry and the add point, and the
    vault's cabinet and return points (in the vault);
  * "Boxes" under "Vault": the VaultControl and its twenty safe boxes in the
    order they come into use, each with a gold door (shut while rented),
    against the back wall in world 1 either side of the round vault door (the
    evaluators stand 0.5 before a box along x) and against the left wall in
    the other banks (0.5 before it along z), with the cabinet point in front
    of them and the return point by the vault's door; desks at the appraisers'
    work places and a microscope at the last. The
    boxes beyond the base stock (balance.SCENE_SAFE_BOXES) are the level
    pieces the vault's box cabin reveals (tools/room_scenes.py points its
    levels at them), so each carries the blink of an upgrade's part.

Every character holds hand models named like the item models of the
"ObjStuff" template (data/prefabs/ObjStuff.json), shown while it carries
one: interns files and objects, assessors files, evaluators objects and
(first) the bundle of the morning return.

Everything it writes it also removes first, so running it again (after a
room's bounds changed, or after another tool rewrote the scenes) brings the
scenes in line. The text is laid out as tools/room_scenes.py lays it out.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from balance import SCENE_SAFE_BOXES  # noqa: E402
from room_scenes import render_scene, rewrite_scenes, split_header  # noqa: E402
from teller_scenes import BODY, model, point, put  # noqa: E402

STAFF = 3  # staff slots of each back-office room (its desks or cabins)
BOXES = SCENE_SAFE_BOXES + 12  # 8 in use at the start, one more per box cabin level
VAULT = "Rooms/Vault/Boxes"
# What a character holds, in front of its chest: the item models by name.
HAND = [0, 1.2, 0.42]
FILE_MODELS = [("FileGood", [0.95, 0.95, 0.85, 1]), ("FileBad", [0.85, 0.35, 0.30, 1])]
OBJECT_MODELS = [("ObjectGood", [0.95, 0.80, 0.20, 1]), ("ObjectBad", [0.45, 0.40, 0.35, 1])]
BUNDLE = ("Bundle", [0.55, 0.38, 0.22, 1])
# The teller room's item shelf runs along its back wall; interns collect there.
TELLER_SHELF_END = [1.5, 0, 15.1]  # world position, right of the last shelf place
NOTE = "// Back office (intern, file, object rooms and vault): tools/backoffice_scenes.py."


def hand_model(name, colour):
    """One held item, hidden until the character carries it."""
    if name.startswith("File"):
        part = {"shape": "Box", "size": [0.42, 0.08, 0.52], "color": colour}
    elif name == "Bundle":
        part = {"shape": "Box", "size": [0.55, 0.4, 0.4], "color": colour}
    else:
        part = {"shape": "Sphere", "size": [0.38, 0.38, 0.38], "color": colour}
    o = model(name, HAND, part)
    o["active"] = False
    return o


def walker(name, position, kind, colour, path, held, extra=None):
    """A character at `path` holding the models `held` ([(name, colour)])."""
    o = point(name, position)
    o["active"] = False
    body = [dict(p) for p in BODY]
    body[0] = dict(body[0], color=colour)
    behaviour = {"type": kind, "m_id": int(name[-1]),
                 "m_arrObjTake": [f"{path}/{n}" for n, _ in held]}
    behaviour.update(extra or {})
    o["components"] = [
        {"type": "NavAgent", "speed": 3.5, "radius": 0.3},
        behaviour,
        {"type": "View", "parts": body},
    ]
    o["children"] = [hand_model(n, c) for n, c in held]
    return o


def furniture(name, position, parts):
    """A piece of furniture: a few shapes, for the eye only (nothing walks round it)."""
    o = point(name, position)
    o["components"] = [{"type": "View", "parts": parts}]
    return o


def work_desk(name, position, top):
    """A desk in front of a work place (the worker sits facing +z)."""
    return furniture(name, position, [
        {"shape": "Box", "offset": [0, 0.8, 0], "size": [1.3, 0.12, 0.7], "color": top},
        {"shape": "Box", "offset": [0, 0.4, 0], "size": [1.2, 0.75, 0.6],
         "color": [0.45, 0.33, 0.22, 1]}])


def entry_points(hx, hz):
    return [point("Spawn", [hx - 0.8, 0, hz - 0.8]), point("Add", [hx - 1.5, 0, hz - 1.8])]


def file_room(width, depth, base):
    hx, hz = width / 2, depth / 2
    xs = [-4.5, -2.0, 0.5]
    kids = entry_points(hx, hz) + [point("PickUp", [-hx + 1.5, 0, 2.5])]
    kids += [point(f"Pile{k}", [-hx + 1.1 + 0.35 * k, 1, 3.4]) for k in range(3)]
    kids.append(model("PileTable", [-hx + 1.45, 0, 3.4],
                      {"shape": "Box", "offset": [0, 0.45, 0], "size": [1.3, 0.9, 0.6],
                       "color": [0.5, 0.4, 0.3, 1]}))
    kids.append(point("Shredder", [hx - 1.5, 0, 2.5]))
    kids.append(model("ShredderModel", [hx - 1.5, 0, 3.2],
                      {"shape": "Box", "offset": [0, 0.5, 0], "size": [0.6, 1, 0.5],
                       "color": [0.25, 0.25, 0.28, 1]}))
    kids += [point(f"Desk{i}", [xs[i], 0, -3.3]) for i in range(STAFF)]
    kids += [work_desk(f"DeskModel{i}", [xs[i], 0, -2.6], [0.9, 0.88, 0.8, 1])
             for i in range(STAFF)]
    kids += [walker(f"Assessor{i}", [hx - 0.8, 0, hz - 0.8], "AIAssessment",
                    [0.35, 0.45, 0.75, 1], f"{base}/Assessor{i}", FILE_MODELS)
             for i in range(STAFF)]
    control = {
        "type": "FileAssessmentControl",
        "m_listAiAssessment": [f"{base}/Assessor{i}" for i in range(STAFF)],
        "m_listPosOnRoom": [f"{base}/Desk{i}" for i in range(STAFF)],
        "m_posReceiveFile": f"{base}/PickUp",
        "m_posSpawnAiAssessment": f"{base}/Spawn",
        "m_posStartAddAI": f"{base}/Add",
        "m_posPaperShredder": f"{base}/Shredder",
        "m_startPosStuff": [f"{base}/Pile{k}" for k in range(3)],
        "m_timeWaitToMoveInBank": 1,
    }
    return {"name": "FileRoom", "components": [control], "children": kids}


def vault_points(width, depth, world):
    """The safe boxes' positions, the cabinet point and the return point
    (vault-local)."""
    hx, hz = width / 2, depth / 2
    cols = BOXES // 2
    if world == 1:
        # Two banks of five columns either side of the vault's round door
        # (rooms/BankLook), the lower row first.
        xs = [-hx + 1 + k for k in range(5)] + [hx - 5 + k for k in range(5)]
        boxes = [[xs[i % cols], 0.5 + 0.9 * (i // cols), hz - 0.6] for i in range(BOXES)]
        cabinet = [0, 0, hz - 1.6]
    else:
        boxes = [[-hx + 0.6, 0.5 + 0.9 * (i // cols), -3.5 + 0.95 * (i % cols)]
                 for i in range(BOXES)]
        cabinet = [-hx + 1.6, 0, 0]
    return boxes, cabinet, [hx - 1, 0, -hz + 1]


def vault_boxes(width, depth, world):
    boxes, _, _ = vault_points(width, depth, world)
    kids = []
    for i, p in enumerate(boxes):
        b = point(f"Box{i}", p)
        if world != 1:
            b["rotation"] = [0, -90, 0]  # the door towards the room (+x)
        b["components"] = [
            {"type": "SafeBox", "m_id": i, "m_door": f"{VAULT}/Box{i}/Door"},
            {"type": "View", "parts": [{"shape": "Box", "offset": [0, 0, 0],
                                        "size": [0.8, 0.8, 0.8], "color": [0.4, 0.42, 0.48, 1]}]},
        ]
        if i >= SCENE_SAFE_BOXES:
            # A box cabin level's piece: white tint so the blink shows on it.
            b["components"] += [
                {"type": "MeshRenderer", "materials": [[1, 1, 1, 1]]},
                {"type": "EffecUpgrade", "m_colorEffect_1": [1, 1, 1, 1],
                 "m_colorEffect_2": [1, 0.85, 0.2, 1]}]
        # Hinged on its left edge: shut it covers the front, open it stands out.
        door = point("Door", [-0.4, 0, -0.42])
        door["components"] = [{"type": "View", "parts": [
            {"shape": "Box", "offset": [0.4, 0, 0], "size": [0.8, 0.8, 0.05],
             "color": [0.95, 0.78, 0.25, 1]}]}]
        b["children"] = [door]
        kids.append(b)
    control = {"type": "VaultControl", "m_saveDay": 3,
               "m_listSafeBox": [f"{VAULT}/Box{i}" for i in range(BOXES)]}
    return {"name": "Boxes", "components": [control], "children": kids}


def object_room(width, depth, base, cabinet, return_point):
    hx, hz = width / 2, depth / 2
    xs = [-4.5, -2.0, 0.5]
    kids = entry_points(hx, hz) + [point("PickUp", [-hx + 1.5, 0, 3.5])]
    kids += [point(f"Pile{k}", [-hx + 1.0 + 0.45 * k, 1, 4.4]) for k in range(3)]
    kids.append(model("PileTable", [-hx + 1.45, 0, 4.4],
                      {"shape": "Box", "offset": [0, 0.45, 0], "size": [1.5, 0.9, 0.6],
                       "color": [0.5, 0.4, 0.3, 1]}))
    kids += [point(f"Idle{i}", [xs[i], 0, 1.5]) for i in range(STAFF)]
    kids += [point(f"Work{i}", [xs[i], 0, -4.3]) for i in range(STAFF)]
    kids.append(point("Microscope", [3.0, 0, -4.3]))
    kids += [work_desk(f"WorkTable{i}", [xs[i], 0, -3.6], [0.85, 0.92, 0.95, 1])
             for i in range(STAFF)]
    kids.append(furniture("MicroscopeModel", [3.0, 0, -3.6], [
        {"shape": "Box", "offset": [0, 0.45, 0], "size": [0.9, 0.9, 0.6],
         "color": [0.85, 0.92, 0.95, 1]},
        {"shape": "Cylinder", "offset": [0, 1.15, 0], "size": [0.18, 0.5, 0.18],
         "color": [0.2, 0.22, 0.28, 1]},
        {"shape": "Box", "offset": [0, 1.45, -0.1], "size": [0.3, 0.12, 0.4],
         "color": [0.2, 0.22, 0.28, 1]}]))
    kids += [walker(f"Evaluator{i}", [hx - 0.8, 0, hz - 0.8], "AIEvaluation",
                    [0.7, 0.45, 0.7, 1], f"{base}/Evaluator{i}", [BUNDLE] + OBJECT_MODELS)
             for i in range(STAFF)]
    control = {
        "type": "ObjectEvaluationControl",
        "m_listAiEvaluation": [f"{base}/Evaluator{i}" for i in range(STAFF)],
        "m_listPosOnRoom": [f"{base}/Idle{i}" for i in range(STAFF)],
        "m_listPosWork": [f"{base}/Work{i}" for i in range(STAFF)] + [f"{base}/Microscope"],
        "m_posReceiveObject": f"{base}/PickUp",
        "m_posSpawnAiEvaluation": f"{base}/Spawn",
        "m_posStartAddAI": f"{base}/Add",
        "m_startPosStuff": [f"{base}/Pile{k}" for k in range(3)],
        "m_timeWaitToMoveInBank": 2,
    }
    if cabinet:
        kids += [point("VaultCabinet", cabinet), point("VaultReturn", return_point)]
        control["m_posInVault"] = f"{base}/VaultCabinet"
        control["m_posReturnItem"] = f"{base}/VaultReturn"
    return {"name": "ObjectRoom", "components": [control], "children": kids}


def intern_room(width, depth, origin, base, file_pickup, object_pickup):
    hx, hz = width / 2, depth / 2
    counter = [TELLER_SHELF_END[k] - origin[k] for k in range(3)]
    kids = [point("Spawn", [hx - 0.8, 0, hz - 0.8]), point("Counter", counter),
            point("WC", [hx - 1.2, 0, -hz + 1.2])]
    # One resting place per intern, then the manager avatar's.
    kids += [point(f"Rest{i}", [-3.5 + 2.5 * i, 0, 2]) for i in range(STAFF + 1)]
    kids += [walker(f"Intern{i}", [hx - 0.8, 0, hz - 0.8], "AIIntern", [0.9, 0.7, 0.2, 1],
                    f"{base}/Intern{i}", FILE_MODELS + OBJECT_MODELS, {"m_WCPos": f"{base}/WC"})
             for i in range(STAFF)]
    control = {
        "type": "InternControl",
        "m_listIntern": [f"{base}/Intern{i}" for i in range(STAFF)],
        "m_listPosOnRoom": [f"{base}/Rest{i}" for i in range(STAFF + 1)],
        "m_posOnCouter": f"{base}/Counter",
        "m_posAppraisal_File": file_pickup,
        "m_posAppraisal_Object": object_pickup,
        "m_posSpawnIntern": f"{base}/Spawn",
    }
    return {"name": "InternRoom", "components": [control], "children": kids}


def fill_scene(doc, world):
    rooms = next(o for o in doc["objects"] if o.get("name") == "Rooms")["children"]
    by_name = {room.get("name"): room for room in rooms}

    def size(room):
        box = next(c for c in room["components"] if c.get("type") == "BoxCollider")
        return box["size"][0], box["size"][2]

    def origin(room):
        return room.get("position", [0, 0, 0])

    # The vault's points, moved into the object room's frame (its evaluators use them).
    cabinet = return_point = None
    vault = by_name.get("Vault")
    objects = by_name.get("ObjectEvaluation")
    if vault is not None:
        w, d = size(vault)
        put(vault.setdefault("children", []), vault_boxes(w, d, world), "Lock")
        if objects is not None:
            _, cab, ret = vault_points(w, d, world)
            shift = [origin(vault)[k] - origin(objects)[k] for k in range(3)]
            cabinet = [cab[k] + shift[k] for k in range(3)]
            return_point = [ret[k] + shift[k] for k in range(3)]

    made = {}
    for name, child in (("FileAssessment", "FileRoom"), ("ObjectEvaluation", "ObjectRoom")):
        room = by_name.get(name)
        if room is None:
            continue
        base = f"Rooms/{name}/{child}"
        w, d = size(room)
        built = (file_room(w, d, base) if name == "FileAssessment"
                 else object_room(w, d, base, cabinet, return_point))
        put(room.setdefault("children", []), built, "Lock")
        made[name] = f"{base}/PickUp"
    room = by_name.get("Intern")
    if room is not None and len(made) == 2:
        w, d = size(room)
        put(room.setdefault("children", []),
            intern_room(w, d, origin(room), "Rooms/Intern/InternRoom",
                        made["FileAssessment"], made["ObjectEvaluation"]), "Lock")


def render(path, world):
    return render_scene(path, lambda doc: fill_scene(doc, world), NOTE)


def main():
    return rewrite_scenes(render, "tools/backoffice_scenes.py", events=True)


if __name__ == "__main__":
    sys.exit(main())
