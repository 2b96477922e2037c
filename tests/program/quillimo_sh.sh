#!/bin/sh
# usage: quillimo_sh.sh <stage dir> run <source dir>
set -u
. "$(dirname "$0")/lib.sh"
source_dir=${3:?usage: $0 <stage dir> run <source dir>}

# The script and its package list in a folder of their own; the packages count as installed,
# cmake only notes how it was called, and the "game" notes its arguments.
cp "$source_dir/quillimo.sh" "$source_dir/debian-packages.txt" "$work/" || exit 1
mkdir -p "$work/bin" "$work/build/stage"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/dpkg"
printf '#!/bin/sh\necho "$*" >> "%s/cmake.txt"\n' "$work" > "$work/bin/cmake"
printf '#!/bin/sh\nprintf "%%s|" "$@" > "%s/args.txt"\n' "$work" > "$work/build/stage/quillimo"
chmod +x "$work/bin/dpkg" "$work/bin/cmake" "$work/build/stage/quillimo"

PATH="$work/bin:$PATH" bash "$work/quillimo.sh" run DEBUG "two words" > "$work/stdout.txt" 2> "$work/stderr.txt" \
    || fail "quillimo.sh run failed"
[ "$(cat "$work/args.txt" 2>/dev/null)" = "DEBUG|two words|" ] || fail "the game got: $(cat "$work/args.txt" 2>/dev/null)"
grep -q -- "--build build .*--target quillimo_stage" "$work/cmake.txt" || fail "not only the game built: $(cat "$work/cmake.txt")"
exit 0
