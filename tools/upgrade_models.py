#!/usr/bin/env python3
"""Writes data/models/UpgradeModels.json: how the window draws the rooms'
upgrade models, built from primitive shapes.

    python3 tools/upgrade_models.py          rewrite the file
    python3 tools/upgrade_models.py --check  write nothing; fail when it differs

A room's upgradeable object carries a MeshFilter named "<Room>_<Item>_L<level>"
(or "_V<k>" for one variant per purchase, tools/room_scenes.py). The window
looks the name up here, "<Room>_<Item>" first and then "<Item>", and draws the
model's parts in the object's space, on a footprint of about 2 x 2 units:

  * a part coloured "tint" takes the room's colour (the model's material);
  * a part marked "trim" shows the level: bronze, then silver, gold and
    diamond as the level passes each of `bands`;
  * a part with "from": N appears from level N on, so a model gains pieces;
  * the whole model grows by `grow` a level, up to `maxGrow`.

Kinds listed under "skip" are drawn by the room's own content already (the
teller counters, the vault's boxes, the lot's bays, the vehicles).
"""

import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "models", "UpgradeModels.json")

WOOD = [0.55, 0.38, 0.22]
DARK = [0.2, 0.2, 0.24]
METAL = [0.7, 0.72, 0.76]
GLASS = [0.55, 0.8, 0.95]
RED = [0.82, 0.26, 0.22]
YELLOW = [0.95, 0.8, 0.25]
WHITE = [0.93, 0.93, 0.93]
GREEN = [0.3, 0.65, 0.32]
BLUE = [0.25, 0.5, 0.85]
ORANGE = [0.95, 0.55, 0.2]
PINK = [0.95, 0.6, 0.72]
T = "tint"


def part(shape, at, size, colour, euler=None, trim=False, frm=None):
    p = {"shape": shape, "offset": at, "size": size, "color": colour}
    if euler:
        p["euler"] = euler
    if trim:
        p["trim"] = True
    if frm:
        p["from"] = frm
    return p


def box(at, size, colour, **kw):
    return part("Box", at, size, colour, **kw)


def cyl(at, size, colour, **kw):
    return part("Cylinder", at, size, colour, **kw)


def ball(at, size, colour, **kw):
    return part("Sphere", at, size, colour, **kw)


def cap(at, size, colour, **kw):
    return part("Capsule", at, size, colour, **kw)


def desk(top=WOOD):
    return [box([0, 0.75, 0], [1.8, 0.12, 0.9], top),
            *[box([x, 0.37, z], [0.1, 0.74, 0.1], DARK) for x in (-0.8, 0.8) for z in (-0.35, 0.35)]]


def screen(at=(0, 0.82, 0.15)):
    x, y, z = at
    return [box([x, y + 0.35, z], [0.8, 0.55, 0.06], DARK), box([x, y + 0.36, z - 0.04], [0.7, 0.45, 0.02], GLASS),
            box([x, y + 0.04, z], [0.12, 0.1, 0.12], DARK)]


def plant(x=0, z=0, scale=1.0):
    s = scale
    return [cyl([x, 0.3 * s, z], [0.5 * s, 0.6 * s, 0.5 * s], T, trim=True),
            ball([x, 0.95 * s, z], [0.9 * s, 0.9 * s, 0.9 * s], GREEN)]


def camera():
    return [cyl([0, 0.9, 0], [0.1, 1.8, 0.1], DARK), box([0, 1.85, -0.1], [0.35, 0.3, 0.6], WHITE, trim=False),
            cyl([0, 1.85, -0.45], [0.2, 0.1, 0.2], DARK, euler=[90, 0, 0]),
            ball([0.12, 2.0, -0.3], [0.1, 0.1, 0.1], RED, frm=4), box([0, 1.68, -0.1], [0.4, 0.05, 0.65], T, trim=True)]


def books(height, rows):
    colours = [RED, BLUE, GREEN, YELLOW]
    out = [box([0, height / 2, 0.15], [1.6, height, 0.5], WOOD)]
    for r in range(rows):
        y = 0.35 + r * (height - 0.3) / rows
        out.append(box([0, y, -0.05], [1.45, 0.28, 0.12], colours[r % 4], frm=1 + 2 * r))
    out.append(box([0, height + 0.05, 0.15], [1.7, 0.1, 0.55], T, trim=True))
    return out


def cabin(door=GLASS):
    return [box([0, 1.0, 0], [1.8, 2.0, 1.6], T), box([0, 2.08, 0], [1.9, 0.16, 1.7], [0.62, 0.32, 0.26]),
            box([0, 1.2, -0.81], [1.0, 0.7, 0.04], door), box([0, 1.98, -0.91], [1.4, 0.12, 0.05], T, trim=True),
            box([0.65, 0.3, -0.82], [0.3, 0.5, 0.04], DARK, frm=3)]


MODELS = {
    "TheCounter": [box([0, 0.5, 0], [1.9, 1.0, 0.7], WOOD), box([0, 1.05, 0], [2.0, 0.1, 0.8], T, trim=True),
                   *screen((0, 1.05, 0.1))],
    "Sofa": [box([0, 0.3, 0], [1.8, 0.5, 0.8], T), box([0, 0.75, 0.32], [1.8, 0.7, 0.22], T),
             *[box([x, 0.5, 0], [0.22, 0.55, 0.85], T) for x in (-0.9, 0.9)],
             box([0, 0.58, -0.02], [1.5, 0.08, 0.6], WHITE, trim=True), ball([-0.5, 0.8, 0.15], [0.35, 0.35, 0.2], YELLOW, frm=3)],
    "Decor": plant() + [ball([0.0, 1.5, 0], [0.3, 0.3, 0.3], PINK, frm=3),
                        cyl([0.7, 0.2, 0.3], [0.35, 0.4, 0.35], T, trim=True, frm=4),
                        ball([0.7, 0.6, 0.3], [0.55, 0.55, 0.55], GREEN, frm=4)],
    "ATM": [box([0, 0.9, 0], [0.9, 1.8, 0.6], METAL), box([0, 1.3, -0.31], [0.6, 0.4, 0.02], GLASS),
            box([0, 0.9, -0.31], [0.4, 0.08, 0.03], DARK), box([0, 1.85, 0], [1.0, 0.15, 0.65], T, trim=True)],
    "Cabin": cabin(),
    "Chair": [box([0, 0.5, 0], [0.8, 0.15, 0.8], T), box([0, 1.0, 0.35], [0.8, 0.9, 0.12], T),
              cyl([0, 0.25, 0], [0.12, 0.45, 0.12], DARK), cyl([0, 0.04, 0], [0.8, 0.08, 0.8], DARK),
              box([0, 1.5, 0.35], [0.85, 0.12, 0.16], T, trim=True)],
    "Carpet": [box([0, 0.03, 0], [2.0, 0.05, 1.5], RED), box([0, 0.04, 0], [1.6, 0.05, 1.1], T, trim=True),
               box([0, 0.05, 0], [0.6, 0.05, 0.4], YELLOW, frm=4)],
    "ArtStuff": [box([0, 0.6, 0.2], [0.1, 1.2, 0.1], WOOD, euler=[-10, 0, 0]), box([0, 1.3, 0], [1.3, 1.0, 0.1], T, trim=True),
                 box([0, 1.3, -0.06], [1.1, 0.8, 0.02], BLUE), ball([0.2, 1.35, -0.08], [0.35, 0.35, 0.05], YELLOW, frm=3)],
    "BookShelf": books(2.0, 3),
    "BookCase": books(1.6, 3),
    "MiniGoft": [box([0, 0.04, 0], [2.2, 0.08, 1.8], GREEN), cyl([0.5, 0.09, 0.4], [0.25, 0.02, 0.25], DARK),
                 cyl([0.5, 0.6, 0.4], [0.05, 1.1, 0.05], WHITE), box([0.65, 1.05, 0.4], [0.3, 0.2, 0.02], T, trim=True),
                 ball([-0.5, 0.15, -0.3], [0.14, 0.14, 0.14], WHITE), box([-0.2, 0.12, 0], [1.4, 0.08, 0.08], WOOD, frm=3)],
    "CoffeMachine": [box([0, 0.4, 0], [1.0, 0.8, 0.6], WOOD), box([0, 1.2, 0.05], [0.6, 0.8, 0.45], DARK),
                     box([0, 1.05, -0.2], [0.3, 0.05, 0.1], METAL), cyl([0, 0.93, -0.15], [0.15, 0.18, 0.15], WHITE),
                     ball([0.2, 1.45, -0.19], [0.08, 0.08, 0.05], RED, frm=2), box([0, 1.65, 0.05], [0.65, 0.1, 0.5], T, trim=True)],
    "Board": [box([0, 0.7, 0.1], [0.1, 1.4, 0.1], DARK), box([0, 1.4, 0], [1.6, 1.0, 0.08], WHITE),
              box([0, 1.93, 0], [1.7, 0.08, 0.1], T, trim=True),
              *[box([x, 1.45, -0.05], [0.3, 0.25, 0.02], c, frm=f) for x, c, f in ((-0.5, YELLOW, 1), (0, PINK, 3), (0.5, GREEN, 5))]],
    "Default": [box([-0.4, 0.3, 0], [0.7, 0.6, 0.7], WOOD), box([0.4, 0.25, 0.1], [0.6, 0.5, 0.6], T, trim=True),
                box([-0.3, 0.8, 0.05], [0.5, 0.4, 0.5], WOOD, frm=3), box([0.4, 0.65, 0.1], [0.4, 0.3, 0.4], WHITE, frm=5)],
    "LabDesk": desk(WHITE) + [ball([-0.4, 0.95, 0], [0.25, 0.3, 0.25], GLASS), cyl([0.3, 0.95, 0], [0.15, 0.35, 0.15], GREEN),
                              box([0, 0.82, 0.3], [1.7, 0.05, 0.2], T, trim=True), ball([0.6, 0.95, -0.1], [0.2, 0.25, 0.2], PINK, frm=3)],
    "Microscope": [box([0, 0.4, 0], [1.0, 0.8, 0.8], WOOD), box([0, 0.85, 0], [0.5, 0.1, 0.4], DARK),
                   box([0, 1.2, 0.15], [0.12, 0.7, 0.12], DARK), cyl([0, 1.35, -0.05], [0.16, 0.6, 0.16], METAL, euler=[30, 0, 0]),
                   cyl([0, 0.95, -0.05], [0.3, 0.06, 0.3], T, trim=True)],
    "CounterSink": [box([0, 0.45, 0], [1.6, 0.9, 0.8], WHITE), box([0, 0.92, 0], [1.0, 0.06, 0.6], METAL),
                    cyl([0, 1.1, 0.25], [0.06, 0.35, 0.06], METAL), box([0, 0.5, -0.41], [1.4, 0.5, 0.02], T, trim=True)],
    "Fridge": [box([0, 1.0, 0], [1.0, 2.0, 0.8], WHITE), box([0.35, 1.3, -0.41], [0.06, 0.5, 0.04], METAL),
               box([0, 1.2, -0.41], [0.9, 0.02, 0.02], DARK), box([0, 2.05, 0], [1.05, 0.1, 0.85], T, trim=True),
               box([0, 1.6, -0.42], [0.3, 0.2, 0.02], GLASS, frm=3)],
    "OfficeDesk": desk() + screen() + [box([0, 0.82, -0.3], [0.6, 0.04, 0.2], T, trim=True),
                                        box([-0.6, 0.9, -0.1], [0.3, 0.2, 0.3], WHITE, frm=3)],
    "Desk": desk() + screen() + [box([0, 0.82, -0.3], [0.6, 0.04, 0.2], T, trim=True)],
    "Photocopier": [box([0, 0.5, 0], [1.2, 1.0, 0.9], WHITE), box([0, 1.05, 0], [1.2, 0.1, 0.9], DARK),
                    box([0.7, 0.75, 0], [0.3, 0.05, 0.6], WHITE), box([-0.3, 1.12, -0.3], [0.4, 0.05, 0.2], GLASS),
                    box([0, 0.5, -0.46], [1.0, 0.2, 0.02], T, trim=True)],
    "Shredder": [box([0, 0.45, 0], [0.8, 0.9, 0.6], DARK), box([0, 0.95, 0], [0.85, 0.15, 0.65], METAL),
                 box([0, 1.03, 0], [0.5, 0.02, 0.1], DARK), box([0, 0.45, -0.31], [0.6, 0.15, 0.02], T, trim=True)],
    "Camera": camera(),
    "Door": [cyl([0, 1.1, 0], [2.0, 0.3, 2.0], METAL, euler=[90, 0, 0]), cyl([0, 1.1, -0.18], [0.5, 0.1, 0.5], T, trim=True, euler=[90, 0, 0]),
             *[box([0, 1.1, -0.2], [1.1, 0.1, 0.1], DARK, euler=[0, 0, a]) for a in (0, 60, 120)]],
    "MetalArmor": [*[box([x, 1.0, 0], [0.65, 2.0, 0.2], METAL) for x in (-0.68, 0, 0.68)],
                   *[ball([x, y, -0.11], [0.08, 0.08, 0.04], DARK) for x in (-0.68, 0, 0.68) for y in (0.3, 1.7)],
                   box([0, 2.05, 0], [2.1, 0.1, 0.25], T, trim=True)],
    "VaultGate": [box([0, 0.05, 0], [2.0, 0.1, 0.3], DARK), box([0, 2.0, 0], [2.0, 0.12, 0.3], T, trim=True),
                  *[box([x, 1.0, 0], [0.1, 1.9, 0.1], METAL, frm=1 + (i % 3)) for i, x in enumerate((-0.9, -0.6, -0.3, 0, 0.3, 0.6, 0.9))]],
    "Laser": [*[box([x, 0.8, 0], [0.15, 1.6, 0.15], DARK) for x in (-0.95, 0.95)],
              *[box([0, y, 0], [1.8, 0.03, 0.03], RED, frm=f) for y, f in ((0.4, 1), (0.8, 2), (1.2, 4), (1.5, 6))],
              *[ball([x, 1.65, 0], [0.2, 0.2, 0.2], T, trim=True) for x in (-0.95, 0.95)]],
    "Guns": [box([0, 1.0, 0.2], [1.8, 1.6, 0.15], WOOD), box([0, 1.85, 0.2], [1.9, 0.1, 0.2], T, trim=True),
             *[box([x, 1.0, 0.08], [0.14, 1.1, 0.1], DARK, frm=f) for x, f in ((-0.6, 1), (-0.2, 2), (0.2, 4), (0.6, 6))]],
    "DonutBox": [box([0, 0.45, 0], [1.0, 0.9, 0.7], WOOD), box([0, 1.0, 0], [0.9, 0.18, 0.6], PINK),
                 *[cyl([x, 1.13, 0], [0.3, 0.08, 0.3], ORANGE, frm=f) for x, f in ((-0.25, 1), (0.25, 3))],
                 box([0, 0.45, -0.36], [0.8, 0.2, 0.02], T, trim=True)],
    "Monitor": desk() + screen() + screen((0.55, 0.82, 0.2))[:2] + [box([0, 0.82, -0.3], [0.6, 0.04, 0.2], T, trim=True)],
    "MachineMonitor": desk() + screen() + [box([0, 0.82, -0.3], [0.6, 0.04, 0.2], T, trim=True),
                                            ball([0.6, 0.9, 0], [0.12, 0.12, 0.12], GREEN, frm=3)],
    "Gears": [box([0, 0.4, 0], [1.6, 0.8, 0.6], DARK),
              *[cyl([x, 1.2, 0], [d, 0.2, d], METAL, euler=[90, 0, 0], frm=f) for x, d, f in ((-0.45, 0.9, 1), (0.4, 0.7, 2), (0.05, 0.45, 4))],
              box([0, 0.82, 0], [1.65, 0.06, 0.65], T, trim=True)],
    "PaperRoll": [*[box([x, 0.5, 0], [0.12, 1.0, 0.5], DARK) for x in (-0.9, 0.9)],
                  cyl([0, 0.9, 0], [0.8, 1.7, 0.8], WHITE, euler=[0, 0, 90]), cyl([0, 0.9, 0], [0.84, 0.2, 0.84], T, trim=True, euler=[0, 0, 90])],
    "Machine": [box([0, 0.7, 0], [2.0, 1.4, 1.4], T), box([0, 1.5, 0], [1.6, 0.2, 1.0], DARK),
                cyl([0, 1.0, -0.75], [0.3, 1.8, 0.3], METAL, euler=[0, 0, 90]), box([0, 0.3, -0.71], [1.8, 0.1, 0.02], YELLOW, trim=True),
                box([0.7, 1.75, 0.3], [0.4, 0.3, 0.4], DARK, frm=4)],
    "Trolley": [box([0, 0.45, 0], [1.2, 0.1, 0.8], METAL), *[cyl([x, 0.12, z], [0.2, 0.1, 0.2], DARK, euler=[0, 0, 90]) for x in (-0.5, 0.5) for z in (-0.3, 0.3)],
                box([0, 0.75, 0], [1.0, 0.5, 0.6], GREEN, trim=False), box([0.65, 0.9, 0], [0.06, 0.9, 0.7], T, trim=True)],
    "Conveyor": [box([0, 0.5, 0], [2.0, 0.2, 0.7], DARK), *[box([x, 0.25, 0], [0.1, 0.5, 0.6], METAL) for x in (-0.8, 0.8)],
                 box([0, 0.62, 0], [1.9, 0.04, 0.6], T, trim=True)],
    "WashingMachine": [box([0, 0.6, 0], [1.2, 1.2, 1.0], WHITE), cyl([0, 0.6, -0.51], [0.7, 0.05, 0.7], GLASS, euler=[90, 0, 0]),
                       box([0, 1.15, -0.45], [1.0, 0.1, 0.1], T, trim=True)],
    "Bleach": [*[cyl([x, 0.4, z], [0.35, 0.8, 0.35], c, frm=f) for x, z, c, f in ((-0.5, 0, WHITE, 1), (0, 0.2, BLUE, 2), (0.5, -0.1, WHITE, 4), (0.2, -0.4, BLUE, 6))],
               box([0, 0.05, 0], [1.6, 0.1, 1.0], T, trim=True)],
    "IndustrialFan": [cyl([0, 0.6, 0], [0.12, 1.2, 0.12], DARK), cyl([0, 1.4, 0], [1.4, 0.2, 1.4], T, trim=True, euler=[90, 0, 0]),
                      *[box([0, 1.4, -0.12], [1.2, 0.2, 0.04], METAL, euler=[0, 0, a]) for a in (0, 60, 120)], cyl([0, 0.04, 0], [0.9, 0.08, 0.9], DARK)],
    "Pump": [box([0, 0.2, 0], [1.8, 0.4, 0.8], DARK), box([-0.3, 1.0, 0], [0.2, 1.6, 0.2], METAL),
             box([0, 1.8, 0], [2.0, 0.2, 0.25], T, trim=True, euler=[0, 0, 12]), box([0.95, 1.55, 0], [0.35, 0.6, 0.3], DARK),
             cyl([0.9, 0.6, 0], [0.15, 1.0, 0.15], METAL)],
    "Silos": [cyl([0, 1.2, 0], [1.5, 2.4, 1.5], METAL), ball([0, 2.4, 0], [1.5, 0.8, 1.5], T, trim=True),
              box([0.8, 1.2, 0], [0.06, 2.4, 0.3], DARK, frm=3)],
    "Tank": [cyl([0, 0.9, 0], [1.2, 1.9, 1.2], WHITE, euler=[0, 0, 90]), *[box([x, 0.3, 0], [0.15, 0.6, 0.8], DARK) for x in (-0.6, 0.6)],
             cyl([0, 0.9, 0], [1.25, 0.2, 1.25], T, trim=True, euler=[0, 0, 90])],
    "Pipe": [cyl([0, 0.5, -0.3], [0.35, 2.0, 0.35], METAL, euler=[0, 0, 90]), cyl([0, 0.5, 0.3], [0.35, 2.0, 0.35], METAL, euler=[0, 0, 90], frm=3),
             *[box([x, 0.25, 0], [0.15, 0.5, 1.0], DARK) for x in (-0.8, 0.8)], cyl([0, 0.5, -0.3], [0.42, 0.15, 0.42], T, trim=True, euler=[0, 0, 90])],
    "AirConditioner": [box([0, 0.6, 0], [1.4, 1.2, 0.8], WHITE), cyl([0, 0.7, -0.41], [0.8, 0.05, 0.8], DARK, euler=[90, 0, 0]),
                       box([0, 1.25, 0], [1.45, 0.1, 0.85], T, trim=True)],
    "Deco": plant() + [ball([0.0, 1.5, 0], [0.3, 0.3, 0.3], YELLOW, frm=3)],
    "OffshoreOilRig": [*[cyl([x, 0.8, z], [0.2, 1.6, 0.2], DARK) for x in (-0.8, 0.8) for z in (-0.6, 0.6)],
                       box([0, 1.7, 0], [2.0, 0.2, 1.6], T, trim=True), box([0, 2.6, 0], [0.5, 1.6, 0.5], RED),
                       box([-0.6, 2.0, 0.4], [0.6, 0.5, 0.6], WHITE, frm=3)],
    "OffshoreTank": [cyl([0, 0.8, 0], [1.6, 1.6, 1.6], WHITE), cyl([0, 1.65, 0], [1.65, 0.12, 1.65], T, trim=True)],
    "OffshoreCrane": [cyl([0, 0.6, 0], [0.6, 1.2, 0.6], YELLOW), box([0.6, 1.6, 0], [1.8, 0.2, 0.2], YELLOW, euler=[0, 0, 25]),
                      box([1.35, 1.2, 0], [0.04, 0.8, 0.04], DARK), box([0, 1.25, 0], [0.7, 0.15, 0.7], T, trim=True)],
    "OffshoreSupportBuilding": [box([0, 0.9, 0], [1.8, 1.8, 1.4], WHITE), box([0, 1.9, 0], [1.9, 0.15, 1.5], T, trim=True),
                                *[box([x, 1.2, -0.71], [0.35, 0.3, 0.02], GLASS, frm=f) for x, f in ((-0.5, 1), (0, 2), (0.5, 4))]],
    "OffshoreCommunicationBuilding": [box([0, 0.5, 0], [1.2, 1.0, 1.0], WHITE), box([0, 1.8, 0], [0.2, 1.8, 0.2], METAL),
                                      ball([0, 2.75, 0], [0.25, 0.25, 0.25], RED), box([0, 1.05, 0], [1.25, 0.1, 1.05], T, trim=True),
                                      cyl([0.3, 2.1, 0], [0.5, 0.05, 0.5], WHITE, euler=[90, 0, 0], frm=3)],
    "OffshoreFlareBoom": [box([0, 1.0, 0], [0.2, 2.2, 0.2], METAL, euler=[0, 0, -35]), ball([0.7, 2.0, 0], [0.45, 0.6, 0.45], ORANGE),
                          box([0, 0.1, 0], [0.8, 0.2, 0.8], T, trim=True)],
    "Pool": [box([0, 0.15, 0], [2.1, 0.3, 1.7], WHITE), box([0, 0.28, 0], [1.8, 0.06, 1.4], BLUE),
             box([0, 0.32, -0.84], [2.1, 0.06, 0.06], T, trim=True), cyl([0.7, 0.7, 0.7], [0.05, 0.8, 0.05], METAL, frm=3)],
    "FerrisWheel": [cyl([0, 1.4, 0], [2.0, 0.1, 2.0], T, trim=True, euler=[90, 0, 0]),
                    *[box([0, 1.4, 0], [1.9, 0.06, 0.06], METAL, euler=[0, 0, a]) for a in (0, 45, 90, 135)],
                    *[box([x, 0.7, 0.1], [0.1, 1.4, 0.1], DARK, euler=[0, 0, -15 if x < 0 else 15]) for x in (-0.3, 0.3)]],
    "RollerCoaster": [*[box([x, h / 2, 0], [0.12, h, 0.12], DARK) for x, h in ((-0.9, 0.6), (-0.3, 1.5), (0.3, 1.9), (0.9, 0.9))],
                      box([-0.6, 1.0, 0], [0.8, 0.1, 0.4], T, trim=True, euler=[0, 0, 50]), box([0.3, 1.95, 0], [0.7, 0.1, 0.4], T, euler=[0, 0, 0]),
                      box([0.75, 1.45, 0], [0.8, 0.1, 0.4], T, euler=[0, 0, -50]), box([0.3, 2.1, 0], [0.4, 0.25, 0.35], RED, frm=3)],
    "EmergencyBoat": [cap([0, 0.5, 0], [0.8, 1.0, 0.8], ORANGE, euler=[0, 0, 90]), box([0, 0.75, 0], [1.6, 0.1, 0.6], T, trim=True),
                      *[box([x, 1.0, 0], [0.08, 1.0, 0.08], METAL) for x in (-0.7, 0.7)]],
    "Rooms": [box([0, 0.8, 0], [1.9, 1.6, 1.4], WHITE), box([0, 1.7, 0], [2.0, 0.15, 1.5], T, trim=True),
              *[box([x, 1.0, -0.71], [0.35, 0.35, 0.02], GLASS, frm=f) for x, f in ((-0.55, 1), (0, 2), (0.55, 4))]],
    "Band": [box([0, 0.2, 0], [2.0, 0.4, 1.4], WOOD), *[box([x, 0.9, 0.4], [0.4, 1.0, 0.4], DARK) for x in (-0.8, 0.8)],
             box([0, 0.42, 0], [2.0, 0.05, 1.4], T, trim=True)],
    "DiscoFloor": [*[box([x, 0.05, z], [0.62, 0.1, 0.62], [PINK, BLUE, YELLOW, GREEN][(i + j) % 4]) for i, x in enumerate((-0.65, 0, 0.65)) for j, z in enumerate((-0.65, 0, 0.65))]],
    "Bench": [box([0, 0.45, 0], [1.6, 0.1, 0.5], WOOD), box([0, 0.8, 0.22], [1.6, 0.4, 0.08], WOOD),
              *[box([x, 0.22, 0], [0.1, 0.45, 0.45], DARK) for x in (-0.7, 0.7)], box([0, 1.02, 0.22], [1.65, 0.06, 0.1], T, trim=True)],
    "Fountain": [cyl([0, 0.2, 0], [2.0, 0.4, 2.0], WHITE), cyl([0, 0.35, 0], [1.7, 0.1, 1.7], BLUE),
                 cyl([0, 0.8, 0], [0.3, 1.0, 0.3], T, trim=True), ball([0, 1.4, 0], [0.5, 0.4, 0.5], GLASS)],
    "FoodTable": desk(WHITE) + [cyl([x, 0.85, 0], [0.35, 0.06, 0.35], c) for x, c in ((-0.5, ORANGE), (0, RED), (0.5, GREEN))]
                 + [box([0, 0.6, -0.46], [1.8, 0.25, 0.02], T, trim=True)],
    "PartyDeco": [*[cyl([x, 1.0, 0], [0.08, 2.0, 0.08], DARK) for x in (-0.9, 0.9)],
                  *[box([x, 1.8, 0], [0.25, 0.3, 0.02], c, frm=f) for x, c, f in ((-0.5, RED, 1), (-0.15, YELLOW, 2), (0.2, BLUE, 3), (0.55, GREEN, 4))],
                  box([0, 1.95, 0], [1.9, 0.03, 0.03], T, trim=True)],
}

# Per room: the kinds whose name says less than the room does.
ROOM_MODELS = {
    "Intern_Cabin": "Desk",
    "ObjectEvaluation_Default": "Default",
}

# Kinds the room's own content draws already.
SKIP = ["Customers_TheCounter", "Customers_ATM", "Customers_Sofa", "Vault_SlotCabin",
        "ParkingLot_Slot", "MoneyPrint_FolkLift", "MoneyLaundry_Trolley", "MoneyLaundry_Conveyor",
        "MoneyLaundry_WashingMachine"]


def library():
    models = {}
    for name, parts in sorted(MODELS.items()):
        models[name] = parts
    return {
        "grow": 0.03,
        "maxGrow": 1.25,
        "bands": [4, 8, 12],
        "trims": [[0.8, 0.52, 0.3], [0.78, 0.8, 0.84], [0.98, 0.8, 0.2], [0.55, 0.95, 1.0]],
        "skip": SKIP,
        "rooms": ROOM_MODELS,
        "models": models,
    }


def text():
    return json.dumps(library(), indent=1, sort_keys=True) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args()
    new = text()
    if a.check:
        old = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else ""
        if old != new:
            print(f"{OUT} is stale: run tools/upgrade_models.py")
            return 1
        return 0
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(new)
    return 0


if __name__ == "__main__":
    sys.exit(main())
