#!/usr/bin/env bash
# The window's automatic session recordings on SDL's dummy video driver: a session that aborts keeps its recording
# (the start pruned the oldest so that five remain), says where it is, and the file replays headless; a session
# that closes normally leaves nothing behind.
# Usage: window_recording.sh PUZZLE_BINARY
set -euo pipefail
puzzle=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data="$work/data"
mkdir -p "$data/recordings"
for day in 1 2 3 4 5 6; do echo '{"frames": 1}' >"$data/recordings/session-2020010$day-120000-1.jsonl"; done
fail() { echo "window_recording: $*" >&2; exit 1; }

# Waits until a recording other than the old ones has frames in it; prints its path.
wait_for_recording() {
  for _ in $(seq 200); do
    for f in "$data"/recordings/session-*.jsonl; do
      case $f in *session-2020*) continue ;; esac
      if grep -q '"frames"' "$f" 2>/dev/null; then echo "$f"; return 0; fi
    done
    sleep 0.05
  done
  return 1
}

"$puzzle" --data-dir "$data" 2>"$work/stderr" &
pid=$!
file=$(wait_for_recording) || fail "no recording appeared in $data/recordings"
sleep 0.5
kill -ABRT "$pid"
status=0
{ wait "$pid"; } 2>/dev/null || status=$?
[[ $status -eq 134 ]] || fail "the aborted window exited with $status, not 134"
grep -q "this session's recording is kept at $file" "$work/stderr" || fail "no note of the kept file: $(cat "$work/stderr")"
[[ -f $file ]] || fail "the aborted session's recording $file is gone"
kept=$(ls "$data/recordings" | wc -l)
[[ $kept -eq 5 ]] || fail "$kept recordings kept, not 5: $(ls "$data/recordings")"
[[ ! -e "$data/recordings/session-20200101-120000-1.jsonl" && ! -e "$data/recordings/session-20200102-120000-1.jsonl" ]] ||
  fail "the oldest recordings were not the ones removed: $(ls "$data/recordings")"
"$puzzle" --headless --script "$file" --data-dir "$work/replay" >"$work/replay.jsonl"
if grep -q '"event":"\(divergence\|error\)"' "$work/replay.jsonl"; then
  fail "the kept recording does not replay cleanly: $(grep '"event":"\(divergence\|error\)"' "$work/replay.jsonl" | head -3)"
fi

"$puzzle" --data-dir "$data" 2>"$work/stderr" &
pid=$!
second=$(
  for _ in $(seq 200); do
    for f in "$data"/recordings/session-*.jsonl; do
      [[ $f == "$file" || $f == *session-2020* ]] && continue
      grep -q '"frames"' "$f" 2>/dev/null && { echo "$f"; exit 0; }
    done
    sleep 0.05
  done
  exit 1
) || fail "the second session made no recording"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
# A stop request ends the run through its normal shutdown and then reports the signal, as 128 + 15.
[[ $status -eq 143 ]] || fail "the second window did not close normally on SIGTERM (exit $status)"
[[ ! -e $second ]] || fail "a session that closed normally left its recording $second"
[[ -f $file ]] || fail "the kept recording went with the next session"
echo "window_recording: an aborted session kept $(basename "$file"), a closed one left nothing"
