# What the whole-program test scripts share. A script called as
#   <script>.sh <stage dir> <case>
# sources this file first; it sets $stage and $case_name and makes the temporary folder $work,
# removed when the script ends, in which the game runs (so nothing it writes lands in the stage).
stage=${1:?usage: $0 <stage dir> <case>}
case_name=${2:?usage: $0 <stage dir> <case>}

work=$(mktemp -d "${TMPDIR:-/tmp}/quillimo-$(basename "$0" .sh).XXXXXX") || exit 1
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT

# fail <reason>: ends the test, with what the game wrote and left in user/.
fail() {
    echo "FAIL ($case_name): $*"
    echo "--- log"; cat "$work"/game/*_log.txt 2>/dev/null | tr -d '\r'
    echo "--- stdout"; cat "$work/stdout.txt" 2>/dev/null
    echo "--- stderr"; cat "$work/stderr.txt" 2>/dev/null
    echo "--- user"; ls -la "$work/user" 2>/dev/null
    exit 1
}

# The whole staged folder, with a user/ folder beside it as earlier versions kept it.
copy_stage() {
    cp -R "$stage"/. "$work"/ || exit 1
    mkdir -p "$work/user" || exit 1
}

. "$(dirname "$0")/front_end.sh"

# run_game <expected exit code> [VARIABLE=value...] <command> [arguments...]
# Runs the game in $work, headless, on the virtual clock, with its input from $work/script.txt;
# its output goes to $work/stdout.txt and $work/stderr.txt. The player's files (user/, the log in
# game/) go to $work too, never to the real home folder.
run_game() {
    expected=$1; shift
    (cd "$work" && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUILLIMO_TEST_CLOCK=1 \
        QUILLIMO_USER_DIR="$work" HOME="$work" XDG_DATA_HOME= \
        QUILLIMO_SCRIPT="$work/script.txt" "$@" > stdout.txt 2> stderr.txt)
    rc=$?
    [ "$rc" -eq "$expected" ] || fail "exit code $rc, expected $expected"
}

# The game's log without its CRs in $work/log.txt, and the message part of every line (after
# "HH:MM:SS : ") in $work/messages.txt.
read_log() {
    set -- "$work"/game/*_log.txt
    [ -f "$1" ] || fail "no log file in game/"
    cat "$@" | tr -d '\r' > "$work/log.txt"
    sed -n 's/^[0-2][0-9]:[0-5][0-9]:[0-5][0-9] : //p' "$work/log.txt" > "$work/messages.txt"
}
messages() {
    cat "$work/messages.txt"
}
has_line() {
    grep -qxF -- "$1" "$work/messages.txt" || fail "log lacks line: $1"
}
lacks_line() {
    grep -qxF -- "$1" "$work/messages.txt" && fail "log holds line: $1"
    return 0
}
