#!/bin/sh
# Whole-program check of the quit sequence: the staged game, run headless in a temporary copy of
# its folder, gets a window-close request on its first screen (the language menu), which quits.
# The process must end with code 0 through the quit sequence: the screen fade, the high-score
# file, the release of the resources and the closing log lines, in that order.
# usage: quit.sh <stage dir> <case>
set -u
. "$(dirname "$0")/lib.sh"

copy_stage
rm -f "$work"/game/*_log.txt "$work/user/hiscore.dat"
[ "$case_name" = nouser ] && rm -rf "$work/user"

# The close request comes a few frames into the first screen; the "end" line, far later, would
# end the process with 77 only if the close request were ignored.
printf '10 close\n2000 end\n' > "$work/script.txt"

if [ "$case_name" = filesize ]; then
    # Under a file-size limit of 0 every write fails, the log's and the high-score file's: the
    # game must go on and quit as usual, keeping the old table, rather than die at the first write.
    printf 'old table\r\n' > "$work/user/hiscore.dat"
    run_game 0 sh -c 'ulimit -f 0 && exec ./quillimo DEBUG'
    [ "$(cat "$work/user/hiscore.dat")" = "$(printf 'old table\r\n')" ] || fail "the old high-score file was not kept"
    ls -A "$work/user" | grep -q quillimo-save && fail "a temporary save file was left"
    echo "ok ($case_name)"
    exit 0
fi
run_game 0 ./quillimo DEBUG
read_log

# The last seven lines: the sound pool, the release, then the end-of-program lines.
tail -n 7 "$work/messages.txt" > "$work/tail.txt"
sed -n 1p "$work/tail.txt" | grep -qx 'Free sound channel' || fail "the release does not start with the sound pool"
sed -n 2p "$work/tail.txt" | grep -qE '^Freeresource [0-9]+$' || fail "no Freeresource line before the closing lines"
sed -n 2p "$work/tail.txt" | grep -qx 'Freeresource 0' && fail "the release freed nothing"
sed -n 3p "$work/tail.txt" | grep -qE '^Free memory: GC COLLECT -?[0-9]+$' || fail "closing GC COLLECT line"
sed -n 4p "$work/tail.txt" | grep -qE '^GCMemAlloced +-?[0-9]+$' || fail "closing GCMemAlloced line"
sed -n 6p "$work/tail.txt" | grep -qE '^[0-2][0-9]:[0-5][0-9]:[0-5][0-9] End of Program$' || fail "End of Program line"
# The fade ran (its fading picture announces itself on the console).
grep -qF "Sono qui..." "$work/stdout.txt" || fail "no screen fade"

case "$case_name" in
hiscores)
    # Written at start-up (the file was missing) and again by the quit: ten default records.
    [ -f "$work/user/hiscore.dat" ] || fail "no user/hiscore.dat"
    [ "$(wc -c < "$work/user/hiscore.dat")" -eq 260 ] || fail "user/hiscore.dat is not ten default records"
    has_line 'No file found!'
    ;;
nouser)
    [ -e "$work/user" ] && fail "the user/ folder was created"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok ($case_name)"
