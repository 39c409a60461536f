#!/usr/bin/env python3
"""Writes the quest list's and the world map's templates (data/prefabs/
ItemTaskQuest.json, CollectQuest.json, EffectCollectQuest.json,
NotiQuestComplete.json, ItemWorldMap.json); with --check only reports the
ones out of date (exit 1)."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_scenes import dump  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, "data", "prefabs")


def rect(anchor, pos, size, anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max or anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size)}


def text(name, anchor, pos, size, value="", font=34, active=True, anchor_max=None):
    o = {"name": name, "components": [rect(anchor, pos, size, anchor_max),
                                      {"type": "Text", "text": value, "fontSize": font}]}
    if not active:
        o["active"] = False
    return o


def image(name, anchor, pos, size, sprite, children=(), active=True, extra=(), anchor_max=None):
    o = {"name": name, "components": [rect(anchor, pos, size, anchor_max),
                                      {"type": "Image", "sprite": sprite}] + list(extra)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def button(name, anchor, pos, size, sprite, label):
    return image(name, anchor, pos, size, sprite, extra=[{"type": "Button"}],
                 children=[text("Title", (0, 0), (0, 0), (0, 0), label, 34, anchor_max=(1, 1))])


def bar(name, anchor, pos, size, label=True):
    children = [{"name": "Fill", "components": [
        rect((0, 0), (0, 0), (0, 0), (1, 1)),
        {"type": "Image", "sprite": "progress_fill", "imageType": "Filled", "fillAmount": 0.0,
         "raycastTarget": False}]}]
    if label:
        children.append(text("Count", (0, 0), (0, 0), (0, 0), "", 28, anchor_max=(1, 1)))
    return image(name, anchor, pos, size, "progress_back", children)


REWARDS = [("Light", "icon_light"), ("Diamond", "icon_diamond"), ("KeyEpic", "icon_chest_epic"),
           ("KeyLegend", "icon_chest_legend"), ("Token", "icon_token")]


def item_task_quest():
    rewards = [image(n, (1, 0.5), (-190, 50), (56, 56), s, active=False,
                     children=[text("Value", (0.5, 0.5), (70, 0), (110, 56), "", 34)])
               for n, s in REWARDS]
    return {
        "name": "ItemTaskQuest",
        "components": [
            rect((0, 1), (0, 0), (0, 300), (1, 1)),
            {"type": "Image", "sprite": "item_normal"},
            {"type": "ItemTaskQuest", "m_txtName": "./Name", "m_txtNumComplete": "./Bar/Count",
             "m_txtStatus": "./Status", "m_ImgProgress": "./Bar/Fill",
             "m_btnGoTask": "./BtnGo", "m_btnClaim": "./BtnClaim",
             "m_arrShowValueClaim": [f"./{n}/Value" for n, _ in REWARDS]}],
        "children": [
            text("Name", (0, 1), (-120, -70), (-280, 110), "", 36, anchor_max=(1, 1)),
            bar("Bar", (0, 0), (300, 70), (520, 50)),
            text("Status", (0, 0), (300, 130), (520, 44), "Complete!", 30, active=False),
        ] + rewards + [
            button("BtnGo", (1, 0), (-130, 70), (200, 90), "btn_go", "Go"),
            button("BtnClaim", (1, 0), (-130, 70), (200, 90), "btn_claim", "Claim"),
        ]}


def collect_quest():
    return {"name": "CollectQuest", "components": [
        rect((0.5, 0.5), (0, 0), (70, 70)),
        {"type": "Image", "sprite": "icon_light", "raycastTarget": False},
        {"type": "CollectQuest", "m_imgIconQuest": "."}]}


def effect_collect_quest():
    return {"name": "EffectCollectQuest", "components": [
        {"type": "ParticleSystem", "duration": 0.5, "loop": False, "playOnAwake": True}]}


def noti_quest_complete():
    return {"name": "NotiQuestComplete", "components": [
        rect((0.5, 0.5), (0, 0), (820, 110)),
        {"type": "Image", "sprite": "message_back", "raycastTarget": False}],
        "children": [text("Text", (0, 0), (0, 0), (-40, 0), "", 36, anchor_max=(1, 1))]}


def item_world_map():
    return {
        "name": "ItemWorldMap",
        "components": [
            rect((0, 1), (0, 0), (0, 250), (1, 1)),
            {"type": "Image", "sprite": "world_open"},
            {"type": "ItemWorldMap", "m_txtName": "./Name", "m_txtDes": "./Description",
             "m_ground": ".", "m_icon": "./Icon", "m_imagFill": "./Bar/Fill",
             "m_txtShowMoney": "./Income/Value", "m_btnOnpenWorld": "./BtnOpen",
             "m_iconHere": "./Here", "m_noti": "./Noti",
             "m_allText": ["./Name", "./Description", "./Income/Value", "./BtnOpen/Title"]}],
        "children": [
            image("Icon", (0, 0.5), (100, 0), (140, 140), "room_icon"),
            text("Name", (0, 1), (100, -45), (-320, 60), "", 40, anchor_max=(1, 1)),
            text("Description", (0, 1), (100, -105), (-320, 60), "", 28, anchor_max=(1, 1)),
            bar("Bar", (0, 0), (440, 50), (400, 36), label=False),
            image("Income", (0, 0), (740, 50), (200, 50), "counter_back",
                  children=[text("Value", (0, 0), (0, 0), (0, 0), "", 28, anchor_max=(1, 1))]),
            button("BtnOpen", (1, 0.5), (-110, 30), (180, 90), "btn_open_world", "Go"),
            image("Here", (1, 0.5), (-110, 30), (90, 90), "icon_here", active=False),
            image("Noti", (1, 1), (-30, -30), (36, 36), "noti_dot", active=False),
        ]}


FILES = {
    "ItemTaskQuest": ("One quest of the quest list (pooled by PopupQuest).", item_task_quest),
    "CollectQuest": ("A reward icon flying from a claimed quest to its HUD counter.", collect_quest),
    "EffectCollectQuest": ("The sparkle where a reward icon lands.", effect_collect_quest),
    "NotiQuestComplete": ("The notice of a completed quest (2 s).", noti_quest_complete),
    "ItemWorldMap": ("One bank's card of the world map (pooled by PopupWorldMap).", item_world_map),
}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    stale = []
    for name, (note, build) in FILES.items():
        path = os.path.join(PREFABS, name + ".json")
        body = f"// {note}\n// Written by tools/quest_prefabs.py.\n" + dump(build()) + "\n"
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == body:
            continue
        if args.check:
            stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(body)
            print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("out of date (run tools/quest_prefabs.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
