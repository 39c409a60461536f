#!/usr/bin/env python3
"""Gives every character template its event hats (data/prefabs/<name>.json).

    python3 tools/event_hats.py          rewrite the templates
    python3 tools/event_hats.py --check  write nothing; fail when a template differs

Each character gains one child "EventHats" with a ChooseHatEvent and two
hats drawn from primitives on top of the character's head: [0] the
Christmas hat (a red cap in three tiers with a white band and bobble) and
[1] the Heaven hat (a golden halo floating above the head). Both start
hidden; inside an event the component shows the one of the event's scene.
The hat parts carry the head's body role, so they sit, walk and shake as
the head does (the event scene's own staff take the same hats from
tools/hostiles_scenes.py). Everything written is removed first, so a
second run changes nothing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import ROOT, render_scene, rewrite_files  # noqa: E402

PREFABS = os.path.join(ROOT, "data", "prefabs")
NOTE = "// Event hats: tools/event_hats.py."
HATS = "EventHats"
# The templates of the characters an event world shows.
CHARACTERS = ["Customer", "CustomerEvent", "EntertainmentCustomer", "Manager", "CruiseCustomer",
              "Thief"]

RED = [0.85, 0.1, 0.12, 1]
WHITE = [0.97, 0.97, 0.97, 1]
GOLD = [1, 0.85, 0.25, 1]
PALE_GOLD = [1, 0.95, 0.6, 1]


def r(v):
    return round(v, 3)


def part(shape, offset, size, color):
    return {"shape": shape, "role": "Head", "offset": [r(x) for x in offset],
            "size": [r(x) for x in size], "color": color}


def head_of(doc):
    """(offset, size) of the first head part in the template's own look or its children's."""
    def parts(o):
        for c in o.get("components", []):
            if c.get("type") == "View":
                yield from c.get("parts", [])
    for p in parts(doc):
        if p.get("role") == "Head":
            return p["offset"], p["size"]
    for child in doc.get("children", []):
        for p in parts(child):
            if p.get("role") == "Head":
                return p["offset"], p["size"]
    return [0, 2.1, 0], [0.45, 0.45, 0.45]


def hats(doc, base="."):
    """The "EventHats" child of the character `doc`, whose objects are named
    from `base` ("." in a template, the character's path in a scene)."""
    (x, y, z), (w, h, _) = head_of(doc)
    top = y + h / 2
    christmas = [part("Cylinder", [x, top - 0.02, z], [w * 1.08, 0.08, w * 1.08], WHITE),
                 part("Cylinder", [x, top + 0.07, z], [w * 0.9, 0.12, w * 0.9], RED),
                 part("Cylinder", [x, top + 0.17, z], [w * 0.6, 0.1, w * 0.6], RED),
                 part("Cylinder", [x, top + 0.25, z + 0.04], [w * 0.32, 0.08, w * 0.32], RED),
                 part("Sphere", [x, top + 0.31, z + 0.08], [0.13, 0.13, 0.13], WHITE)]
    heaven = [part("Cylinder", [x, top + 0.22, z], [w * 1.15, 0.035, w * 1.15], GOLD),
              part("Cylinder", [x, top + 0.225, z], [w * 0.8, 0.04, w * 0.8], PALE_GOLD)]
    children = [{"name": "ChristmasHat", "active": False,
                 "components": [{"type": "View", "parts": christmas}]},
                {"name": "HeavenHat", "active": False,
                 "components": [{"type": "View", "parts": heaven}]}]
    return {"name": HATS, "components": [
        {"type": "ChooseHatEvent",
         "m_listHatEventSkin": [f"{base}/{HATS}/ChristmasHat", f"{base}/{HATS}/HeavenHat"]}],
        "children": children}


def fill(doc):
    # First among the children: the skin tool keeps its own ones last.
    doc["children"] = [hats(doc)] + [c for c in doc.get("children", []) if c.get("name") != HATS]


def main():
    jobs = [(os.path.join(PREFABS, f"{name}.json"), lambda path: render_scene(path, fill, NOTE))
            for name in CHARACTERS]
    return rewrite_files(jobs, "--check" in sys.argv[1:], "tools/event_hats.py")


if __name__ == "__main__":
    sys.exit(main())
