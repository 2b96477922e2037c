#!/bin/sh
# Whole-program check of a termination signal: the staged game, run headless in a temporary copy
# of its folder, is brought to a screen by scripted input and then sent SIGTERM from outside, as
# `kill` or a desktop logout sends it. It must end through the quit sequence with exit code 0,
# having saved the current profile first (on the profile screen there is none to save).
# usage: terminate.sh <stage dir> <case>
#   profiles: on the profile screen of the start-up, while a new name is being typed; SIGINT, as
#             Ctrl+C in a terminal sends it
#   menu:     on the main menu, after the creature picture was switched (only a save writes that)
#   play:     in play, with the picture switched before the game started
set -u
. "$(dirname "$0")/lib.sh"

copy_stage
rm -f "$work"/game/*_log.txt
rm -f "$work"/game/Italiano.*   # one language: the language menu holds a single button

front_to_profile > "$work/front.txt"
cat > "$work/named.txt" <<'SCRIPT'
150 text test
151 key 13 down
152 key 13 up
160 press 1
161 release 1
200 move 84 260
201 press 1
202 release 1
SCRIPT

case "$case_name" in
profiles) { cat "$work/front.txt"; echo "148 text ann"; echo "150 capture ready"; } > "$work/script.txt" ;;
menu) { cat "$work/front.txt" "$work/named.txt"; echo "215 capture ready"; } > "$work/script.txt" ;;
play) { cat "$work/front.txt" "$work/named.txt"; printf '230 move 84 196\n231 press 1\n232 release 1\n'
        echo "300 capture ready"; } > "$work/script.txt" ;;
*) fail "unknown case" ;;
esac

# No "end" line: the game runs on until the signal ends it.
(cd "$work" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUILLIMO_TEST_CLOCK=1 \
    QUILLIMO_USER_DIR="$work" HOME="$work" XDG_DATA_HOME= QUILLIMO_CAPTURE="$work" \
    QUILLIMO_SCRIPT="$work/script.txt" ./quillimo DEBUG > stdout.txt 2> stderr.txt) &
pid=$!
tries=0
until [ -f "$work/ready.png" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 600 ] && { kill -KILL "$pid"; fail "the screen was never reached"; }
    kill -0 "$pid" 2>/dev/null || fail "the game ended before the screen was reached"
    sleep 0.1
done
signal=TERM
[ "$case_name" = profiles ] && signal=INT
kill -s "$signal" "$pid"
# The quit takes a few frames; a game that took the signal for a close request would run on.
tries=0
while kill -0 "$pid" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ]; then
        kill -KILL "$pid"
        wait "$pid"
        fail "still running 20 s after SIG$signal"
    fi
    sleep 0.1
done
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc after SIG$signal, expected 0"
read_log
has_line "Termination signal: quit"
tail -n 2 "$work/messages.txt" | grep -qE 'End of Program$' || fail "the log does not end with the quit's closing lines"

# The creature picture (shape) of a profile file: after the name line come score, level,
# completed flag and level time.
shape() {
    od -An -tu4 -j"$(($(head -n 1 "$1" | wc -c) + 16))" -N4 "$1" | tr -d ' '
}
case "$case_name" in
profiles)
    set -- "$work"/user/*.user
    [ -e "$1" ] && fail "a profile was saved from the profile screen: $1"
    ;;
menu|play)
    [ -f "$work/user/TEST.user" ] || fail "no profile file"
    [ "$(shape "$work/user/TEST.user")" = 1 ] || fail "the profile was not saved at the signal (shape $(shape "$work/user/TEST.user"))"
    ;;
esac
echo "ok ($case_name)"
