#!/usr/bin/env python3
"""Writes the line game's scenario scripts (line_play.jsonl, line_hazard.jsonl) from the shipped levels.

    tests/scenarios/make_line_scenarios.py

A level is won by dragging its own hint paths; a plan that should lose drags straight lines from figures to the
named destinations. Run it again when the levels it plays change; the .expect files beside the scripts say what
a person watching would see happen.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "..", "assets", "level")


def level(n):
    with open(os.path.join(LEVELS, f"Level{n}.prefab.json")) as f:
        return {c["name"]: c for c in json.load(f)["children"]}


def px(p):
    """World units to the driver's design pixels (720 x 1334, origin top left)."""
    return [round((p[0] + 3.6) * 100), round((6.67 - p[1]) * 100)]


def hint(n):
    return [{"drag": [px(c["position"]) for c in path["children"][1:]], "seconds": 0.8}
            for path in level(n)["Hint"]["children"]]


def straight(n, pairs):
    """Each figure pressed half a unit above its feet and dragged straight to just below the destination's centre."""
    kids = level(n)
    out = []
    for fig, dest in pairs:
        f, t = kids[fig]["position"], kids[dest]["position"]
        a, b = [f[0], f[1] + 0.5], [t[0], t[1] - 0.3]
        out.append({"drag": [px(a), px([(a[0] + b[0]) / 2, (a[1] + b[1]) / 2]), px(b)], "seconds": 0.8})
    return out


HEAD = [{"clock": "2026-12-23 12:00:00"},
        {"ads": {"formats": {"app_open": {"fill_rate": 0}, "interstitial": {"fill_rate": 0},
                             "rewarded": {"fill_rate": 1}}}},
        {"wait": 1}, {"tap_object": "UI/LinesCard"}, {"wait": 1},
        {"tap_object": "UI/Pages/Zel_MainMenu/PlayBtn"}, {"wait": 0.5}]


# Finished levels (won or lost) so far: every third one's Next shows a rewarded advert card.
ends = 0


def ended():
    global ends
    ends += 1


# Next flies the 10 coins of the win for 1.5 s before the next level loads; after every third finished level the
# advert card that Next brings up is watched to its reward and closed.
def win_then_next(n):
    ended()
    advert = [{"wait": 5.5}, {"tap_object": "AdCard/Card/Close"}, {"wait": 1}] if ends % 3 == 0 else []
    return hint(n) + [{"wait": 3.5}, {"tap_object": "UI/Popups/Zel_WinMenu/Card/NextBtn"}, {"wait": 2.6}] + advert


def write(name, cmds):
    with open(os.path.join(HERE, f"{name}.jsonl"), "w") as f:
        for c in cmds:
            f.write(json.dumps(c) + "\n")


# Level 1 won; level 2 lost at a door that turns her away, replayed and won; level 3 won; level 4's straight
# lines meet halfway.
write("line_play", HEAD + win_then_next(1)
      + straight(2, [("Female", "ToiletMale")]) + (ended() or [])
      + [{"wait": 3}, {"tap_object": "UI/Popups/Zel_LoseMenu/Card/Replay"}, {"wait": 0.5}]
      + win_then_next(2) + win_then_next(3)
      + straight(4, [("Male", "ToiletMale"), ("Female", "ToiletFemale")]) + [{"wait": 3}])

# Levels 1 to 11 by their hints, then level 12 straight over its trap.
ends = 0
cmds = list(HEAD)
for n in range(1, 12):
    cmds += win_then_next(n)
write("line_hazard", cmds + straight(12, [("Male", "ToiletMale")]) + [{"wait": 2}])

# A player's evening: two levels won and their coins collected; level 3 lost five times, then skipped through an
# advert; level 4's hint bought with an advert (too few coins for the 1000-coin price) and followed; back to the
# main page, the rope toy and back; home, into the chase game (whose record was there before), and both games'
# records kept across a restart.
ends = 0
lose3 = straight(3, [("Male", "ToiletFemale"), ("Female", "ToiletMale")])
CHASE = {"LevelNormalIndex": 5, "LevelHardIndex": 2, "Coin": 300, "SkinIndex": 1, "SkinTargetCount": [0, 100] + [0] * 18}
cmds = HEAD[:2] + [{"set_prefs": {"key": "Vok_GameInfo", "value": json.dumps(CHASE, separators=(",", ":"))}}] + HEAD[2:]
cmds += win_then_next(1) + win_then_next(2) + [{"prefs": "Zel_GameInfo"}]
for attempt in range(5):
    ended()
    cmds += lose3 + [{"wait": 3}]
    if attempt < 4:
        cmds += [{"tap_object": "UI/Popups/Zel_LoseMenu/Card/Replay"}, {"wait": 0.5}]
cmds += [{"prefs": "game_end_fail_003"}, {"tap_object": "UI/Popups/Zel_LoseMenu/Card/SkipBtn"},
         {"wait": 5.5}, {"tap_object": "AdCard/Card/Close"}, {"wait": 1}, {"prefs": "Zel_GameInfo"},
         {"wait": 2},  # the next rewarded advert loads
         {"tap_object": "UI/Pages/Zel_IngameMenu/Props/HintBtn"},
         {"wait": 5.5}, {"tap_object": "AdCard/Card/Close"}, {"wait": 1}, {"dump": "Level4/Hint"}]
cmds += win_then_next(4) + [{"prefs": "Zel_GameInfo"},
                            {"tap_object": "UI/Pages/Zel_IngameMenu/TopBar/BackBtn"}, {"wait": 1},
                            {"tap_object": "UI/Pages/Zel_MainMenu/RopeModeBtn"}, {"wait": 1},
                            {"tap_object": "UI/BackBtn"}, {"wait": 1},
                            {"tap_object": "UI/Pages/Zel_MainMenu/HomeBtn"}, {"wait": 1},
                            {"tap_object": "UI/ChaseCard"}, {"wait": 1},
                            {"restart": True}, {"wait": 1},
                            {"prefs": "Zel_GameInfo"}, {"prefs": "Vok_GameInfo"}]
write("line_journey", cmds)

# The shop and the hint paid with coins, from a record with 2000 coins at level 3: skin 3 bought for 500 and worn
# by the next level's figures and doors, a hint for 1000 coins shown and followed, and the record across a restart.
RECORD = {"LevelIndex": 3, "Coin": 2000, "SkinIndex": 0, "SkinTargetCount": [0] * 20}
cmds = HEAD[:2] + [{"set_prefs": {"key": "Zel_GameInfo", "value": json.dumps(RECORD, separators=(",", ":"))}}] + [
    {"wait": 1}, {"tap_object": "UI/LinesCard"}, {"wait": 1},
    {"tap_object": "UI/Pages/Zel_MainMenu/SkinBtn"}, {"wait": 1},
    {"tap_object": "UI/Popups/Zel_SkinMenu/Content/SkinTarget3/Buy"}, {"wait": 0.5},
    {"tap_object": "UI/Popups/Zel_SkinMenu/Content/SkinTarget3/Use"}, {"wait": 0.5},
    {"prefs": "Zel_GameInfo"},
    {"tap_object": "UI/Popups/Zel_SkinMenu/CloseBtn"}, {"wait": 1},
    {"tap_object": "UI/Pages/Zel_MainMenu/PlayBtn"}, {"wait": 0.5},
    {"dump": "Level3/ToiletMale/Zel_House/Art"}, {"dump": "Level3/Male/Zel_Male/Rig"},
    {"tap_object": "UI/Pages/Zel_IngameMenu/Props/HintBtn"}, {"wait": 1},
    {"prefs": "Zel_GameInfo"}, {"dump": "Level3/Hint"}]
ends = 0
cmds += win_then_next(3) + [{"restart": True}, {"wait": 1}, {"prefs": "Zel_GameInfo"}]
write("line_shop", cmds)
