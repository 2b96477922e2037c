#!/bin/sh
# usage: quillimo_sh.sh <stage dir> <case> <source dir>
#   run:  ./quillimo.sh run builds the staged game alone and passes its arguments to the game
#   jobs: QUILLIMO_JOBS=2 ./quillimo.sh test builds and tests with 2 jobs and runs at most 2
#         fuzz targets at a time; a QUILLIMO_JOBS that is no count is refused
set -u
. "$(dirname "$0")/lib.sh"
source_dir=${3:?usage: $0 <stage dir> <case> <source dir>}

# The script and its package list in a folder of their own; the packages count as installed,
# cmake only notes how it was called, and the "game" notes its arguments.
cp "$source_dir/quillimo.sh" "$source_dir/debian-packages.txt" "$work/" || exit 1
mkdir -p "$work/bin" "$work/build/stage"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/dpkg"
printf '#!/bin/sh\necho "$*" >> "%s/cmake.txt"\n' "$work" > "$work/bin/cmake"
printf '#!/bin/sh\nprintf "%%s|" "$@" > "%s/args.txt"\n' "$work" > "$work/build/stage/quillimo"
chmod +x "$work/bin/dpkg" "$work/bin/cmake" "$work/build/stage/quillimo"

case "$case_name" in
run)
    PATH="$work/bin:$PATH" bash "$work/quillimo.sh" run DEBUG "two words" > "$work/stdout.txt" 2> "$work/stderr.txt" \
        || fail "quillimo.sh run failed"
    [ "$(cat "$work/args.txt" 2>/dev/null)" = "DEBUG|two words|" ] || fail "the game got: $(cat "$work/args.txt" 2>/dev/null)"
    grep -q -- "--build build .*--target quillimo_stage" "$work/cmake.txt" || fail "not only the game built: $(cat "$work/cmake.txt")"
    ;;
jobs)
    # ctest notes how it was called; each fuzz run notes how many runs are going on beside it.
    printf '#!/bin/sh\necho "ctest $* QUILLIMO_JOBS=$QUILLIMO_JOBS" >> "%s/cmake.txt"\n' "$work" > "$work/bin/ctest"
    chmod +x "$work/bin/ctest"
    mkdir -p "$work/fuzz" "$work/build-fuzz" "$work/running"
    echo "QUILLIMO_FUZZ_SECONDS:STRING=1" > "$work/build-fuzz/CMakeCache.txt"
    cat > "$work/fuzz/run.sh" <<SCRIPT
mkdir "$work/running/\$1"
ls "$work/running" | wc -l >> "$work/side_by_side.txt"
sleep 1
rmdir "$work/running/\$1"
SCRIPT
    QUILLIMO_JOBS=2 PATH="$work/bin:$PATH" bash "$work/quillimo.sh" test > "$work/stdout.txt" 2> "$work/stderr.txt" \
        || fail "quillimo.sh test failed"
    grep -q "^--build build -j 2" "$work/cmake.txt" || fail "the build did not get -j 2: $(cat "$work/cmake.txt")"
    grep -q "^--build build-fuzz -j 2" "$work/cmake.txt" || fail "the fuzz build did not get -j 2"
    grep -q "^ctest --test-dir build .*-j 2 QUILLIMO_JOBS=2$" "$work/cmake.txt" || fail "CTest did not get -j 2: $(cat "$work/cmake.txt")"
    [ "$(wc -l < "$work/side_by_side.txt")" -eq 6 ] || fail "not every fuzz target ran"
    [ "$(sort -n "$work/side_by_side.txt" | tail -n 1)" -le 2 ] || fail "more than 2 fuzz targets at a time: $(sort -n "$work/side_by_side.txt" | tail -n 1)"
    QUILLIMO_JOBS=many PATH="$work/bin:$PATH" bash "$work/quillimo.sh" test > "$work/stdout.txt" 2> "$work/stderr.txt" \
        && fail "QUILLIMO_JOBS=many was taken"
    grep -q "QUILLIMO_JOBS must be a whole number" "$work/stderr.txt" || fail "no word on a bad QUILLIMO_JOBS"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
