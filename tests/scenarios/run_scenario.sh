#!/usr/bin/env bash
# Runs one scripted black-box scenario: `puzzle --headless --script NAME.jsonl` in a fresh data folder, then
# checks that every line of NAME.expect occurs, in order, as a fragment of the event lines printed. NAME.args, when
# present, holds more options for the run (such as --country JP), separated by spaces.
# Usage: run_scenario.sh PUZZLE_BINARY SCENARIO_DIR NAME
set -euo pipefail
puzzle=$1 dir=$2 name=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/events.jsonl"
extra=()
if [[ -f "$dir/$name.args" ]]; then read -r -a extra <"$dir/$name.args"; fi
"$puzzle" --headless --script "$dir/$name.jsonl" --data-dir "$data" --seed 7 --assets "$dir/../../assets" "${extra[@]}" >"$out"
awk -v expect="$dir/$name.expect" '
  BEGIN { n = 0; while ((getline line < expect) > 0) if (line != "") want[n++] = line; i = 0 }
  { if (i < n && index($0, want[i]) > 0) i++ }
  END {
    if (i < n) { printf "missing (in order) from the events: %s\n", want[i] > "/dev/stderr"; exit 1 }
  }' "$out" || { echo "---- events:" >&2; cat "$out" >&2; exit 1; }
echo "scenario $name: $(wc -l <"$out") events, all expected lines found"
