#!/bin/sh
# Walks the front screens of the staged game headless, in a temporary copy of its folder, with
# scripted input on the virtual clock, and checks the profile files the walk leaves in user/.
# usage: screens_front.sh <stage dir> <case>
set -u
. "$(dirname "$0")/lib.sh"

copy_stage
rm -rf "$work/user"/* "$work"/game/*_log.txt

# Frames (each line runs right after that present; the screen sees it in the next frame):
#  1-3   language menu: two languages, English in the upper row (y 208..240)
#  10    a click ends the logo splash
#  20-22 start screen: START, the second row of the menu at (50, 280)
#  30-32 profile screen: CREATE, the first row of the menu at (250, 100)
#  40-47 the name is typed, one character a frame, and Enter
#  60-62 the new name, now the first row, is chosen
{ front_to_profile 224; name_and_choose tester; echo "120 end"; } > "$work/script.txt"

case "$case_name" in
newprofile)
    ;;
nouser)
    rm -rf "$work/user"
    ;;
*)
    fail "unknown case"
    ;;
esac

run_game 77 ./quillimo DEBUG
read_log

log_has() {
    grep -qF -- "$1" "$work/log.txt" || fail "log lacks: $1"
}

case "$case_name" in
newprofile)
    [ -f "$work/user/TESTER.user" ] || fail "no user/TESTER.user"
    # The name line, CR LF, then seven 4-byte numbers.
    [ "$(wc -c < "$work/user/TESTER.user")" -eq 36 ] || fail "TESTER.user is not 36 bytes"
    head -c 8 "$work/user/TESTER.user" | od -An -c | tr -d ' \n' | grep -qx 'TESTER\\r\\n' \
        || fail "TESTER.user does not begin with its name line"
    # Beside it only the high-score file, which is written when it was missing.
    [ "$(ls "$work/user" | grep -vx hiscore.dat | wc -l)" -eq 1 ] || fail "user/ holds more than the new profile"
    ;;
nouser)
    [ -e "$work/user" ] && fail "user/ was created"
    ;;
esac
# Start-up went on past the profile screen to the first level, still in the window.
log_has "Load Level: 1"
grep -qF "Changing to full screen" "$work/log.txt" && fail "full screen was switched on"
echo "ok ($case_name)"
