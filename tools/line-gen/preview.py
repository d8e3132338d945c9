#!/usr/bin/env python3
"""Renders the line game's art to PNG pages through the game's headless driver, to look at it.

    tools/line-gen/preview.py --puzzle build/app/puzzle --out /tmp/line-art [--sheet docs/line-art.png]

Pages: sprites (every board sprite on the board), figures (both figures in every skin, standing and in two
poses of the walk), destinations (houses, caves, the big top and the placeholders), fight (the fight cloud of
every skin, two moments) and level (a made-up level with lines drawn, to judge how the pieces read together).
Each page is a scene in a scratch content root beside the real one. With --sheet the pages are joined into
one small contact sheet (needs ImageMagick's montage).
"""

import argparse
import json
import os
import shutil
import subprocess
import tempfile

BOARD_Y = 0


def label(text, x, y, size=22, color=(0.2, 0.22, 0.28, 1)):
    return {"name": "Label " + text, "position": [x, y], "components": [
        {"type": "platform.TextMesh", "text": text, "fontSize": size, "characterSize": 1,
         "color": list(color), "sortingOrder": 300}]}


def spr(name, path, x, y, scale=1.0, order=0, sx=None, sy=None):
    o = {"name": name, "position": [x, y], "components": [
        {"type": "platform.SpriteRenderer", "sprite": path, "sortingOrder": order}]}
    if sx or scale != 1.0:
        o["scale"] = [sx or scale, sy or scale]
    return o


def fig(name, data, skin, x, y, scale=0.5, animation="stand", order=10):
    return {"name": name, "position": [x, y], "scale": [scale, scale], "components": [
        {"type": "platform.SkeletonAnimation", "skeletonDataAsset": data, "initialSkinName": skin,
         "startingAnimation": animation, "startingLoop": True, "sortingOrder": order}]}


def board():
    return spr("Board", "Sprites/Line/Board", 0, 0, order=-100)


def page_sprites():
    items = ["Wall", "Door", "Trap0", "Trap1", "Trap2", "Trap3", "Switch", "SwitchPressed", "Peg", "Anchor",
             "Bee", "HintPointer", "Car", "Monster"]
    objs = [board()]
    x0, y = -2.5, 5.3
    for i, name in enumerate(items[:12]):
        col, row = i % 3, i // 3
        x, yy = x0 + col * 2.5, y - row * 2.2
        objs.append(spr(name, "Sprites/Line/" + name, x, yy))
        objs.append(label(name, x, yy - 0.85))
    objs.append(spr("Car", "Sprites/Line/Car", -1.8, -3.6))
    objs.append(label("Car", -1.8, -4.4))
    objs.append(spr("Monster", "Sprites/Line/Monster", 1.6, -3.6))
    objs.append(label("Monster", 1.6, -4.8))
    objs.append(spr("WallLong", "Sprites/Line/Wall", 0, -5.6, sx=5, sy=0.3))
    objs.append(label("Wall 5 x 0.3", 0, -6.1))
    return objs


def page_figures(frames):
    objs = [board()]
    for i in range(8):
        x = -3.15 + i * 0.9
        skin = "0%d" % (i + 1)
        objs.append(label(skin, x, 5.9))
        objs.append(fig("M" + skin, "Figures/LineMale", skin, x, 3.6))
        objs.append(fig("MR" + skin, "Figures/LineMale", skin, x, 0.9, animation="run"))
        objs.append(fig("F" + skin, "Figures/LineFemale", skin, x, -2.1))
        objs.append(fig("FR" + skin, "Figures/LineFemale", skin, x, -4.8, animation="run"))
    objs += [label("stand", -2.9, 3.35, 18), label("run", -2.9, 0.65, 18),
             label("stand", -2.9, -2.35, 18), label("run", -2.9, -5.05, 18)]
    return objs


def page_destinations():
    # houses and caves at 0.8 of their size, to fit four a row
    objs = [board()]
    for i in range(8):
        col, row = i % 4, i // 4
        x = -2.7 + col * 1.8
        objs.append(spr("H%d" % i, "Sprites/Line/House0%d" % (i + 1), x, 5.0 - row * 2.3, 0.8))
        objs.append(spr("C%d" % i, "Sprites/Line/Cave0%d" % (i + 1), x, 0.4 - row * 2.3, 0.8))
        objs.append(label("House0%d" % (i + 1), x, 3.95 - row * 2.3, 18))
        objs.append(label("Cave0%d" % (i + 1), x, -0.65 - row * 2.3, 18))
    objs.append(spr("Circus", "Sprites/Line/Circus", -2.2, -4.9))
    objs.append(label("Circus", -2.2, -6.2, 18))
    for k, name in enumerate(["DestMale", "DestFemale", "DestBoth"]):
        x = -0.3 + k * 1.45
        objs.append(spr(name, "Sprites/Line/" + name, x, -4.9))
        objs.append(label(name, x, -5.95, 18))
    return objs


def page_fight():
    objs = [board()]
    for i in range(8):
        col, row = i % 2, i // 2
        x, y = -1.8 + col * 3.6, 4.3 - row * 3.2
        objs.append(fig("Fight%d" % i, "Figures/LineFight", "0%d" % (i + 1), x, y - 0.9, 0.7, "fight"))
        objs.append(label("fight 0%d" % (i + 1), x, y - 1.3, 18))
    return objs


def lr(name, points, start, end):
    return {"name": name, "components": [
        {"type": "platform.LineRenderer", "positions": [[p[0], p[1], 0] for p in points], "useWorldSpace": True,
         "startColor": start, "endColor": end, "startWidth": 0.12, "endWidth": 0.12, "sortingOrder": 200}]}


def page_level(skin):
    s = "0%d" % skin
    # the line manager's colours: each line fades to a lighter tint at its end
    blue0, blue1 = [0.25, 0.55, 1.0, 1], [0.6, 0.8, 1.0, 1]
    pink0, pink1 = [1.0, 0.45, 0.7, 1], [1.0, 0.7, 0.85, 1]
    objs = [board(),
            spr("Wall1", "Sprites/Line/Wall", 0, 1.0, sx=4.0, sy=0.3, order=1),
            spr("Wall2", "Sprites/Line/Wall", -1.85, 2.6, sx=0.3, sy=3.0, order=1),
            spr("Door", "Sprites/Line/Door", 2.6, 1.0, sx=1.6, sy=0.3, order=2),
            spr("Switch", "Sprites/Line/Switch", -2.5, -1.5, order=2),
            spr("House", "Sprites/Line/House%s" % s, -2.3, 4.6, order=5),
            spr("Cave", "Sprites/Line/Cave%s" % s, 2.3, 4.6, order=5),
            spr("Trap", "Sprites/Line/Trap0", 0.3, -1.0, order=3),
            spr("Trap2", "Sprites/Line/Trap3", 1.3, -1.0, order=3),
            spr("Bee", "Sprites/Line/Bee", -0.8, 3.2, order=4),
            spr("Car", "Sprites/Line/Car", 1.8, -3.0, order=4),
            spr("Monster", "Sprites/Line/Monster", -2.0, -4.6, order=30),
            spr("Peg", "Sprites/Line/Peg", 0.6, 3.0, order=3),
            spr("Anchor", "Sprites/Line/Anchor", 2.9, -5.6, order=3),
            fig("Male", "Figures/LineMale", s, -1.0, -5.5),
            fig("Female", "Figures/LineFemale", s, 1.0, -5.5),
            lr("MaleLine", [[-1.0, -4.5], [-1.2, -3.0], [-2.6, -0.5], [-3.1, 1.6], [-2.1, 4.2]], blue0, blue1),
            lr("FemaleLine", [[1.0, -4.5], [0.6, -2.0], [2.6, -0.2], [2.6, 2.0], [2.5, 4.2]], pink0, pink1),
            spr("Pointer", "Sprites/Line/HintPointer", 0.6, -2.0, order=250)]
    return objs


def scene(objects):
    return {"name": "Preview", "objects": [
        {"name": "Main Camera", "components": [{"type": "platform.Camera", "backgroundColor": [0.3, 0.3, 0.35, 1]}]},
        {"name": "Page", "children": objects}]}


def shoot(puzzle, assets, name, objects, out, frames):
    work = tempfile.mkdtemp(prefix="line-preview-")
    root = os.path.join(work, "assets")
    os.makedirs(os.path.join(root, "Scenes"))
    for entry in os.listdir(assets):
        if entry != "Scenes":
            os.symlink(os.path.join(assets, entry), os.path.join(root, entry))
    with open(os.path.join(root, "Scenes", "Preview.scene.json"), "w") as f:
        json.dump(scene(objects), f)
    with open(os.path.join(root, "Scenes", "build.json"), "w") as f:
        json.dump({"scenes": ["Scenes/Preview"]}, f)
    pngs = []
    script = os.path.join(work, "script.jsonl")
    with open(script, "w") as f:
        done = 0
        for k, n in enumerate(frames):
            png = os.path.abspath(os.path.join(out, "%s%s.png" % (name, "" if len(frames) == 1 else "-%d" % k)))
            f.write(json.dumps({"frames": n - done}) + "\n" + json.dumps({"screenshot": png}) + "\n")
            done = n
            pngs.append(png)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    res = subprocess.run([puzzle, "--headless", "--script", script, "--assets", root,
                          "--data-dir", os.path.join(work, "data")], capture_output=True, text=True, env=env)
    errors = [l for l in res.stdout.splitlines() if '"error"' in l]
    print(name, *pngs, *(["errors:"] + errors[:8] if errors else []), sep="\n  ")
    shutil.rmtree(work, ignore_errors=True)
    return pngs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--puzzle", required=True)
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    ap.add_argument("--out", required=True)
    ap.add_argument("--sheet")
    args = ap.parse_args()
    assets = os.path.abspath(args.assets)
    os.makedirs(args.out, exist_ok=True)
    pages = []
    pages += shoot(args.puzzle, assets, "sprites", page_sprites(), args.out, [10])
    # 0.5 s walk cycle at 60 frames a second: frames 30 and 45 show the two extremes of the stride
    pages += shoot(args.puzzle, assets, "figures", page_figures(0), args.out, [30, 45])
    pages += shoot(args.puzzle, assets, "destinations", page_destinations(), args.out, [10])
    pages += shoot(args.puzzle, assets, "fight", page_fight(), args.out, [30, 40])
    pages += shoot(args.puzzle, assets, "level", page_level(1), args.out, [20])
    pages += shoot(args.puzzle, assets, "level5", page_level(5), args.out, [20])
    if args.sheet:
        tmp = args.sheet + ".tmp.png"
        subprocess.run(["montage", *pages, "-tile", "x2", "-geometry", "270x500+6+6", "-background", "#30303a",
                        tmp], check=True)
        subprocess.run(["convert-im6.q16", tmp, "-colors", "256", "PNG8:" + args.sheet], check=True)
        os.remove(tmp)
        print("sheet", args.sheet, os.path.getsize(args.sheet), "bytes")


if __name__ == "__main__":
    main()
