#!/usr/bin/env bash
# Unpacks the Debian package into a temporary root and checks the installed program: its files in their places,
# the content folder it finds by itself (no --assets, no PUZZLE_ASSETS), and a short headless run of a level.
# Usage: check_deb.sh PACKAGE.deb
set -euo pipefail
deb=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(mktemp -d "${TMPDIR:-/tmp}/puzzle-deb.XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
fail() { echo "check_deb: $*" >&2; exit 1; }
for f in usr/bin/puzzle usr/share/pocket-puzzles/Scenes/build.json usr/share/applications/pocket-puzzles.desktop \
  usr/share/icons/hicolor/scalable/apps/pocket-puzzles.svg; do
  [[ -e "$root/$f" ]] || fail "missing $f"
done
for size in 16 32 48 64 128 256; do
  [[ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/pocket-puzzles.png" ]] || fail "missing the ${size} px icon"
done
dpkg-deb -f "$deb" Depends | grep -q libsdl2-2.0-0 || fail "the package does not depend on SDL2"

unset PUZZLE_ASSETS
puzzle="$root/usr/bin/puzzle"
"$puzzle" --version
found=$("$puzzle" --help | sed -n 's/^the content folder this program uses by default: //p')
[[ "$found" == "$root/usr/share/pocket-puzzles" ]] || fail "the installed program uses the content in '$found'"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
(cd "$root" && "$puzzle" --headless --script "$here/installed_run.jsonl" --data-dir "$root/data" --seed 7) \
  >"$root/events.jsonl"
for want in '"scene":"Chase"' '"event":"level_loaded"' '"did":"clicked UI/Pages/Vok_IngameMenu/TopBar/BackBtn"'; do
  grep -qF "$want" "$root/events.jsonl" || { cat "$root/events.jsonl" >&2; fail "no $want in the events"; }
done
if grep -q '"event":"error"' "$root/events.jsonl"; then
  grep '"event":"error"' "$root/events.jsonl" >&2
  fail "the installed program reported errors"
fi
echo "check_deb: $(basename "$deb"): installed files in place; $(wc -l <"$root/events.jsonl") events from the installed program"
