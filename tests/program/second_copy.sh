#!/bin/sh
# Whole-program check of a second copy started on the player's folder of a running one (a double
# click, a second desktop session): the first copy is brought to its main menu, saving there; a
# second copy with DEBUG must show its message and end with exit code 0 without touching the
# folder (no log, no high-score table, no profile); once the first copy is killed with SIGKILL, a
# new copy starts as usual.
# usage: second_copy.sh <stage dir> <case>
set -u
. "$(dirname "$0")/lib.sh"

copy_stage
rm -f "$work"/game/*_log.txt
rm -f "$work"/game/Italiano.*   # one language: the language menu holds a single button

# The first copy: to the main menu with a new profile FIRST, then it waits there for ever.
{ front_to_profile; name_and_choose first; echo "100 capture ready"; } > "$work/script.txt"
(cd "$work" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUILLIMO_TEST_CLOCK=1 \
    QUILLIMO_USER_DIR="$work" HOME="$work" XDG_DATA_HOME= QUILLIMO_CAPTURE="$work" \
    QUILLIMO_SCRIPT="$work/script.txt" ./quillimo DEBUG > stdout.txt 2> stderr.txt) &
pid=$!
# Whatever the outcome, the first copy does not outlive the test.
trap 'kill -KILL "$pid" 2>/dev/null; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
tries=0
until [ -f "$work/ready.png" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 600 ] && fail "the first copy never reached its main menu"
    kill -0 "$pid" 2>/dev/null || fail "the first copy ended before its main menu"
    sleep 0.1
done
[ -f "$work/user/FIRST.user" ] || { fail "the first copy saved no profile"; }
ls -l --full-time "$work/user" "$work/game" > "$work/before.txt"
cp "$work/user/hiscore.dat" "$work/hiscore.before"

# The second copy: its message is captured, and nothing it could be given makes it write.
mkdir "$work/second"
# A copy that did not stop would end on the script's "end" with exit code 77.
printf '2 capture busy\n40 text hello\n41 key 13 down\n600 end\n' > "$work/second/script.txt"
(cd "$work" && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUILLIMO_TEST_CLOCK=1 \
    QUILLIMO_USER_DIR="$work" HOME="$work" XDG_DATA_HOME= QUILLIMO_CAPTURE="$work/second" \
    QUILLIMO_SCRIPT="$work/second/script.txt" ./quillimo DEBUG > second/stdout.txt 2> second/stderr.txt)
rc=$?
kill -0 "$pid" 2>/dev/null || fail "the first copy ended meanwhile"
[ "$rc" -eq 0 ] || { cat "$work/second/stderr.txt"; fail "second copy: exit code $rc, expected 0"; }
grep -qF "Quillimo is already running" "$work/second/stderr.txt" || { fail "the second copy did not say why it ended"; }
[ -f "$work/second/busy.png" ] || { fail "the second copy showed no window"; }
ls -l --full-time "$work/user" "$work/game" > "$work/after.txt"
cmp -s "$work/before.txt" "$work/after.txt" || { diff "$work/before.txt" "$work/after.txt"; fail "the second copy wrote into the player's folder"; }
cmp -s "$work/hiscore.before" "$work/user/hiscore.dat" || { fail "the high-score table changed"; }

# A crash leaves no lock behind.
kill -KILL "$pid"
wait "$pid" 2>/dev/null
{ front_to_profile; echo "50 end"; } > "$work/script.txt"
run_game 77 ./quillimo DEBUG
grep -q "already running" "$work/stderr.txt" && fail "a copy after the first one's end was held off"
echo "ok ($case_name)"
