#!/usr/bin/env python3
"""Renders chase levels to PNG through the game's headless driver, to look at the board and the figures.

    tools/level-gen/preview.py --puzzle build/app/puzzle --out /tmp/shots LevelNormal/Level12 LevelHard/LevelHard3

For each level it builds a scratch content root beside the real one (every folder linked, plus one scene that
shows the level template at the game's scale of 1.5 and the figures' visuals on their start nodes) and asks the
driver for a screenshot. Needs nothing but the built `puzzle`.
"""

import argparse
import json
import os
import shutil
import subprocess
import tempfile

SCALE = 1.5
SKIN = "01"


def figure(name, data, pos, scale, skin=None, order=10, animation="stand"):
    comp = {"type": "platform.SkeletonAnimation", "skeletonDataAsset": data, "startingAnimation": animation,
            "startingLoop": True, "sortingOrder": order}
    if skin:
        comp["initialSkinName"] = skin
    return {"name": name, "position": [pos[0] * SCALE, pos[1] * SCALE, -1], "scale": [scale, scale],
            "components": [comp]}


def sprite(name, spr, pos, scale, order):
    return {"name": name, "position": [pos[0] * SCALE, pos[1] * SCALE], "scale": [scale, scale],
            "components": [{"type": "platform.SpriteRenderer", "sprite": spr, "sortingOrder": order}]}


def scene_for(assets, level_path):
    with open(os.path.join(assets, level_path + ".prefab.json")) as f:
        tpl = json.load(f)
    groups = {c["name"]: c for c in tpl["children"]}
    nodes = {n["name"]: n for n in groups["Level"]["children"]}
    extras = []
    # The board hides every highlight circle when it is built.
    for n in nodes.values():
        n["children"][0]["active"] = False
    for n in nodes.values():
        kinds = [c["type"] for c in n.get("components", [])]
        if "platform.MeshRenderer" in kinds and "platform.CircleCollider2D" in kinds:
            extras.append(sprite("Grass" + n["name"], "Sprites/Chase/Grass", n["position"], SCALE, 12))
        elif "platform.MeshRenderer" in kinds:
            extras.append(figure("Bin" + n["name"], "Figures/ChaseBin", n["position"], 0.45 * SCALE, None, 9,
                                 "static"))
    # Police and girl visuals are scaled 0.3 by the board, the thief's rig 0.28 inside its pooled visual.
    for p in groups["Police"]["children"]:
        extras.append(figure("Police" + p["name"], "Figures/ChasePolice", p["position"], 0.3 * SCALE, SKIN))
    for t in groups["Thief"]["children"]:
        extras.append(figure("Thief" + t["name"], "Figures/ChaseThief", t["position"], 0.28 * SCALE, None, 11))
    for g in groups.get("Girl", {"children": []})["children"]:
        extras.append(figure("Girl" + g["name"], "Figures/ChaseGirl", g["position"], 0.27 * SCALE, SKIN))
    return {
        "name": "Preview",
        "objects": [
            {"name": "Main Camera", "components": [{"type": "platform.Camera",
                                                    "backgroundColor": [0.42, 0.68, 0.86, 1]}]},
            {"name": "Board", "scale": [SCALE, SCALE, SCALE], "children": tpl["children"]},
            {"name": "Figures", "children": extras},
        ],
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--puzzle", required=True)
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    ap.add_argument("--out", required=True)
    ap.add_argument("levels", nargs="+")
    args = ap.parse_args()
    assets = os.path.abspath(args.assets)
    os.makedirs(args.out, exist_ok=True)
    for level in args.levels:
        work = tempfile.mkdtemp(prefix="level-preview-")
        root = os.path.join(work, "assets")
        os.makedirs(os.path.join(root, "Scenes"))
        for entry in os.listdir(assets):
            if entry != "Scenes":
                os.symlink(os.path.join(assets, entry), os.path.join(root, entry))
        with open(os.path.join(root, "Scenes", "Preview.scene.json"), "w") as f:
            json.dump(scene_for(assets, level), f)
        with open(os.path.join(root, "Scenes", "build.json"), "w") as f:
            json.dump({"scenes": ["Scenes/Preview"]}, f)
        png = os.path.abspath(os.path.join(args.out, level.replace("/", "_") + ".png"))
        script = os.path.join(work, "script.jsonl")
        with open(script, "w") as f:
            f.write(json.dumps({"frames": 20}) + "\n" + json.dumps({"screenshot": png}) + "\n")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        out = subprocess.run([args.puzzle, "--headless", "--script", script, "--assets", root,
                              "--data-dir", os.path.join(work, "data")], capture_output=True, text=True, env=env)
        errors = [l for l in out.stdout.splitlines() if '"error"' in l]
        print(png, "errors:" if errors else "", *errors[:5], sep="\n  " if errors else " ")
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
