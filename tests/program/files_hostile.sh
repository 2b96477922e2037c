#!/bin/sh
# Runs the staged game headless with some of its files replaced by hostile ones (see
# files_hostile.cmake) and checks that it reaches the main menu and ends on the script's "end".
# usage: files_hostile.sh <stage dir> <case>
set -u
. "$(dirname "$0")/lib.sh"

copy_stage
rm -rf "$work/user"/* "$work"/game/*_log.txt

# The files a run from the language menu to the main menu reads: the high-score table at
# start-up, the help texts with the language, the font and a picture while loading, the profile
# "A" (the only one listed, so the first row) and level 1 once it is chosen.
targets="user/hiscore.dat user/A.user maps/1.map gfx/world_0.png gfx/zeroes.TTF game/English.help.txt"

case "$case_name" in
fifo)
    for t in $targets; do
        rm -f "$work/$t" && mkfifo "$work/$t" || fail "mkfifo $t"
    done
    ;;
huge)
    # Sparse: they take no room on disk, and reading one whole would take minutes and gigabytes.
    for t in $targets; do
        rm -f "$work/$t" && truncate -s 100G "$work/$t" || fail "truncate $t"
    done
    ;;
stale)
    # What a kill in the middle of a save leaves behind, from an earlier run.
    targets=""
    printf 'half a save' > "$work/user/.quillimo-save-k1Ll3d"
    touch -d '1 hour ago' "$work/user/.quillimo-save-k1Ll3d"
    ;;
*)
    fail "unknown case"
    ;;
esac

#  1-3   language menu: English in the upper row
#  10    a click ends the logo splash
#  20-22 start screen: START
#  30-32 profile screen: the first row, profile A
#  40-52 a profile that cannot be read (the pipe) is refused with a box: its OK, then BACK
{ front_to_profile 224
  [ "$case_name" = fifo ] && printf '40 move 320 180\n41 press 1\n42 release 1\n50 move 320 180\n51 press 1\n52 release 1\n'
  cat <<'SCRIPT'
100 end
SCRIPT
} > "$work/script.txt"

run_game 77 ./quillimo DEBUG
read_log
if [ "$case_name" = stale ]; then
    [ -e "$work/user/.quillimo-save-k1Ll3d" ] && fail "the stale save file is still there"
    has_line "USER: removed 1 unfinished save file(s)"
    exit 0
fi
has_line "IMAGE ERROR: gfx/world_0.png"
grep -qF "maps/1.map" "$work/messages.txt" || fail "no log line for maps/1.map"
for t in $targets; do
    grep -qF "$t" "$work/stderr.txt" || fail "no word about $t on standard error"
done
# A refused file is never replaced by a default one.
for t in user/hiscore.dat user/A.user; do
    case "$case_name" in
    fifo) [ -p "$work/$t" ] || [ -f "$work/$t" ] || fail "$t gone" ;;
    huge) [ "$(stat -c %s "$work/$t")" -eq 107374182400 ] || fail "$t was replaced" ;;
    esac
done
exit 0
