#!/bin/sh
# Whole-program start-up checks: runs the staged game headless in a temporary copy of its folder
# (so the log never lands in the real stage) and checks the log, the console and the exit code.
# usage: shell_startup.sh <stage dir> <case>
set -u
. "$(dirname "$0")/lib.sh"

# Only the executable beside empty data folders.
bare_stage() {
    cp "$stage/quillimo" "$work/" || exit 1
    mkdir -p "$work/gfx" "$work/music" "$work/maps" "$work/game" "$work/user"
}

# run <expected exit code> [VARIABLE=value...] <command> [arguments...]: a short run that ends by
# itself at frame 30.
run() {
    printf '30 end\n' > "$work/script.txt"
    run_game "$@"
}

log_file() {
    read_log
    set -- "$work"/game/*_log.txt
    [ $# -eq 1 ] || fail "more than one log file"
}

case "$case_name" in
debug)
    copy_stage
    run 77 ./quillimo debug
    log_file
    # Every line carries the time prefix.
    [ "$(messages | wc -l)" -eq "$(wc -l < "$work/log.txt")" ] || fail "a line without the time prefix"
    messages | head -n 4 > "$work/header.txt"
    sed -n 1p "$work/header.txt" | grep -qE '^LOG FILE: [0-3][0-9] [A-Z][a-z][a-z] [0-9]{4} - [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$' \
        || fail "first line is not the LOG FILE line"
    sed -n 2p "$work/header.txt" | grep -qx -- '----------------------------------------------' || fail "46 dashes"
    sed -n 3p "$work/header.txt" | grep -qE '^Free memory: GC COLLECT -?[0-9]+$' || fail "GC COLLECT line"
    sed -n 4p "$work/header.txt" | grep -qE '^GCMemAlloced {12}-?[0-9]+$' || fail "GCMemAlloced line"
    # Then the sound pool, any sound that failed to load, and the display.
    messages | sed 1,4d | grep -v '^SOUND: ' | head -n 8 > "$work/display.txt"
    printf '%s\n' "Init sound channel - start" "Init sound channel - finish" \
        "Start graphics : 0" "Graphics width : 640" "Graphics height: 480" \
        "Graphics depth : 0" "Graphics hertz : 60" "---------------------------------" > "$work/want.txt"
    cmp -s "$work/display.txt" "$work/want.txt" || { diff "$work/want.txt" "$work/display.txt"; fail "display lines"; }
    lacks_line "Window 640x480 failed -> open in 800x600"
    has_line "Loading gfx - start"
    has_line "Loading gfx - finish"
    lacks_line "Window icon: gfx/icon.png could not be loaded"
    # The log file name carries the date: "game/" + "%d %b %Y" + "_log.txt".
    ls "$work/game" | grep -qE '^[0-3][0-9] [A-Z][a-z][a-z] [0-9]{4}_log\.txt$' || fail "log file name"
    # The console gets the same messages.
    grep -qF "Graphics width : 640" "$work/stdout.txt" || fail "console copy"
    ;;
nodebug)
    # Empty data folders, so every loader fails: still not a word anywhere. The program is also
    # started under the name DEBUG, which must not count as an argument.
    bare_stage
    mv "$work/quillimo" "$work/DEBUG"
    run 77 PATH="$work:$PATH" DEBUG
    set -- "$work"/game/*
    [ -e "$1" ] && fail "game/ holds a file: $1"
    for text in "LOG FILE" "Graphics width" "IMAGE ERROR" "SOUND: " "Loading gfx" "Menu Image"; do
        grep -qF "$text" "$work/stdout.txt" && fail "console shows: $text"
    done
    ;;
fail640)
    copy_stage
    run 77 QUILLIMO_FAIL_DISPLAY=640x480x0 ./quillimo DEBUG
    log_file
    has_line "Window 640x480 failed -> open in 800x600"
    lacks_line "Failed 800x600 -> try FULL SCREEN 800x600"
    has_line "Start graphics : 0"
    has_line "Graphics width : 800"
    has_line "Graphics height: 600"
    has_line "Graphics depth : 0"
    ;;
failboth)
    copy_stage
    run 77 QUILLIMO_FAIL_DISPLAY=640x480x0,800x600x0 ./quillimo Debug
    log_file
    has_line "Window 640x480 failed -> open in 800x600"
    has_line "Failed 800x600 -> try FULL SCREEN 800x600"
    has_line "Start graphics : 1"
    has_line "Graphics depth : 32"
    # The fallback lines come before the display lines.
    messages | grep -nxF "Failed 800x600 -> try FULL SCREEN 800x600" | cut -d: -f1 > "$work/a"
    messages | grep -nxF "Start graphics : 1" | cut -d: -f1 > "$work/b"
    [ "$(cat "$work/a")" -lt "$(cat "$work/b")" ] || fail "fallback logged after the display"
    ;;
nodisplay)
    copy_stage
    run 1 QUILLIMO_FAIL_DISPLAY=640x480x0,800x600x0,800x600x32 ./quillimo debug
    grep -qi "display" "$work/stderr.txt" || fail "no message on stderr"
    log_file
    has_line "Failed 800x600 -> try FULL SCREEN 800x600"
    ;;
novideo)
    # No display and no driver named: SDL would fall back on its invisible drivers and the game
    # would wait unseen. It must say so and stop, as with a driver that finds no display; the
    # invisible driver still runs when it is asked for by name.
    copy_stage
    printf '30 end\n' > "$work/script.txt"
    unseen() {
        (cd "$work" && env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy QUILLIMO_TEST_CLOCK=1 \
            QUILLIMO_USER_DIR="$work" HOME="$work" XDG_DATA_HOME= QUILLIMO_SCRIPT="$work/script.txt" "$@" \
            ./quillimo > stdout.txt 2> stderr.txt)
    }
    unseen
    rc=$?
    [ "$rc" -eq 1 ] || fail "exit code $rc without a display, expected 1"
    grep -qF "no display found" "$work/stderr.txt" || fail "no word of the missing display"
    unseen SDL_VIDEODRIVER=offscreen
    rc=$?
    [ "$rc" -eq 77 ] || fail "exit code $rc with the offscreen driver asked for, expected 77"
    ;;
missing)
    bare_stage
    run 77 ./quillimo debug
    log_file
    has_line "IMAGE ERROR: gfx/star.png"
    has_line "IMAGE ERROR: gfx/base2.png"
    has_line "IMAGE ERROR: gfx/pergamena.png"
    has_line "SOUND: music/o_move.ogg Failed to load!"
    has_line "SOUND: music/o_title_song.ogg Failed to load!"
    has_line "SOUND: music/o_seq_ok.ogg Failed to load!"
    has_line "Menu Image: 0"
    has_line "Loading gfx - finish"
    # Without its icon the window opens all the same.
    has_line "Window icon: gfx/icon.png could not be loaded"
    [ "$(messages | grep -c '^IMAGE ERROR: ')" -eq 21 ] || fail "expected 21 IMAGE ERROR lines"
    [ "$(messages | grep -c '^SOUND: .* Failed to load!$')" -eq 20 ] || fail "expected 20 SOUND lines"
    ;;
nogamedir)
    # Without a game/ folder the log has nowhere to go; the console copy still appears.
    bare_stage
    rmdir "$work/game"
    run 77 ./quillimo debug
    [ -e "$work/game" ] && fail "game/ was created"
    grep -qF "Graphics width : 640" "$work/stdout.txt" || fail "no console copy"
    grep -qF "IMAGE ERROR: gfx/star.png" "$work/stdout.txt" || fail "no console copy of a failure"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok ($case_name)"
