#!/bin/sh
# Whole-program checks of the game's long road, on the staged game headless: a profile at the last
# level of world 4 crosses into world 5 when it completes that level, and a profile at level 100
# finishes the game, after which the finished-profile rule of the world file keeps it out until
# more levels are added. The level played is swapped for a fixture that fills every bar on its own
# (the replay proves the shipped levels themselves); everything else is the shipped game.
# usage: worlds_end.sh <stage dir> <case> <levelc>
set -u
. "$(dirname "$0")/lib.sh"
levelc=$3

copy_stage
rm -f "$work"/game/Italiano.*

# play_as <level> [completed]: the profile TEST stands at that level (score 0).
le32() {
    printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))\\$(printf %03o $((($1 >> 16) & 255)))\\$(printf %03o $((($1 >> 24) & 255)))"
}
play_as() {
    { printf 'TEST\r\n'; le32 0; le32 "$1"; le32 "${2:-0}"; le32 0; le32 0; le32 1056964608; le32 1056964608; } \
        > "$work/user/TEST.user"
}
# fixture <level>: five short lanes, each from a generator into its OUT, so every bar fills fast.
fixture() {
    cat > "$work/fixture.level" <<'LEVEL'
tileset back_1
size 10 7
layer 0
..........
1111......
1111......
1111......
1111......
1111......
..........
generator 0 1 dir=right colour=blue period=500
generator 0 2 dir=right colour=blue period=500
generator 0 3 dir=right colour=blue period=500
generator 0 4 dir=right colour=blue period=500
generator 0 5 dir=right colour=blue period=500
out 3 1 colour=blue
out 3 2 colour=blue
out 3 3 colour=blue
out 3 4 colour=blue
out 3 5 colour=blue
LEVEL
    "$levelc" "$work/fixture.level" "$work/maps/$1.map" || fail "the fixture does not compile"
}
level_field() {   # level_field <offset>: a 32-bit field of the profile file
    od -An -tu4 -j"$1" -N4 "$work/user/TEST.user" | tr -d ' '
}

# Through the front end to the profile TEST (the first button), then the main menu's START.
front() {
    front_to_profile
    printf '230 move 84 196\n231 press 1\n232 release 1\n'
}
# The tally box's OK button, clicked every 20 frames; in play a click with nothing held does nothing.
ok_clicks() {   # ok_clicks <from> <to>
    f=$1
    while [ "$f" -le "$2" ]; do
        echo "$f move 320 285"; echo "$((f + 2)) press 1"; echo "$((f + 4)) release 1"
        f=$((f + 20))
    done
}
run() {
    rm -f "$work"/game/*_log.txt
    run_game 77 ./quillimo debug
    read_log
}

case "$case_name" in
world5)
    play_as 48
    fixture 48
    { front; ok_clicks 300 2600; echo "2700 end"; } > "$work/script.txt"
    run
    has_line "START - Inizio livello"
    has_line "Livello: 48"
    has_line "Cambia Background world: 5"
    has_line "Loaded Background world_5.png"
    [ "$(level_field 10)" = 49 ] || fail "the profile was not saved at level 49"
    ;;
end100)
    [ ! -f "$work/maps/101.map" ] || fail "the shipped game has a level 101"
    [ "$(tr -d '\r' < "$work/maps/world.wld" | head -2 | tr '\n' ' ')" = "101 101 " ] ||
        fail "the world file does not fence level 101"
    play_as 100
    fixture 100
    # The level, its result and tally, then the celebration, which only Escape ends.
    { front; ok_clicks 300 2600; echo "2800 key 27 down"; echo "2830 key 27 up"; echo "2900 end"; } \
        > "$work/script.txt"
    run
    has_line "Livello: 100"
    [ "$(level_field 10)" = 101 ] || fail "the profile was not saved at level 101"
    [ "$(level_field 14)" = 1 ] || fail "the profile is not marked completed"

    # Chosen again, the finished profile is refused while level 101 is the last bound: the
    # profile screen stays, so START never runs.
    front > "$work/script.txt"
    echo "400 end" >> "$work/script.txt"
    run
    lacks_line "START - Livello = -1"
    lacks_line "START - Inizio livello"
    # Once the world file fences a later level (more levels shipped), it plays on: START finds no
    # level 101 and shows the celebration again.
    printf '102\r\n102\r\n0\r\n' > "$work/maps/world.wld"
    run
    has_line "START - Livello = -1"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok ($case_name)"
