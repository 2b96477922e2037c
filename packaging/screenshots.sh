#!/bin/sh
# Takes the screenshots of the software-centre entry from the game itself: runs the staged game
# headless on the virtual clock with scripted input, in a throw-away copy of its folder with a
# player standing at a level, and keeps the frames it captures.
#   screenshots.sh STAGE_DIR OUT_DIR
# Writes OUT_DIR/main-menu.png (the main menu), OUT_DIR/play-1.png (level 23 in play) and
# OUT_DIR/play-2.png (level 12 in play).
set -eu
. "$(dirname "$0")/../tests/program/front_end.sh"
stage=$1
out=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/quillimo-screenshots.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

le32() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))\\$(printf %03o $((($1 >> 16) & 255)))\\$(printf %03o $((($1 >> 24) & 255)))"; }

# shoot LEVEL CAPTURES: one run with a player "Ann" at LEVEL, through the language menu, the logo
# splash, START on the start screen and the player on the profile screen to the main menu, then
# START; the level's hint box is clicked away. CAPTURES are script lines.
shoot() {
    rm -rf "$work/game_copy"
    game="$work/game_copy"
    mkdir -p "$game"
    cp -R "$stage"/. "$game"/
    rm -f "$game"/game/Italiano.*   # one language: the language menu holds a single button
    mkdir -p "$game/user" "$game/game"
    # The profile file: the name line, then score, level, completed, last level time and creature
    # picture as 32-bit little-endian integers, then the music and effect volumes as floats.
    { printf 'Ann\r\n'; le32 12340; le32 "$1"; le32 0; le32 0; le32 0; le32 $((0x3f000000)); le32 $((0x3f000000)); } \
        > "$game/user/Ann.user"
    { front_to_profile; cat <<SCRIPT
100 move 500 300
120 move 84 196
121 press 1
122 release 1
400 move 320 300
401 press 1
402 release 1
410 move 600 330
$2
800 end
SCRIPT
    } > "$game/script.txt"
    rc=0
    (cd "$game" && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUILLIMO_TEST_CLOCK=1 \
        QUILLIMO_USER_DIR="$game" HOME="$game" XDG_DATA_HOME= QUILLIMO_CAPTURE="$out" \
        QUILLIMO_SCRIPT="$game/script.txt" ./quillimo > "$work/stdout.txt" 2> "$work/stderr.txt") || rc=$?
    if [ "$rc" -ne 77 ]; then
        echo "screenshots: the game ended with code $rc, not through the script's end" >&2
        cat "$work/stderr.txt" >&2
        exit 1
    fi
}

rm -f "$out/main-menu.png" "$out/play-1.png" "$out/play-2.png"
shoot 23 "110 capture main-menu
700 capture play-1"
shoot 12 "700 capture play-2"
for shot in main-menu play-1 play-2; do
    [ -f "$out/$shot.png" ] || { echo "screenshots: no $shot.png was captured" >&2; exit 1; }
done
