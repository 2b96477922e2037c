#!/bin/sh
# The Debian package, checked as a player's machine would take it: built by CPack from the build,
# accepted by lintian (no error, no warning), its menu entry and software-centre entry valid, and
# its game started straight from the unpacked package (dpkg-deb -x into a scratch folder; nothing
# is installed into the machine): headless in the test mode through the front end to the main
# menu, QUIT and YES, a clean exit, the player's files in the home folder, and not one file of
# the unpacked tree added, changed or removed.
#   package_deb.sh BUILD_DIR
set -u
. "$(dirname "$0")/front_end.sh"
build=${1:?usage: package_deb.sh BUILD_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/quillimo-package.XXXXXX") || exit 1
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    for f in stdout stderr; do
        [ -s "$work/$f.txt" ] && { echo "--- game $f"; cat "$work/$f.txt"; }
    done
    exit 1
}

for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (./quillimo.sh deps installs it)"
done

echo "== cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/cpack.txt" 2>&1 \
    || { cat "$work/cpack.txt"; fail "cpack failed"; }
set -- "$work"/pkg/quillimo_*_*.deb
deb=$1
[ -f "$deb" ] || { cat "$work/cpack.txt"; fail "no quillimo_VERSION_ARCH.deb was made"; }
echo "$(basename "$deb")"
dpkg-deb -f "$deb" Version | grep -qx '1.05' || fail "the package's version is not 1.05"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || fail "the dependencies lack SDL: $(dpkg-deb -f "$deb" Depends)"

echo "== lintian"
lintian --fail-on error,warning "$deb" 2>&1 | grep -v '^running with root privileges' | tee "$work/lintian.txt"
[ -s "$work/lintian.txt" ] && fail "lintian has something to say about the package"
lintian --fail-on error,warning "$deb" > /dev/null 2>&1 || fail "lintian failed"

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/quillimo.desktop" || fail "the menu entry is not valid"
grep -qx 'Icon=quillimo' "$root/usr/share/applications/quillimo.desktop" || fail "the entry names another icon"
echo "== appstreamcli validate --no-net"
set -- "$root"/usr/share/metainfo/*.metainfo.xml
appstreamcli validate --no-net "$1" || fail "the software-centre entry is not valid"

# Everything a desktop looks for is at its place.
for size in 16 32 48 64 128 256; do
    [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/quillimo.png" ] || fail "no ${size} px icon"
done
for f in usr/share/icons/hicolor/scalable/apps/quillimo.svg usr/share/man/man6/quillimo.6.gz \
         usr/share/doc/quillimo/copyright usr/share/doc/quillimo/changelog.gz \
         usr/lib/quillimo/gfx/icon.png usr/lib/quillimo/maps/world.wld; do
    [ -f "$root/$f" ] || fail "the package has no $f"
done
for shot in main-menu play-1 play-2; do
    grep -q "/$shot.png<" "$1" || fail "the software-centre entry does not show $shot.png"
    [ -f "$root/usr/share/doc/quillimo/screenshots/$shot.png" ] || fail "the package has no screenshot $shot.png"
    # The entry gives every screenshot's size.
    size=$(od -An -tu1 -j16 -N8 "$root/usr/share/doc/quillimo/screenshots/$shot.png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
    grep -q "width=\"${size%x*}\" height=\"${size#*x}\">[^<]*/$shot.png<" "$1" || fail "$shot.png is $size, not as the entry says"
done

# The font is the dependency's: stand in for fonts-comfortaa, as installing it would.
font=$(readlink "$root/usr/lib/quillimo/gfx/zeroes.TTF") || fail "the font is no link"
mkdir -p "$root/usr/share/fonts/truetype/comfortaa"
ln -s /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf "$root/usr/share/fonts/truetype/comfortaa/"
[ -f "$root/usr/lib/quillimo/gfx/$font" ] || fail "the font link $font leads nowhere"

echo "== the unpacked game, to the main menu and out"
( cd "$root" && find . -printf '%p %y %m %s %T@ %l\n' | sort && find . -type f -exec md5sum {} + | sort ) \
    > "$work/before.txt"
chmod -R a-w "$root"
# Language (English, the upper of two), the logo splash, START, CREATE, a name, Enter, the new
# player, then QUIT and YES in the main menu. The "end" line would only run if the quit did not
# (exit code 77).
{ front_to_profile 224; name_and_choose deb; cat <<'SCRIPT'
120 capture main-menu
130 move 84 418
131 press 1
132 release 1
180 move 84 196
181 press 1
182 release 1
3000 end
SCRIPT
} > "$work/script.txt"
mkdir "$work/home" "$work/elsewhere"
(cd "$work/elsewhere" && env -u QUILLIMO_USER_DIR -u XDG_DATA_HOME HOME="$work/home" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUILLIMO_TEST_CLOCK=1 QUILLIMO_CAPTURE="$work" \
    QUILLIMO_SCRIPT="$work/script.txt" "$root/usr/games/quillimo" DEBUG > "$work/stdout.txt" 2> "$work/stderr.txt")
rc=$?
chmod -R u+w "$root"
[ "$rc" -eq 0 ] || fail "the game ended with code $rc, not 0 through QUIT and YES"
[ -f "$work/main-menu.png" ] || fail "the main menu was never captured"
data="$work/home/.local/share/quillimo"
[ -f "$data/user/DEB.user" ] || fail "the player was not saved in ~/.local/share/quillimo/user/"
set -- "$data"/game/*_log.txt
[ -f "$1" ] || fail "no log in ~/.local/share/quillimo/game/"
tail -n 2 "$1" | grep -q 'End of Program' || fail "the log does not end with the quit's closing lines"
grep -q 'Window icon' "$1" && fail "the window icon did not load"
( cd "$root" && find . -printf '%p %y %m %s %T@ %l\n' | sort && find . -type f -exec md5sum {} + | sort ) \
    > "$work/after.txt"
diff "$work/before.txt" "$work/after.txt" > "$work/changed.txt" \
    || { cat "$work/changed.txt"; fail "the game changed its unpacked tree"; }
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into the folder it was started from"
echo "passed: $(basename "$deb") builds, lintian is silent, the entries are valid, and the game runs from the unpacked package without writing into it"
