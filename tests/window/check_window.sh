#!/usr/bin/env bash
# The window as a player meets it, checked by hand under Xvfb (not part of ctest: it needs xvfb-run, xdotool,
# ImageMagick's import and a window manager, openbox, for fullscreen, minimise and window moves):
#   xvfb-run -a -s "-screen 0 1024x1400x24" tests/window/check_window.sh build/app/puzzle OUT_DIR
# It prints what the app logged for each step (Esc through an advert, the quit question, a popup, a level and the
# game's main page; F11 and Alt+Enter; minimise and restore; a focus change; a resized and moved window coming back
# at the next start) and leaves screenshots in OUT_DIR to look at. Clicks assume the first window of a fresh data
# folder on that 1024 x 1400 screen (450 x 834).
set -uo pipefail
export SDL_AUDIODRIVER=dummy
P=$(realpath "$1")
mkdir -p "$2" && cd "$2" || exit 1
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
rm -rf data ./*.png
step() { echo "== $1"; }
logtail() { grep "window:" data/puzzle.log | tail -n ${1:-1}; }
$P --data-dir "$PWD/data" --seed 7 2>stderr.txt &
pid=$!
sleep 3
W=$(xdotool search --sync --class pocket-puzzles | head -1)
xprop -id $W WM_CLASS WM_NAME _NET_WM_ICON | head -3
xwininfo -id $W | grep -E "Absolute|Width|Height"
step "Esc with the app-open advert up"; xdotool key --window $W Escape; sleep 1; logtail
step "Esc on the start page"; xdotool key --window $W Escape; sleep 1; logtail; import -window root 01-quit-asked.png
step "Esc on the quit dialog"; xdotool key --window $W Escape; sleep 1; logtail; import -window root 02-quit-cancelled.png
step "into the chase game"; xdotool mousemove --window $W 224 369 click 1; sleep 2; import -window root 03-chase.png
step "Settings popup, then Esc"; 
xdotool mousemove --window $W 66 42 click 1; sleep 1.5; import -window root 04-settings.png
xdotool key --window $W Escape; sleep 1.5; logtail; import -window root 05-settings-closed.png
step "Play a level, Esc leaves it for the game's main page"
xdotool mousemove --window $W 225 379 click 1; sleep 2; import -window root 06-level.png
xdotool key --window $W Escape; sleep 1.5; logtail; import -window root 07-left-level.png
step "Esc closes the advert that leaving showed, then on the game's main page goes to the start page"
xdotool key --window $W Escape; sleep 1.5; logtail
xdotool key --window $W Escape; sleep 2; logtail; import -window root 08-start-again.png
step "F11 and back, Alt+Enter and back"
xdotool key --window $W F11; sleep 1; logtail; xwininfo -id $W | grep -E "Width|Height" | tr '\n' ' '; echo; import -window root 09-fullscreen.png
xdotool key --window $W F11; sleep 1; logtail; xwininfo -id $W | grep -E "Width|Height" | tr '\n' ' '; echo
xdotool key --window $W alt+Return; sleep 1; logtail; xwininfo -id $W | grep -E "Width|Height" | tr '\n' ' '; echo
xdotool key --window $W alt+Return; sleep 1; logtail
step "minimise and restore"
xdotool windowminimize $W; sleep 1.5; logtail
xdotool windowactivate $W 2>/dev/null || xdotool windowmap $W; sleep 1.5; logtail
step "focus change alone: no new line"
n=$(grep -c "window:" data/puzzle.log)
xdotool windowfocus --sync $(xdotool getactivewindow) ; xdotool key --window $W super 2>/dev/null; sleep 0.5
[[ $(grep -c "window:" data/puzzle.log) == $n ]] && echo "no pause or resume logged"
step "resize and move, then quit by Esc + Quit"
xdotool windowsize $W 400 700; sleep 0.5; xdotool windowmove $W 50 60; sleep 1
xwininfo -id $W | grep -E "Absolute|Width|Height" | tr '\n' ' '; echo
xdotool key --window $W Escape; sleep 1; logtail
import -window root 10-before-quit.png
# the dialog's Quit button: design (500, 817), letterboxed into the 400 x 700 window
read qx qy < <(python3 -c "s=min(400/720,700/1334); print(int((400-720*s)/2+500*s), int((700-1334*s)/2+817*s))")
xdotool mousemove --window $W $qx $qy click 1; sleep 1
for i in 1 2 3 4 5; do kill -0 $pid 2>/dev/null && sleep 1; done
kill -0 $pid 2>/dev/null && { echo "still running after Quit"; kill $pid; }
wait $pid; echo "exit $?"; logtail
step "second start: the size and place come back"
$P --data-dir "$PWD/data" --seed 7 2>>stderr.txt &
pid=$!
sleep 3
W=$(xdotool search --sync --class pocket-puzzles | head -1)
xwininfo -id $W | grep -E "Absolute|Width|Height" | tr '\n' ' '; echo
import -window root 11-restored.png
kill $pid; wait $pid
echo "== stderr"; cat stderr.txt
kill $wm
