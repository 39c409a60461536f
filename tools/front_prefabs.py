#!/usr/bin/env python3
"""Writes the looks of the bank's front: the customer car's models and the customers' skins.

    python3 tools/front_prefabs.py          rewrite the files below
    python3 tools/front_prefabs.py --check  write nothing; fail when a file differs

  * data/prefabs/CarCustomer.json, whole: the customer car (agent, collider
    on layer "Car", AICarCustomer) with one model per bank, index world - 1:
    a saloon (bank 1), a taxi (bank 2, and 29 % of bank 3's cars), a pickup
    with a crate (bank 3) and a camel with its rider (bank 4). The camel
    (Camels) and its rider each have an animator; the rider's robes, faces
    and headwear are its skins, and its torch with the flame's glow shows
    after dark.
  * data/animation/CamelClips.json: the camel's controller, one looping
    state per CamelAnimClip member.
  * the skins of data/prefabs/Customer.json (one theme per bank) and
    data/prefabs/CustomerEvent.json (the event look): the child objects
    "Skin..." of the customer, each a body, a face or a hat with its View,
    and the AICustomer's m_listCustomerSkin and m_listSkin (the look used
    where the world has no theme). The customer's own body View gives way
    to them; everything else in those files stays as it is.

Everything it writes it also removes first, so running it again brings the
files in line.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import ROOT, dump, split_header  # noqa: E402  (the data files' shared text layout)
from decor_scenes import at as obj  # noqa: E402  (an object with its components and children)

PREFABS = os.path.join(ROOT, "data", "prefabs")
CAMEL_CLIPS = os.path.join(ROOT, "data", "animation", "CamelClips.json")
CAMEL_CLIP_NAMES = ["Camel_default", "Camel_run", "Camel_idle"]  # CamelAnimClip, characters/Camels.h

SKIN_TONES = [[0.96, 0.80, 0.65], [0.78, 0.57, 0.40], [0.55, 0.38, 0.26]]
DARK = [0.18, 0.19, 0.24]


def r(v):
    return round(v, 3)


def part(shape, offset, size, color, euler=None, role=None):
    p = {"shape": shape, "offset": [r(v) for v in offset], "size": [r(v) for v in size],
         "color": [r(c) for c in color] + ([1] if len(color) == 3 else [])}
    if euler:
        p["euler"] = euler
    if role:
        p["role"] = role
    return p


def view(*parts):
    return {"type": "View", "parts": list(parts)}


# ---- people -----------------------------------------------------------------------------------

def body(shirt, legs, robe=False, detail=None):
    """A torso with arms and legs that the window poses; a robe reaches the knees."""
    parts = [part("Box", [0, 1.45, 0], [0.6, 0.8, 0.36], shirt, role="Torso")]
    if robe:
        parts.append(part("Box", [0, 0.85, 0], [0.62, 0.55, 0.38], shirt, role="Torso"))
    if detail:
        parts.append(part("Box", [0, 1.5, 0.19], [0.12, 0.6, 0.02], detail, role="Torso"))
    parts += [
        part("Box", [-0.4, 1.45, 0], [0.18, 0.75, 0.18], shirt, role="LeftArm"),
        part("Box", [0.4, 1.45, 0], [0.18, 0.75, 0.18], shirt, role="RightArm"),
        part("Box", [-0.15, 0.525, 0], [0.22, 1.05, 0.22], legs, role="LeftLeg"),
        part("Box", [0.15, 0.525, 0], [0.22, 1.05, 0.22], legs, role="RightLeg"),
    ]
    return parts


def head(skin, hair=None):
    parts = [part("Sphere", [0, 2.1, 0], [0.45, 0.45, 0.45], skin, role="Head")]
    if hair:
        parts.append(part("Sphere", [0, 2.2, -0.04], [0.47, 0.3, 0.47], hair, role="Head"))
    return parts


def cap(color):
    return [part("Cylinder", [0, 2.31, 0], [0.48, 0.1, 0.48], color, role="Head"),
            part("Box", [0, 2.28, 0.25], [0.3, 0.04, 0.2], color, role="Head")]


def tall_hat(color, band):
    return [part("Cylinder", [0, 2.33, 0], [0.62, 0.04, 0.62], color, role="Head"),
            part("Cylinder", [0, 2.5, 0], [0.4, 0.34, 0.4], color, role="Head"),
            part("Cylinder", [0, 2.38, 0], [0.42, 0.06, 0.42], band, role="Head")]


def beanie(color):
    return [part("Sphere", [0, 2.27, 0], [0.5, 0.32, 0.5], color, role="Head")]


def turban(color):
    return [part("Cylinder", [0, 2.3, 0], [0.54, 0.24, 0.54], color, role="Head"),
            part("Sphere", [0, 2.42, 0], [0.4, 0.16, 0.4], color, role="Head")]


def headscarf(color, cord):
    return [part("Box", [0, 2.15, -0.05], [0.52, 0.5, 0.5], color, role="Head"),
            part("Cylinder", [0, 2.36, 0], [0.5, 0.06, 0.5], cord, role="Head")]


def skin_set(bodies, heads, hats):
    return {"bodies": bodies, "heads": heads, "hats": hats}


# One theme per bank (index world - 1), two skins each: two bodies, two
# faces and two hats per skin.
THEMES = [
    # bank 1: a small town
    [skin_set([body([0.25, 0.45, 0.80], DARK), body([0.30, 0.62, 0.38], [0.25, 0.32, 0.55])],
              [head(SKIN_TONES[0], [0.45, 0.3, 0.15]), head(SKIN_TONES[1], [0.1, 0.08, 0.06])],
              [cap([0.8, 0.18, 0.16]), beanie([0.45, 0.45, 0.5])]),
     skin_set([body([0.82, 0.70, 0.50], [0.35, 0.28, 0.22]), body([0.55, 0.15, 0.22], DARK)],
              [head(SKIN_TONES[0], [0.9, 0.78, 0.4]), head(SKIN_TONES[2], [0.08, 0.06, 0.05])],
              [tall_hat([0.4, 0.28, 0.18], [0.2, 0.14, 0.1]), cap([0.2, 0.35, 0.7])])],
    # bank 2: the city's offices
    [skin_set([body([0.22, 0.23, 0.27], [0.2, 0.2, 0.24], detail=[0.75, 0.15, 0.15]),
               body([0.16, 0.22, 0.40], [0.15, 0.2, 0.36], detail=[0.85, 0.85, 0.9])],
              [head(SKIN_TONES[0], [0.3, 0.2, 0.1]), head(SKIN_TONES[1], [0.12, 0.1, 0.08])],
              [tall_hat([0.1, 0.1, 0.12], [0.3, 0.3, 0.32]), tall_hat([0.35, 0.35, 0.38], [0.1, 0.1, 0.1])]),
     skin_set([body([0.65, 0.80, 0.95], [0.3, 0.3, 0.35]), body([0.92, 0.62, 0.70], [0.25, 0.25, 0.3])],
              [head(SKIN_TONES[2], [0.06, 0.05, 0.04]), head(SKIN_TONES[0], [0.7, 0.45, 0.2])],
              [cap([0.15, 0.15, 0.18]), beanie([0.6, 0.2, 0.5])])],
    # bank 3: the harbour
    [skin_set([body([0.95, 0.80, 0.15], [0.2, 0.25, 0.4]), body([0.95, 0.45, 0.12], [0.95, 0.45, 0.12])],
              [head(SKIN_TONES[1], [0.35, 0.25, 0.15]), head(SKIN_TONES[0], [0.6, 0.35, 0.2])],
              [tall_hat([0.95, 0.80, 0.15], [0.8, 0.65, 0.1]), beanie([0.15, 0.2, 0.38])]),
     skin_set([body([0.95, 0.95, 0.97], [0.12, 0.16, 0.35], detail=[0.15, 0.25, 0.6]),
               body([0.14, 0.18, 0.36], [0.14, 0.18, 0.36])],
              [head(SKIN_TONES[0], [0.2, 0.15, 0.1]), head(SKIN_TONES[2], [0.05, 0.05, 0.05])],
              [cap([0.97, 0.97, 0.97]), cap([0.12, 0.15, 0.3])])],
    # bank 4: the desert
    [skin_set([body([0.94, 0.92, 0.86], [0.94, 0.92, 0.86], robe=True),
               body([0.80, 0.68, 0.48], [0.80, 0.68, 0.48], robe=True)],
              [head(SKIN_TONES[1]), head(SKIN_TONES[2])],
              [turban([0.96, 0.96, 0.94]), headscarf([0.85, 0.25, 0.25], [0.1, 0.1, 0.1])]),
     skin_set([body([0.22, 0.28, 0.52], [0.22, 0.28, 0.52], robe=True),
               body([0.55, 0.38, 0.22], [0.55, 0.38, 0.22], robe=True)],
              [head(SKIN_TONES[2]), head(SKIN_TONES[1])],
              [turban([0.12, 0.12, 0.14]), tall_hat([0.85, 0.75, 0.45], [0.5, 0.35, 0.2])])],
]

# The in-game events' customers: festive jumpers and hats.
EVENT_THEME = [
    skin_set([body([0.80, 0.18, 0.18], [0.2, 0.22, 0.3]), body([0.15, 0.55, 0.30], [0.2, 0.22, 0.3])],
             [head(SKIN_TONES[0], [0.45, 0.3, 0.15]), head(SKIN_TONES[1], [0.1, 0.08, 0.06])],
             [[part("Cylinder", [0, 2.3, 0], [0.5, 0.1, 0.5], [0.97, 0.97, 0.97], role="Head"),
               part("Sphere", [0, 2.45, -0.05], [0.4, 0.35, 0.4], [0.85, 0.12, 0.12], role="Head")],
              beanie([0.95, 0.85, 0.3])]),
]


def skin_objects(prefix, skins, base="./"):
    """The part objects of `skins` (inactive: the customer shows one of each)
    and the CustomerSkin records naming them by `base` + name."""
    objects, records = [], []
    for s, skin in enumerate(skins):
        record = {}
        for key, field, label in (("bodies", "m_listBody", "Body"), ("heads", "m_listHead", "Head"),
                                  ("hats", "m_listHat", "Hat")):
            names = []
            for i, parts in enumerate(skin[key]):
                name = f"{prefix}S{s}{label}{i}"
                objects.append(obj(name, [0, 0, 0], [view(*parts)], active=False))
                names.append(base + name)
            record[field] = names
        records.append(record)
    return objects, records


def dress_customer(doc, themes, fallback):
    """Replaces the customer's body View and skins with `themes` (one per
    bank); `fallback` indexes the theme used where a world has none."""
    doc["components"] = [c for c in doc["components"] if c.get("type") != "View"]
    children = [c for c in doc.get("children", []) if not c.get("name", "").startswith("Skin")]
    theme_records = []
    for t, skins in enumerate(themes):
        objects, records = skin_objects(f"SkinW{t + 1}" if len(themes) > 1 else "Skin", skins)
        children += objects
        theme_records.append({"m_listCustomerSkin": records})
    doc["children"] = children
    ai = next(c for c in doc["components"] if c.get("type") == "AICustomer")
    ai["m_listCustomerSkin"] = theme_records
    ai["m_listSkin"] = theme_records[fallback]["m_listCustomerSkin"]


# ---- vehicles -----------------------------------------------------------------------------------

def wheels(half_x, z_front, z_back, radius=0.3):
    return [part("Cylinder", [x, radius, z], [radius * 2, 0.24, radius * 2], [0.1, 0.1, 0.11], [0, 0, 90])
            for x in (-half_x, half_x) for z in (z_front, z_back)]


def lights(half_x, z):
    return [part("Box", [x, 0.65, z], [0.3, 0.14, 0.04], [1, 0.95, 0.7]) for x in (-half_x + 0.25, half_x - 0.25)]


GLASS = [0.6, 0.75, 0.9]


def saloon():
    return [part("Box", [0, 0.6, 0], [1.6, 0.6, 3.2], [0.75, 0.2, 0.2]),
            part("Box", [0, 1.15, -0.2], [1.4, 0.55, 1.6], GLASS),
            part("Box", [0, 1.44, -0.2], [1.42, 0.06, 1.5], [0.75, 0.2, 0.2])] + \
        lights(0.8, 1.6) + wheels(0.78, 1.0, -1.0)


def taxi():
    yellow = [0.96, 0.78, 0.15]
    return [part("Box", [0, 0.6, 0], [1.6, 0.6, 3.1], yellow),
            part("Box", [0, 1.15, -0.15], [1.42, 0.55, 1.7], GLASS),
            part("Box", [0, 1.44, -0.15], [1.44, 0.06, 1.6], yellow),
            part("Box", [0, 1.58, -0.1], [0.6, 0.22, 0.3], [0.98, 0.98, 0.95]),
            part("Box", [0, 0.62, 0], [1.62, 0.12, 1.4], [0.12, 0.12, 0.12])] + \
        lights(0.8, 1.55) + wheels(0.78, 0.95, -0.95)


def pickup():
    green = [0.22, 0.48, 0.36]
    return [part("Box", [0, 0.65, 0], [1.7, 0.6, 3.4], green),
            part("Box", [0, 1.3, 0.55], [1.6, 0.75, 1.2], green),
            part("Box", [0, 1.38, 1.16], [1.4, 0.45, 0.04], GLASS),
            part("Box", [0, 1.1, -0.9], [1.7, 0.3, 1.6], [0.16, 0.34, 0.26]),
            part("Box", [0, 1.15, -0.9], [1.4, 0.2, 1.4], [0.12, 0.12, 0.12]),
            part("Box", [0, 1.45, -0.95], [0.9, 0.6, 0.8], [0.62, 0.45, 0.25]),
            part("Box", [0, 1.45, -0.95], [0.92, 0.08, 0.82], [0.42, 0.3, 0.16])] + \
        lights(0.85, 1.7) + wheels(0.82, 1.1, -1.1, 0.34)


SAND = [0.80, 0.62, 0.40]


def camel():
    """The camel: legs that the window swings while it runs."""
    legs = [part("Box", [x, 0.65, z], [0.22, 1.3, 0.24], SAND, role=role)
            for z in (0.7, -0.75) for x, role in ((-0.3, "LeftLeg"), (0.3, "RightLeg"))]
    return [part("Box", [0, 1.6, 0], [0.85, 0.7, 2.0], SAND),
            part("Sphere", [0, 2.0, -0.15], [0.8, 0.8, 1.0], SAND),
            part("Box", [0, 2.05, 1.15], [0.32, 1.05, 0.32], SAND, [35, 0, 0]),
            part("Box", [0, 2.55, 1.55], [0.36, 0.34, 0.7], SAND),
            part("Box", [0, 2.78, 1.3], [0.1, 0.14, 0.1], [0.6, 0.45, 0.3]),
            part("Box", [0, 1.45, -1.05], [0.08, 0.6, 0.08], [0.6, 0.45, 0.3], [-20, 0, 0]),
            part("Box", [0, 2.33, -0.15], [0.95, 0.12, 0.8], [0.75, 0.15, 0.2]),
            part("Box", [0, 2.2, -0.15], [1.0, 0.35, 0.06], [0.95, 0.75, 0.2])] + legs


RIDER = [
    skin_set([body([0.94, 0.92, 0.86], [0.94, 0.92, 0.86], robe=True),
              body([0.22, 0.28, 0.52], [0.22, 0.28, 0.52], robe=True)],
             [head(SKIN_TONES[1]), head(SKIN_TONES[2])],
             [turban([0.96, 0.96, 0.94]), headscarf([0.85, 0.25, 0.25], [0.1, 0.1, 0.1])]),
]
CAMEL = "./Camel"
RIDER_PATH = f"{CAMEL}/Rider"


def camel_rig():
    rider_parts, records = skin_objects("", RIDER, RIDER_PATH + "/")
    torch = obj("Torch", [0.5, 0.85, 0.25], [view(
        part("Cylinder", [0, 0.45, 0], [0.08, 0.9, 0.08], [0.45, 0.3, 0.15]),
        part("Sphere", [0, 0.98, 0], [0.24, 0.34, 0.24], [1, 0.55, 0.1]),
        part("Sphere", [0, 1.02, 0], [0.14, 0.2, 0.14], [1, 0.92, 0.4]))], [
        obj("Glow", [0, 0.98, 0], [view(part("Sphere", [0, 0, 0], [1.1, 1.1, 1.1], [1, 0.8, 0.35, 0.3]))])],
        active=False)
    rider = obj("Rider", [0, 1.75, -0.15], [{"type": "Animator", "m_Controller": "HumanClips"}],
                rider_parts + [torch])
    return obj("Camel", [0, 0, 0], [
        view(*camel()),
        {"type": "Animator", "m_Controller": "CamelClips"},
        {"type": "Camels", "m_CamelAnim": CAMEL, "m_HumanAnim": RIDER_PATH, "m_listSkin": records,
         "m_torch": f"{RIDER_PATH}/Torch", "m_effectTorch": f"{RIDER_PATH}/Torch/Glow"},
    ], [rider], active=False)


def car_customer():
    models = [obj("Saloon", [0, 0, 0], [view(*saloon())], active=False),
              obj("Taxi", [0, 0, 0], [view(*taxi())], active=False),
              obj("Pickup", [0, 0, 0], [view(*pickup())], active=False),
              camel_rig()]
    doc = {
        "name": "CarCustomer",
        "layer": "Car",
        "components": [
            {"type": "NavAgent", "speed": 6, "acceleration": 10, "angularSpeed": 240, "radius": 0.8},
            {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [1.6, 1.4, 3.2]},
            {"type": "AICarCustomer", "m_boxHalf": [0.8, 0.7, 0.8], "m_boxAhead": 2.6,
             "m_listModel": [f"./{m['name']}" for m in models], "m_camels": CAMEL},
        ],
        "children": models,
    }
    return ("// A customer car: drives on the mesh from the street to the parking barrier\n"
            "// and its space; the box on layer \"Car\" is what the cars behind it see.\n"
            "// One model per bank (tools/front_prefabs.py).\n" + dump(doc) + "\n")


def camel_clips():
    doc = {"clips": {n: 1.0 for n in CAMEL_CLIP_NAMES}, "default": "Camel_default",
           "states": [{"name": n, "clip": n, "loop": True} for n in CAMEL_CLIP_NAMES]}
    return "// The camel's clips: one looping state per CamelAnimClip member (tools/front_prefabs.py).\n" + \
        dump(doc) + "\n"


def dressed(path, themes, fallback):
    with open(path, encoding="utf-8") as f:
        header, body_text = split_header(f.read())
    doc = json.loads(body_text)
    dress_customer(doc, themes, fallback)
    note = "// Skins: tools/front_prefabs.py."
    if note not in header:
        header = header + "\n" + note
    return header + "\n" + dump(doc) + "\n"


def outputs():
    customer = os.path.join(PREFABS, "Customer.json")
    event = os.path.join(PREFABS, "CustomerEvent.json")
    return [
        (os.path.join(PREFABS, "CarCustomer.json"), car_customer()),
        (CAMEL_CLIPS, camel_clips()),
        (customer, dressed(customer, THEMES, 0)),
        (event, dressed(event, [EVENT_THEME], 0)),
    ]


def main():
    check = "--check" in sys.argv
    stale = []
    for path, text in outputs():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("out of date (run tools/front_prefabs.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
