#!/bin/sh
# The player's files (profiles, high scores, the log) in the per-user folder rather than beside the
# program: runs the staged (or installed) game headless to the main menu, creating profile NEW,
# and checks where the files landed.
# usage: user_files.sh <stage dir> <case>
set -u
. "$(dirname "$0")/lib.sh"

# language menu, logo splash, START, CREATE, the name NEW and Enter, then the first row: NEW
# (or a profile listed before it).
{ front_to_profile 224; name_and_choose new; echo "120 end"; } > "$work/script.txt"

# start <program> <folder to start in> [VARIABLE=value...]: the game without QUILLIMO_USER_DIR.
start() {
    program=$1; folder=$2; shift 2
    (cd "$folder" && env -u QUILLIMO_USER_DIR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUILLIMO_TEST_CLOCK=1 \
        QUILLIMO_SCRIPT="$work/script.txt" "$@" "$program" DEBUG > "$work/stdout.txt" 2> "$work/stderr.txt")
    rc=$?
    [ "$rc" -eq 77 ] || fail "exit code $rc, expected 77"
}

# player_files <folder> [profile]: the log, the high-score table and the profile (NEW unless
# named) are there.
player_files() {
    [ -f "$1/user/hiscore.dat" ] || fail "no $1/user/hiscore.dat"
    [ -f "$1/user/${2:-NEW}.user" ] || fail "no $1/user/${2:-NEW}.user"
    set -- "$1"/game/*_log.txt
    [ -f "$1" ] || fail "no log in the player's game/ folder"
    tr -d '\r' < "$1" > "$work/log.txt"
}

case "$case_name" in
xdg)
    copy_stage
    rm -rf "$work/user"
    start ./quillimo "$work" HOME="$work/nohome" XDG_DATA_HOME="$work/data"
    player_files "$work/data/quillimo"
    [ -e "$work/user" ] && fail "user/ made beside the program"
    [ -e "$work/nohome" ] && fail "the home folder was used"
    ls "$work/game" | grep -q '_log\.txt$' && fail "a log beside the program"
    grep -qF "USER: player files in $work/data/quillimo" "$work/log.txt" || fail "the folder is not logged"
    ;;
home)
    copy_stage
    start ./quillimo "$work" HOME="$work/home" XDG_DATA_HOME=relative/is/ignored
    player_files "$work/home/.local/share/quillimo"
    ;;
move)
    # Files an earlier version kept beside the program move once; a name already taken in the
    # player's folder stays where it is, and both files keep their bytes.
    copy_stage
    printf 'OLD\r\n' > "$work/user/OLD.user"
    printf 'kept beside\r\n' > "$work/user/PAIR.user"
    mkdir -p "$work/data/quillimo/user"
    printf 'already there\r\n' > "$work/data/quillimo/user/PAIR.user"
    # Two profiles are listed now, so the first row chooses OLD.
    start ./quillimo "$work" XDG_DATA_HOME="$work/data"
    player_files "$work/data/quillimo" OLD
    [ "$(cat "$work/data/quillimo/user/OLD.user")" = "$(printf 'OLD\r\n')" ] || fail "OLD.user not moved whole"
    [ -e "$work/user/OLD.user" ] && fail "OLD.user still beside the program"
    [ "$(cat "$work/user/PAIR.user")" = "$(printf 'kept beside\r\n')" ] || fail "PAIR.user beside the program lost"
    grep -q "already there" "$work/data/quillimo/user/PAIR.user" || fail "PAIR.user in the player's folder lost"
    grep -qF "USER: user/OLD.user moved to $work/data/quillimo/user/OLD.user" "$work/log.txt" || fail "no move line"
    # Once: a second start finds nothing more to move.
    start ./quillimo "$work" XDG_DATA_HOME="$work/data"
    player_files "$work/data/quillimo" OLD
    grep -q "moved to" "$work/log.txt" && fail "moved again"
    ;;
install)
    # Installed from the build that staged the game, into a folder that is then read-only; it runs
    # from there (through the link in games/) and writes nothing into it.
    build=$(dirname "$stage")
    cmake --install "$build" --prefix "$work/prefix" > "$work/install.txt" 2>&1 || { cat "$work/install.txt"; fail "install"; }
    [ -x "$work/prefix/games/quillimo" ] || fail "no games/quillimo"
    [ -e "$work/prefix/lib/quillimo/user" ] && fail "a user/ folder installed"
    chmod -R a-w "$work/prefix"
    find "$work/prefix" | sort > "$work/before.txt"
    mkdir "$work/elsewhere"
    start "$work/prefix/games/quillimo" "$work/elsewhere" HOME="$work/home" XDG_DATA_HOME=
    find "$work/prefix" | sort > "$work/after.txt"
    chmod -R u+w "$work/prefix"
    cmp -s "$work/before.txt" "$work/after.txt" || { diff "$work/before.txt" "$work/after.txt"; fail "written into the installed folder"; }
    player_files "$work/home/.local/share/quillimo"
    grep -qF "Graphics width : 640" "$work/log.txt" || fail "the installed game did not open its display"
    grep -qF "IMAGE ERROR" "$work/log.txt" && fail "the installed game misses a picture"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
