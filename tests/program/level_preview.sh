#!/bin/sh
# The level preview draws a level without playing it: nothing on the board may act, so a plate on
# a generator's cell (whose first creature would open the hint box and wait for a click) still
# gives a picture at once.
# usage: level_preview.sh <stage dir> <case> <levelc> <levelpreview>
set -u
. "$(dirname "$0")/lib.sh"
levelc=$3
preview=$4

mkdir -p "$work/maps" || exit 1
ln -s "$stage/gfx" "$work/gfx" || exit 1
cp "$stage/maps/world.wld" "$work/maps/" || exit 1
cat > "$work/1.level" <<'LEVEL'
tileset back_1
size 6 3
layer 0
######
######
######
generator 0 1 dir=right colour=blue period=100
out 5 1 colour=blue
trigger 0 1
- hint 0 1 number=1
LEVEL
"$levelc" "$work/1.level" "$work/maps/1.map" || fail "the fixture does not compile"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$preview" "$work" "$work/1.png" 1 > "$work/stdout.txt" 2> "$work/stderr.txt" ||
    fail "no preview"
# 6 x 3 cells of 64 pixels: the PNG header holds the width and height.
size=$(od -An -tu1 -j16 -N8 "$work/1.png" | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 1 128 0 0 0 192" ] || fail "the picture is not 384 x 192: $size"
echo "PASS ($case_name)"
