#!/usr/bin/env bash
# A window (SDL's dummy video driver) stopped by SIGTERM during play ends through its normal shutdown: it exits with
# 128 + 15, and the store holds both what play wrote before the signal (the advert revenue, set when the banner
# showed) and what the shutdown wrote after it (the window's place), readable by the next start.
# Usage: window_stop.sh PUZZLE_BINARY
set -euo pipefail
puzzle=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data="$work/data"
fail() { echo "window_stop: $*" >&2; exit 1; }

# A fixed seed: some seeds give the banner no fill within the wait.
"$puzzle" --data-dir "$data" --seed 7 2>"$work/stderr" &
pid=$!
# The log is written line by line: the banner's showing is play that stored a value.
for _ in $(seq 200); do
  grep -q "ads: banner loaded" "$data/puzzle.log" 2>/dev/null && break
  sleep 0.05
done
grep -q "ads: banner loaded" "$data/puzzle.log" || { kill -KILL "$pid"; fail "the window showed no banner in 10 s"; }
sleep 0.2
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[[ $status -eq 143 ]] || fail "the window stopped by SIGTERM exited with $status, not 143: $(cat "$work/stderr")"
# A process the signal killed outright reports 143 too; the shutdown is what removes the session's recording.
left=$(ls "$data/recordings")
[[ -z $left ]] || fail "the stop skipped the shutdown: the session's recording is left ($left)"
if grep -qi "error" "$data/puzzle.log"; then fail "the shutdown logged an error: $(grep -i error "$data/puzzle.log")"; fi

printf '%s\n' '{"prefs": "Dovrin_Revenue_adTotal"}' '{"prefs": "WindowGeometry"}' >"$work/read.jsonl"
"$puzzle" --headless --script "$work/read.jsonl" --data-dir "$data" >"$work/read.out"
grep -q '"notice"' "$work/read.out" && fail "the next start found the store damaged: $(grep '"notice"' "$work/read.out")"
grep -Eq '"key":"Dovrin_Revenue_adTotal","value":0\.[0-9]*[1-9]' "$work/read.out" ||
  fail "the revenue stored in play is not there after the stop: $(grep '"prefs"' "$work/read.out")"
grep -q '"key":"WindowGeometry","value":"{' "$work/read.out" ||
  fail "the window's place, stored at shutdown, is not there: $(grep '"prefs"' "$work/read.out")"
echo "window_stop: SIGTERM ended the window with 143, the store kept play's and the shutdown's values"
