#!/usr/bin/env bash
# Runs the staged game in a real X window under Xvfb: waits for its window, moves the pointer into
# it and clicks, captures the window with ImageMagick and checks that the capture is 640 x 480 and
# shows more than one colour, and that the game is still running; then ends the game.
#   xvfb_smoke.sh STAGED_EXECUTABLE
# Exit codes: 0 passed, 1 failed, 125 skipped (a tool is missing).
set -u

skip=125
if [ "${1:-}" != "--inside" ]; then
    game="${1:?usage: xvfb_smoke.sh STAGED_EXECUTABLE}"
    for tool in xvfb-run xdotool import identify; do
        if ! command -v "$tool" > /dev/null; then
            echo "skipped: $tool is not installed"
            exit $skip
        fi
    done
    if [ ! -x "$game" ]; then
        echo "FAIL: there is no staged game at $game (was the quillimo target built?)"
        exit 1
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # Play a copy, so that the profile and high-score files the game writes never land in the stage.
    cp -r "$(dirname "$game")" "$work/game"
    game="$work/game/$(basename "$game")"
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$game" "$work"
    exit $?
fi

# From here on inside the X server.
game="$2"
work="$3"
log="$work/game.log"

# SDL turns a terminate signal into a close request, which the game may answer slowly or not at all.
end_game() {
    [ -n "${pid:-}" ] || return 0
    kill "$pid" 2> /dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.2
    done
    kill -KILL "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    pid=
}

fail() {
    echo "FAIL: $*"
    echo "--- game output:"
    cat "$log" 2> /dev/null
    end_game
    exit 1
}

mkdir -p "$(dirname "$game")/user"
QUILLIMO_USER_DIR="$(dirname "$game")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" > "$log" 2>&1 &
pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2> /dev/null | head -n 1)
[ -n "$window" ] || fail "no game window appeared within 30 seconds"
sleep 2
kill -0 "$pid" 2> /dev/null || fail "the game ended before it was clicked"

xdotool mousemove --window "$window" 100 100 || fail "xdotool could not move the pointer"
sleep 0.5
xdotool mousemove --window "$window" 320 240 || fail "xdotool could not move the pointer"
sleep 0.5
xdotool click --window "$window" 1 || fail "xdotool could not click"
sleep 2
kill -0 "$pid" 2> /dev/null || fail "the game ended after the click"

# On a loaded machine the first frames may come late: capture again for a while before judging.
shot="$work/window.png"
for _ in 1 2 3 4 5 6 7 8 9 10; do
    import -window "$window" "$shot" 2> "$work/import.log" || { cat "$work/import.log"; fail "the window could not be captured"; }
    size=$(identify -format "%wx%h" "$shot")
    colours=$(identify -format "%k" "$shot")
    [ "$size" = "640x480" ] && [ "$colours" -gt 1 ] && break
    sleep 1
done
echo "window capture: $size, $colours colours"
[ "$size" = "640x480" ] || fail "the window is $size, not 640x480"
[ "$colours" -gt 1 ] || fail "the window is blank (a single colour)"

end_game
echo "passed"
exit 0
