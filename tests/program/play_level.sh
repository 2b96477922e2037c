#!/bin/sh
# Whole-program play checks: runs the staged game headless on the virtual clock with scripted
# clicks, in a temporary copy of its folder, and reads the outcome from the log and from frame
# captures.
# usage: play_level.sh <stage dir> <case>
#   solve: level 1 with a harmless right arrow on its path, then level 2 with the down arrow on
#          its bend; both complete, so levels 2 and 3 load.
#   fail:  a down arrow sends the level-1 creatures into the hole below the path; the level fails,
#          is loaded again with one life less, and then completes on its own.
#   tap:   as fail, but the down arrow is taken from the bar with a press and its release in the
#          same frame (a touchpad tap); only a tap that was seen leads to the failure, after which
#          level 1 loads again.
#   drag:  as solve, but on level 2 the map is first dragged up by 32 px with the right button (the
#          press, the pointer's move and the release all arrive while the drag's busy wait polls),
#          and the down arrow is clicked 32 px higher on the screen, where only the dragged map
#          has the bend; so level 3 loads only if the drag ended and moved the map.
# The frame numbers follow the virtual clock (60 frames a second): start-up screens, the play,
# the level-result screen (6 s) and the tally box all take a fixed number of frames.
set -u
. "$(dirname "$0")/lib.sh"

copy_stage
rm -f "$work"/user/*.user

script="$work/script.txt"
: > "$script.unsorted"
line() { echo "$*" >> "$script.unsorted"; }
# click <frame> <x> <y>: pointer there, then a press and a release two frames apart.
click() {
    line "$1 move $2 $3"
    line "$(($1 + 2)) press 1"
    line "$(($1 + 4)) release 1"
}

# Through the start-up screens into play: English, the start screen's Start button, a new
# profile named TESTER, and the main menu's Start.
click 10 320 223
click 620 115 326
click 700 314 115
line "720 text Tester"
line "740 key 13 down"
line "742 key 13 up"
click 780 314 115
click 850 83 195

# Token bar slots (x of a slot's middle) and the centre of board cell (x, y) at scroll 0.
slot_x() { echo $((10 + 48 * $1 + 16)); }
bar_y=450
cell() { echo "$(($1 * 64 + 32)) $(($2 * 64 + 32))"; }
# Every level starts with the arrows up, right, down, left in slots 0 to 3.

# Result screens end in the tally box, closed by its OK button, and the first creature on a
# level's plate opens a hint box that any click closes. Both are clicked away every 20 frames,
# on frames that are multiples of 20; this is harmless in play, where nothing is held at those
# frames and a click with nothing held does nothing. Tokens are taken and placed in between.
ok_clicks() {   # ok_clicks <from> <to>
    f=$1
    while [ "$f" -le "$2" ]; do click "$f" 320 285; f=$((f + 20)); done
}
# place <frame> <slot> <cell x> <cell y>: takes the token of that bar slot and puts it on the
# cell, between two of those clicks (frame = 20k + 6).
place() {
    click "$1" "$(slot_x "$2")" "$bar_y"
    click "$(($1 + 6))" $(cell "$3" "$4")
}

retry_frames="1670 1710 1750 1790 1830"
case "$case_name" in
tap)
    line "864 move $(slot_x 2) $bar_y"
    line "866 press 1"
    line "866 release 1"
    click 872 $(cell 3 3)
    ok_clicks 900 1740
    last=1750      # the failure has loaded level 1 again by then (near frame 1600)
    ;;
solve)
    place 866 1 5 3        # a right arrow on level 1's path changes nothing
    ok_clicks 900 4500
    place 2206 2 6 2       # level 2 (loaded near frame 2060): the down arrow on its bend
    last=4510
    ;;
drag)
    place 866 1 5 3
    ok_clicks 900 4500
    # Between two of the box clicks: the map of level 2 (six rows) may go up by 32 px at most.
    # A release stays latched for 100 ms of the wait (7 of its polls), all before frame 2200.
    line "2185 move 300 200"
    line "2186 press 2"
    line "2188 move 300 168"
    line "2189 release 2"
    click 2206 "$(slot_x 2)" "$bar_y"
    click 2212 416 100     # cell (6, 1), a hole, at scroll 0; cell (6, 2) once dragged
    last=4510
    ;;
fail)
    line "860 capture start"
    place 866 2 3 3        # a down arrow leads every creature into the hole at (3, 5)
    ok_clicks 900 3000
    # Level 1 again (loaded near frame 1600, after the failure's result screen and tally). The
    # level's hint box, drawn in the middle of a frame before the lives, may be up in one of
    # these for up to 20 frames.
    for f in $retry_frames; do line "$f capture retry$f"; done
    last=3010      # the second try completes near frame 2800
    ;;
*)
    fail "unknown case"
    ;;
esac
line "$last end"
sort -n -s -k1,1 "$script.unsorted" > "$script"

run_game 77 QUILLIMO_CAPTURE="$work" ./quillimo DEBUG
read_log
# The levels loaded, in order, from the main menu's start on.
loads=$(messages | sed -n '/^START - Inizio livello$/,$p' | sed -n 's/^Load Level: //p' | tr '\n' ' ')

# The same region of two captures, pixel for pixel.
same_region() {   # same_region <capture a> <capture b> <geometry>
    convert "$work/$1.png" -crop "$3" +repage "$work/crop_a.png" &&
        convert "$work/$2.png" -crop "$3" +repage "$work/crop_b.png" || fail "cannot crop $1 and $2"
    compare -metric AE "$work/crop_a.png" "$work/crop_b.png" null: > /dev/null 2>&1
}

case "$case_name" in
solve|drag)
    # Without the down arrow level 2 fails and loads again instead of level 3.
    case "$loads" in "2 3 "*) ;; *) fail "levels loaded after the start: '$loads', expected 2 then 3" ;; esac
    ;;
tap)
    case "$loads" in "1 "*) ;; *) fail "levels loaded after the start: '$loads', expected 1 again" ;; esac
    ;;
fail)
    case "$loads" in "1 2 "*) ;; *) fail "levels loaded after the start: '$loads', expected 1 again, then 2" ;; esac
    # The lives row at the top left: after the failure the first life is still shown and the
    # third is gone.
    two_lives=0
    for f in $retry_frames; do
        same_region start "retry$f" 16x16+0+0 && ! same_region start "retry$f" 16x16+40+0 && two_lives=1
    done
    [ "$two_lives" -eq 1 ] || fail "no capture of the second try shows two lives"
    ;;
esac
echo "ok ($case_name)"
