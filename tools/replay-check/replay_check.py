#!/usr/bin/env python3
"""End-to-end check of session recordings, in a real X window driven by xdotool (run it under Xvfb: run.sh).

0. A first start of the window, closed normally: its automatic recording is removed.
1. A chase session in the window (on the same data folder), recorded with --record: a win (level 1), a prop bought with a rewarded advert
   (level 2's undo prop, ReplayBtn), wins on levels 2 and 3, a loss on level 4, and page changes (chooser, main menu,
   in-game page, win and lose pop-ups). The recording is replayed headless; the check wants no divergence, the
   same level_ended events as the window showed (the recording's expectations), the same stored settings in both
   data folders, and the replay's last frame equal to the window's last frame (the app's own render of it, pixel
   for pixel); it also reports how far the X server's capture of the window lies from the replay's frame.
2. A session killed with SIGKILL in the middle of level 1: its recording replays to the frame of the kill.

Usage: replay_check.py --puzzle BUILD/app/puzzle [--out DIR] [--keep]
Exits 0 when every check passes; prints each check and the figures it measured.
"""
import argparse
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FPS = 60

# The session, in the driver's own terms; taps name objects, whose screen points a headless probe run finds.
SESSION = [
    ("wait", 1), ("tap_px", [360, 560]), ("wait", 1),
    ("tap", "UI/Pages/Vok_MainMenu/PlayBtn"), ("wait", 1),
    ("key", "k"), ("wait", 0.2),  # a key nothing in the game handles: recorded and replayed all the same
    # level 1: a win
    ("tap", "Level1/Police/1"), ("frames", 2), ("tap", "Level1/Level/2"), ("wait", 1.2),
    ("tap", "Level1/Police/1"), ("frames", 2), ("tap", "Level1/Level/4"), ("wait", 2.2),
    ("tap", "UI/Popups/Vok_WinMenu/Card/NextBtn"), ("wait", 3.5),
    # level 2: the undo prop, paid with a rewarded advert closed by hand, then a win
    ("tap", "UI/Pages/Vok_IngameMenu/Props/ReplayBtn"), ("wait", 7),
    ("tap", "AdCard/Card/Close"), ("wait", 1.5),
    ("tap", "Level2/Police/1"), ("frames", 2), ("tap", "Level2/Level/2"), ("wait", 1.2),
    ("tap", "Level2/Police/1"), ("frames", 2), ("tap", "Level2/Level/3"), ("wait", 1.2),
    ("tap", "Level2/Police/1"), ("frames", 2), ("tap", "Level2/Level/4"), ("wait", 2.2),
    ("tap", "UI/Popups/Vok_WinMenu/Card/NextBtn"), ("wait", 3.5),
    # level 3: a win
    ("tap", "Level3/Police/8"), ("frames", 2), ("tap", "Level3/Level/6"), ("wait", 1.2),
    ("tap", "Level3/Police/8"), ("frames", 2), ("tap", "Level3/Level/4"), ("wait", 1.2),
    ("tap", "Level3/Police/8"), ("frames", 2), ("tap", "Level3/Level/7"), ("wait", 2.2),
    ("tap", "UI/Popups/Vok_WinMenu/Card/NextBtn"), ("wait", 9),
    ("tap", "AdCard/Card/Close"), ("wait", 1),
    # level 4: a loss, then the lose pop-up's replay
    ("tap", "Level4/Police/7"), ("frames", 2), ("tap", "Level4/Level/9"), ("wait", 1.2),
    ("tap", "Level4/Police/7"), ("frames", 2), ("tap", "Level4/Level/7"), ("wait", 1.2),
    ("tap", "Level4/Police/7"), ("frames", 2), ("tap", "Level4/Level/3"), ("wait", 2.2),
    ("tap", "UI/Popups/Vok_LoseMenu/Card/Replay"), ("wait", 1.6),
]
EXPECTED_ENDS = [(1, "won"), (2, "won"), (3, "won"), (4, "lost")]

# How far the X server's capture of the window may lie from the replay's frame scaled to the window (mean
# absolute error, 0..1): scaling and the renderer's filtering give about 0.008 here, while two different boards
# (level 1 against level 4) lie about 0.03 apart.
MAX_CAPTURE_ERROR = 0.02

# Killed in the middle of level 1, after the first move.
KILLED = SESSION[:11]

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def env():
    e = dict(os.environ)
    e.setdefault("SDL_AUDIODRIVER", "dummy")
    return e


def headless(puzzle, script, data, assets):
    e = env()
    e["SDL_VIDEODRIVER"] = "dummy"
    content = ["--assets", assets] if assets else []  # a recording names the content root it ran on
    out = subprocess.run([puzzle, "--headless", "--script", script, "--data-dir", data] + content,
                         capture_output=True, text=True, env=e, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def probe_points(puzzle, plan, work, assets):
    """Screen points (design px) of every tapped object, from a headless run of the same plan."""
    lines = []
    for kind, arg in plan:
        if kind == "tap":
            lines += [{"dump": arg}, {"tap_object": arg}]
        elif kind == "tap_px":
            lines.append({"tap": arg})
        elif kind == "key":
            lines.append({"key_down": arg.upper()})
            lines.append({"key_up": arg.upper()})
        else:
            lines.append({kind: arg})
    script = os.path.join(work, "probe.jsonl")
    with open(script, "w") as f:
        f.write("".join(json.dumps(line) + "\n" for line in lines))
    data = os.path.join(work, "probe-data")
    events = headless(puzzle, script, data, assets)
    errors = [e for e in events if e["event"] == "error"]
    if errors:
        sys.exit("the probe run failed: %s" % errors[0])
    points = [e["worldPosition"] for e in events if e["event"] == "dump"]
    # 100 design px to the world unit, the camera on the centre of the 720 x 1334 frame.
    return [[360 + p[0] * 100, 667 - p[1] * 100] for p in points]


def recorded_frames(path):
    total = 0
    with open(path) as f:
        for line in f:
            if line.startswith('{"frames":'):
                total += json.loads(line)["frames"]
    return total + 1  # the replay's boot frame


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


class Window:
    def __init__(self, puzzle, recording, data, assets):
        self.recording = recording
        record = ["--record", recording] if recording else []
        self.proc = subprocess.Popen([puzzle, "--data-dir", data, "--assets", assets] + record, env=env(),
                                     stderr=subprocess.PIPE, text=True)
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Pocket Puzzles"],
                             capture_output=True, text=True, timeout=30).stdout.split()
        self.wid = out[0]
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.wid], capture_output=True,
                             text=True).stdout
        g = dict(line.split("=") for line in geo.split())
        self.x, self.y, self.w, self.h = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        self.scale = min(self.w / 720, self.h / 1334)
        self.ox, self.oy = (self.w - 720 * self.scale) / 2, (self.h - 1334 * self.scale) / 2
        while recording and (not os.path.exists(recording) or recorded_frames(recording) < 2):
            time.sleep(0.05)

    def frames(self):
        return recorded_frames(self.recording)

    def wait_frames(self, n):
        """Until the game has run n more frames (the window's pace is the game's: a slow frame slows both)."""
        target = self.frames() + n
        while self.frames() < target:
            if self.proc.poll() is not None:
                sys.exit("the window closed early: " + self.proc.stderr.read())
            time.sleep(0.01)

    def tap(self, point):
        wx = round(self.ox + point[0] * self.scale)
        wy = round(self.oy + point[1] * self.scale)
        xdo("mousemove", "--window", self.wid, wx, wy)
        self.wait_frames(1)
        xdo("mousedown", 1)
        self.wait_frames(1)
        xdo("mouseup", 1)
        self.wait_frames(1)

    def play(self, plan, points):
        taps = iter(points)
        for kind, arg in plan:
            if kind == "tap":
                self.tap(next(taps))
            elif kind == "tap_px":
                self.tap(arg)
            elif kind == "frames":
                self.wait_frames(arg)
            elif kind == "key":
                xdo("key", "--window", self.wid, arg)
            else:
                self.wait_frames(round(arg * FPS))

    def capture(self, path):
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (self.w, self.h, self.x, self.y),
                        "+repage", path], check=True)


def prefs(data):
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite3"))
    rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    db.close()
    return rows


def differing_pixels(a, b):
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return float(r.stderr.split()[0])


def mean_abs_error(window_png, replay_png, size, work):
    """The X capture against the replay's frame scaled to the window's size: mean absolute error, 0..1."""
    scaled = os.path.join(work, "replay-scaled.png")
    subprocess.run(["convert-im6.q16", replay_png, "-resize", "%dx%d!" % size, scaled], check=True)
    r = subprocess.run(["compare", "-metric", "MAE", window_png, scaled, "null:"], capture_output=True, text=True)
    return float(r.stderr.split("(")[1].rstrip(")"))


def replay(puzzle, recording, extra, work, name):
    script = os.path.join(work, name + ".jsonl")
    shutil.copy(recording, script)
    with open(script, "a") as f:
        f.write("".join(json.dumps(line) + "\n" for line in extra))
    data = os.path.join(work, name + "-data")
    return headless(puzzle, script, data, None), data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--puzzle", required=True)
    parser.add_argument("--out", help="keep the files here")
    args = parser.parse_args()
    puzzle = os.path.abspath(args.puzzle)
    work = os.path.abspath(args.out) if args.out else tempfile.mkdtemp(prefix="replay-check-")
    os.makedirs(work, exist_ok=True)

    # The content with the pop-up adverts switched off, so that only the prop's rewarded advert shows.
    assets = os.path.join(work, "assets")
    shutil.rmtree(assets, ignore_errors=True)
    shutil.copytree(os.path.join(ROOT, "assets"), assets)
    sdk_path = os.path.join(assets, "Settings", "sdk.json")
    with open(sdk_path) as f:
        sdk = json.load(f)
    for fmt, fill in (("interstitial", 0), ("app_open", 0), ("rewarded", 1)):
        sdk["ads"]["formats"][fmt]["fill_rate"] = fill
    with open(sdk_path, "w") as f:
        json.dump(sdk, f, indent=2)

    # 0. a first start, unrecorded by hand: the player's install (its identity, its first login) is in the store
    #    before the session a bug report would be about, and the automatic recording goes when it closes.
    points = probe_points(puzzle, SESSION, work, assets)
    win_data = os.path.join(work, "window-data")
    shutil.rmtree(win_data, ignore_errors=True)
    window = Window(puzzle, None, win_data, assets)
    time.sleep(1.5)
    window.proc.send_signal(signal.SIGTERM)
    window.proc.wait(timeout=30)
    left = os.listdir(os.path.join(win_data, "recordings"))
    check(window.proc.returncode == 0 and not left,
          "a first start closed normally and removed its automatic recording %s" % left)

    # 1. the whole session
    recording = os.path.join(work, "session.jsonl")
    window = Window(puzzle, recording, win_data, assets)
    window.play(SESSION, points)
    window.capture(os.path.join(work, "x-capture.png"))
    window.proc.send_signal(signal.SIGTERM)  # SDL turns it into a close request
    window.proc.wait(timeout=30)
    check(window.proc.returncode == 0, "the window closed normally (exit %d)" % window.proc.returncode)

    with open(recording) as f:
        lines = [json.loads(line) for line in f]
    check("Dovrin_PlayMan_" in lines[0]["session"]["prefs"],
          "the recording starts with the stored settings (%d keys)" % len(lines[0]["session"]["prefs"]))
    presses = [line for line in lines if "press" in line]
    wanted = [arg for kind, arg in SESSION if kind == "tap"]
    missed = [(p.get("on"), w) for p, w in zip(presses[1:], wanted) if not (p.get("on") or "").startswith(w)]
    check(len(presses) == len(wanted) + 1 and not missed,
          "xdotool's %d presses landed on the planned objects %s" % (len(presses), missed[:3] or ""))
    keys = [line for line in lines if "key_down" in line or "key_up" in line]
    check(keys == [{"key_down": "K"}, {"key_up": "K"}], "the key went into the recording: %s" % keys)
    window_ends = [(e["expect_event"]["level"], e["expect_event"]["result"]) for e in lines
                   if "expect_event" in e and e["expect_event"]["event"] == "level_ended"]
    check(window_ends == EXPECTED_ENDS, "the window showed level_ended %s" % window_ends)

    replay_png = os.path.join(work, "replay-last.png")
    events, replay_data = replay(puzzle, recording, [{"screenshot": replay_png}], work, "replay")
    bad = [e for e in events if e["event"] in ("divergence", "error")]
    check(not bad, "the replay ran every line without a divergence or an error %s" % bad[:2])
    replay_ends = [(e["level"], e["result"]) for e in events if e["event"] == "level_ended"]
    check(replay_ends == window_ends, "the replay's level_ended events %s are the window's" % replay_ends)
    window_prefs, replay_prefs = prefs(win_data), prefs(replay_data)
    differ = sorted(k for k in set(window_prefs) | set(replay_prefs) if window_prefs.get(k) != replay_prefs.get(k))
    check(not differ and len(window_prefs) > 0,
          "the stored settings are the same (%d keys; Vok_GameInfo %s) %s" %
          (len(window_prefs), window_prefs.get("Vok_GameInfo"), differ))
    for log in ("analytics.jsonl", "attribution.jsonl"):
        with open(os.path.join(replay_data, log)) as f:
            replayed = f.read().splitlines()
        with open(os.path.join(win_data, log)) as f:
            sent = f.read().splitlines()[-len(replayed):] if replayed else []  # after the first start's lines
        check(replayed and sent == replayed,
              "the replay's %s is the window session's, time stamps included (%d lines)" % (log, len(replayed)))
    last = recording + ".last.png"
    n = differing_pixels(last, replay_png)
    check(n == 0, "the replay's last frame equals the window's last frame (%d pixels differ)" % n)
    mae = mean_abs_error(os.path.join(work, "x-capture.png"), replay_png, (window.w, window.h), work)
    check(mae < MAX_CAPTURE_ERROR, "the X server's capture of the window lies %.4f from the replay's frame scaled "
          "to %dx%d (mean absolute error; at most %.2f)" % (mae, window.w, window.h, MAX_CAPTURE_ERROR))

    # 1b. the same recording with the press on the main menu's play button taken out: the replay says where it
    #     went another way.
    with open(recording) as f:
        raw = f.read().splitlines()
    cut = next(i for i, line in enumerate(raw) if '"on": "UI/Pages/Vok_MainMenu/PlayBtn' in line)
    edited = os.path.join(work, "edited.jsonl")
    with open(edited, "w") as f:
        f.write("\n".join(raw[:cut] + raw[cut + 1:]) + "\n")
    events, _ = replay(puzzle, edited, [], work, "edited-replay")
    first = next((e for e in events if e["event"] == "divergence"), None)
    check(first is not None and first["line"] > cut,
          "without the press on the play button the replay reports %s" % first)

    # 2. a session killed in the middle of a level
    killed = os.path.join(work, "killed.jsonl")
    killed_data = os.path.join(work, "killed-data")
    shutil.rmtree(killed_data, ignore_errors=True)
    window = Window(puzzle, killed, killed_data, assets)
    window.play(KILLED, points)
    window.capture(os.path.join(work, "x-killed.png"))
    window.proc.send_signal(signal.SIGKILL)
    window.proc.wait(timeout=30)
    kill_frame = recorded_frames(killed)
    with open(killed) as f:
        last_line = f.read().splitlines()[-1]
    killed_png = os.path.join(work, "killed-replay-last.png")
    events, _ = replay(puzzle, killed, [{"dump": "Level1/Police/1"}, {"screenshot": killed_png}], work,
                       "killed-replay")
    bad = [e for e in events if e["event"] in ("divergence", "error")]
    check(not bad, "the killed session's recording replays without a divergence or an error %s" % bad[:2])
    dump = [e for e in events if e["event"] == "dump"][-1]
    check(dump["frame"] == kill_frame, "it replays to the frame of the kill (%d; the file ends %s)" %
          (dump["frame"], last_line))
    moved = [e for e in events if e["event"] == "figure_moved" and e["figure"] == "police"]
    check([(m["from"], m["to"]) for m in moved] == [(1, 2)] and
          not [e for e in events if e["event"] == "level_ended"],
          "the replay stops in the middle of level 1, after the police's first move")
    mae = mean_abs_error(os.path.join(work, "x-killed.png"), killed_png, (window.w, window.h), work)
    check(mae < MAX_CAPTURE_ERROR, "the X capture just before the kill lies %.4f from the replay's last frame "
          "(mean absolute error; at most %.2f)" % (mae, MAX_CAPTURE_ERROR))

    print("files in " + work)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
