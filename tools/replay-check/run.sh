#!/usr/bin/env bash
# The session-recording check in a real X window (Xvfb + xdotool); not part of CI, which has no X server.
# Usage: tools/replay-check/run.sh BUILD/app/puzzle [--out DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
puzzle=$1
shift
exec xvfb-run -a -s "-screen 0 1024x1400x24" python3 "$here/replay_check.py" --puzzle "$puzzle" "$@"
