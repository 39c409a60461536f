#!/usr/bin/env python3
"""Checks the linear-quest tables (data/World_<n>/LinearQuest.csv) against the
scenes they are played in: every row's room must be a room of the world's
scene, an UPGRADE row's item and index must name an object of that room,
and its target must be reachable within the object's levels. A row that
breaks a rule is reported as FILE:LINE:COLUMN: reason (1-based; the column
is the cell's position in the row) and the tool exits 1.

The bank tables are checked against data/scenes/World<n>.json. The event
worlds' scenes get their rooms from the event's own tables, so an event
table is checked against the room tables of its data folder.

  tools/quest_tables.py --check                 every shipped table
  tools/quest_tables.py --table T --scene S     one table against one scene
"""

import argparse
import csv
import io
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import EVENT_SCENES  # noqa: E402  (the event worlds' scene files)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
BANKS = [1, 2, 3, 4]
LINEAR_KINDS = {"UPGRADE", "UNLOCK", "OPEN_CV", "COMPLETE_TARGET", "UPGRADE_TREE", "OPEN_GIFT",
                "ELVOVE_TREE", "UPGRADE_MANAGER"}
EVENT_KINDS = {"UPGRADE_TREE", "OPEN_GIFT", "ELVOVE_TREE"}
REWARDS = {"Reward_Money", "Reward_Light", "Reward_Diamond", "Reward_CV_Normal", "Reward_CV_Pro",
           "Reward_IE_Token"}
MANAGER_CARDS = range(1, 34)
UNITS = ["", "K", "M", "B", "T"]


def load_json(path):
    with open(path, encoding="utf-8") as f:
        lines = [l for l in f.read().split("\n") if not l.lstrip().startswith("//")]
    return json.loads("\n".join(lines))


def walk(obj):
    yield obj
    for child in obj.get("children", []):
        yield from walk(child)


def room_tables(folder):
    """{room: {(item, id): level count}} from a world folder's room tables."""
    rooms = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".csv") or name in ("LinearQuest.csv", "ListBaseStats.csv",
                                                 "InfoEmployees.csv", "Technology.csv"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            rows = list(csv.reader(f))
        if not rows or rows[0][:2] != ["Item", "ID"]:
            continue
        levels = {}
        for r in rows[1:]:
            if len(r) >= 2 and r[0] and r[1].lstrip("-").isdigit():
                levels[(r[0], int(r[1]))] = levels.get((r[0], int(r[1])), 0) + 1
        rooms[name[:-4]] = levels
    return rooms


def scene_rooms(scene_path, folder):
    """{room: [(item, id, level count)] in the room's object order} from a
    scene: its GameManager's rooms and their UpgradeObjects."""
    doc = load_json(scene_path)
    tables = room_tables(folder)
    rooms = {}
    for top in doc["objects"]:
        for obj in walk(top):
            for c in obj.get("components", []):
                if c.get("type") == "GameManager":
                    for path in c.get("m_listRoom", []):
                        rooms.setdefault(path.split("/")[-1], [])
    for top in doc["objects"]:
        for obj in walk(top):
            for c in obj.get("components", []):
                if c.get("type") != "UpgradeObject":
                    continue
                room = c.get("m_Room", "").split("/")[-1]
                name = c.get("m_UpgradeName", "")
                if room not in rooms or not name.startswith(room + "_"):
                    continue
                item = name[len(room) + 1:]
                ident = c.get("m_id", 0)
                rooms[room].append((item, ident, tables.get(room, {}).get((item, ident), 0)))
    return rooms


def folder_rooms(folder):
    """The same from a world folder's room tables alone (the event worlds)."""
    out = {}
    for room, levels in room_tables(folder).items():
        out[room] = [(item, ident, n) for (item, ident), n in sorted(levels.items(),
                                                                    key=lambda kv: kv[0][1])]
    return out


def parse_big(text):
    text = text.strip()
    for i in range(len(UNITS) - 1, 0, -1):
        if text.endswith(UNITS[i]):
            return float(text[:-len(UNITS[i])]) * 1000 ** i
    return float(text)


def check_table(table_path, rooms, event, label=None):
    """The faults of one table as 'FILE:LINE:COLUMN: reason' lines."""
    label = label or os.path.relpath(table_path, ROOT)
    faults = []

    def fault(line, col, reason):
        faults.append(f"{label}:{line}:{col}: {reason}")

    with open(table_path, encoding="utf-8") as f:
        rows = list(csv.reader(io.StringIO(f.read())))
    number = 0
    for line, cells in enumerate(rows[1:], start=2):
        if not any(c.strip() for c in cells):
            continue
        if len(cells) < 8:
            fault(line, len(cells) + 1, f"a row needs 8 cells, this one has {len(cells)}")
            continue
        number += 1
        if not cells[0].isdigit() or int(cells[0]) != number:
            fault(line, 1, f"quest number {cells[0]!r} where {number} was due")
        kind, room, item, index, target = cells[1], cells[2], cells[3], cells[4], cells[5]
        if kind not in LINEAR_KINDS:
            fault(line, 2, f"{kind!r} is no linear quest kind")
            continue
        if kind in EVENT_KINDS and not event:
            fault(line, 2, f"{kind} quests belong to event worlds")
        if room and room not in rooms:
            fault(line, 3, f"room {room!r} is not a room of this world's scene")
            continue
        if kind in ("UPGRADE", "UNLOCK") and not room:
            fault(line, 3, f"an {kind} quest needs a room")
            continue
        if not index.lstrip("-").isdigit():
            fault(line, 5, f"index {index!r} is not a whole number")
            continue
        if kind == "UPGRADE":
            objects = [o for o in rooms[room] if o[0] == item]
            if not objects:
                fault(line, 4, f"the {room} room has no {item!r} object")
                continue
            i = int(index)
            if not 0 <= i < len(objects):
                fault(line, 5, f"{item} {i} does not exist: the {room} room has "
                               f"{len(objects)} of them (0 to {len(objects) - 1})")
                continue
            try:
                wanted = parse_big(target)
            except ValueError:
                fault(line, 6, f"target {target!r} is not a number")
                continue
            levels = objects[i][2]
            # Level rows 1 to N: an object starts unbought and takes N level-ups.
            if levels and wanted > levels:
                fault(line, 6, f"{wanted:g} level-ups asked of {item} {i}, which has {levels}")
        elif kind == "UPGRADE_MANAGER" and int(index) not in MANAGER_CARDS:
            fault(line, 5, f"manager card {index} is not a card id (1 to 33)")
        if not cells[6].isdigit():
            fault(line, 7, f"reward amount {cells[6]!r} is not a whole number")
        if len(cells) > 8 and cells[8] and cells[8] not in REWARDS:
            fault(line, 9, f"{cells[8]!r} is no reward kind")
    return faults


def check_all():
    faults = []
    for w in BANKS:
        folder = os.path.join(DATA, f"World_{w}")
        rooms = scene_rooms(os.path.join(DATA, "scenes", f"World{w}.json"), folder)
        faults += check_table(os.path.join(folder, "LinearQuest.csv"), rooms, False)
    for w, name in EVENT_SCENES.items():
        folder = os.path.join(DATA, f"World_{w}")
        rooms = scene_rooms(os.path.join(DATA, "scenes", name), folder)
        faults += check_table(os.path.join(folder, "LinearQuest.csv"), rooms, True)
    return faults


def main():
    ap = argparse.ArgumentParser(description="Checks the linear-quest tables against the scenes.")
    ap.add_argument("--check", action="store_true", help="every shipped table")
    ap.add_argument("--table", help="one table")
    ap.add_argument("--scene", help="the scene file that table is played in")
    ap.add_argument("--folder", help="the world folder of its room tables (default: the table's)")
    args = ap.parse_args()
    if args.table:
        folder = args.folder or os.path.dirname(os.path.abspath(args.table))
        rooms = scene_rooms(args.scene, folder) if args.scene else folder_rooms(folder)
        faults = check_table(args.table, rooms, args.scene is None, args.table)
    elif args.check:
        faults = check_all()
    else:
        ap.print_help()
        return 2
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} broken quest row(s)")
        return 1
    print("every quest row names a room and object of its scene")
    return 0


if __name__ == "__main__":
    sys.exit(main())
