#!/bin/sh
# Whole-program front-end checks: runs the staged game headless in a temporary copy of its folder
# with scripted input and checks the log, the profile file and the exit code.
# usage: screens_menu.sh <stage dir> <case>
set -u
. "$(dirname "$0")/lib.sh"

copy_stage
mkdir -p "$work/user"
# One language, so that the language menu holds a single button whatever the folder order.
rm -f "$work"/game/Italiano.*

# Every screen waits for its input, so the events only need to come in order, with room between
# them for the screen before to close.
cat > "$work/front.txt" <<'SCRIPT'
# language menu: its only button
20 move 320 240
21 press 1
22 release 1
# logo splash: a click ends it
60 press 1
61 release 1
# start screen: START
100 move 114 328
101 press 1
102 release 1
# profile screen: CREATE, type a name, Enter, then choose the new name at the top
140 move 314 116
141 press 1
142 release 1
150 text test
151 key 13 down
152 key 13 up
160 press 1
161 release 1
# main menu: START
230 move 84 196
231 press 1
232 release 1
SCRIPT

run() {
    run_game 77 ./quillimo debug
    read_log
}

count_lines() {
    grep -cxF -- "$1" "$work/messages.txt"
}

# The completed flag of a profile file: after the name line come score, level and completed.
completed_flag() {
    od -An -tu4 -j14 -N4 "$work/user/TEST.user" | tr -d ' '
}

case "$case_name" in
flow)
    # In play: Escape opens the pause screen, a new Escape resumes, Escape pauses again, then
    # EXIT and YES lead back to the main menu, where START begins the game once more. Only a
    # pause that really opened and resumed lets the clicks reach EXIT and YES.
    cat "$work/front.txt" - > "$work/script.txt" <<'SCRIPT'
310 key 27 down
311 key 27 up
360 key 27 down
361 key 27 up
400 key 27 down
401 key 27 up
430 move 314 362
431 press 1
432 release 1
450 move 314 266
451 press 1
452 release 1
530 move 84 196
531 press 1
532 release 1
600 end
SCRIPT
    run
    [ "$(count_lines "START - Inizio livello")" -eq 2 ] || fail "expected two game starts"
    [ "$(count_lines "Livello: 1")" -eq 2 ] || fail "expected level 1 twice"
    [ -f "$work/user/TEST.user" ] || fail "no profile file"
    [ "$(head -c 6 "$work/user/TEST.user" | tr -d '\r\n')" = "TEST" ] || fail "profile name line"
    [ "$(completed_flag)" = "0" ] || fail "the profile is marked completed"
    ;;
taps)
    # Every press comes with its release in the same frame, as a touchpad tap or a quick click
    # gives them: through the front end with taps only; in play a tap on the pause button opens
    # the pause screen, where a tap on the music slider lowers the volume and a quick Escape
    # resumes; a second tap pauses again, the slider goes down once more, and a tap on the
    # screen's corner resumes. Only if every tap was seen does the profile, saved after each
    # pause, end with the music at 30 %.
    sed -e '/ release 1$/d' -e '/ key 13 up$/d' -e 's/^\([0-9]*\) press 1$/\1 press 1\n\1 release 1/' \
        -e 's/^\([0-9]*\) key 13 down$/\1 key 13 down\n\1 key 13 up/' "$work/front.txt" > "$work/taps.txt"
    cat "$work/taps.txt" - > "$work/script.txt" <<'SCRIPT'
310 move 620 450
311 press 1
311 release 1
340 move 270 298
341 press 1
341 release 1
370 key 27 down
370 key 27 up
400 move 620 450
401 press 1
401 release 1
430 move 270 298
431 press 1
431 release 1
460 move 620 450
461 press 1
461 release 1
500 end
SCRIPT
    run
    [ "$(count_lines "START - Inizio livello")" -eq 1 ] || fail "the game did not start"
    [ "$(od -An -tx4 -j26 -N4 "$work/user/TEST.user" | tr -d ' ')" = 3e99999a ] \
        || fail "the music volume saved is not 30 %: $(od -An -tf4 -j26 -N4 "$work/user/TEST.user")"
    ;;
nolevel)
    # No level files: START shows the celebration, Escape leaves it for the main menu, which
    # stays; the profile is marked completed.
    rm -f "$work"/maps/*.map
    cat "$work/front.txt" - > "$work/script.txt" <<'SCRIPT'
320 key 27 down
321 key 27 up
400 end
SCRIPT
    run
    [ "$(count_lines "START - Livello = -1")" -eq 1 ] || fail "no failed start line"
    [ "$(count_lines "START - Inizio livello")" -eq 0 ] || fail "a game started"
    [ "$(completed_flag)" = "1" ] || fail "the profile is not marked completed"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok ($case_name)"
