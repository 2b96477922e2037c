#!/usr/bin/env bash
# Set-up, build and test in one place.
#   ./quillimo.sh run [ARGS]  install what is missing, build and stage the game alone and start it
#                        with ARGS (e.g. DEBUG)
#   ./quillimo.sh test   install what is missing, build and run every test (also under ASan/UBSan)
#                        and every fuzz target for a short while; ends with one line per stage
#   ./quillimo.sh package  install what is missing, build, and pack the Debian package into
#                        build/package/ (cmake/package.cmake says what goes where)
#   ./quillimo.sh deps   only install the Debian packages
#
# QUILLIMO_JOBS=N limits every parallel step to N at a time, for a shared machine: the builds,
# CTest, the fuzzers run side by side and the level replay's workers. Every core by default.
set -euo pipefail
cd "$(dirname "$0")"
jobs=${QUILLIMO_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "QUILLIMO_JOBS must be a whole number from 1 up, not '$jobs'" >&2
    exit 2
fi
export QUILLIMO_JOBS=$jobs   # the level replay, which CTest runs, takes its worker count from it

install_deps() {
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done < debian-packages.txt
    [[ ${#missing[@]} -eq 0 ]] && return 0
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
}

build() {   # build DIR [cmake options...] [--target NAME]
    local dir=$1; shift
    local target=()
    if [[ $# -ge 2 && "${*: -2:1}" == "--target" ]]; then
        target=(--target "${*: -1}")
        set -- "${@:1:$#-2}"
    fi
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" "${target[@]}"
}

# The test command runs in stages; each one's verdict is kept for the summary at the end, and
# any failed stage fails the command.
summary=()
failed=0
stage() {   # stage DESCRIPTION COMMAND...
    local name=$1; shift
    local start=$SECONDS
    echo "== $name"
    if "$@"; then
        summary+=("pass  $name ($((SECONDS - start)) s)")
    else
        summary+=("FAIL  $name ($((SECONDS - start)) s)")
        failed=$((failed + 1))
    fi
}

normal_tests() {
    build build && ctest --test-dir build --output-on-failure -j "$jobs"
}

sanitizer_tests() {
    build build-asan -DQUILLIMO_SANITIZE=ON -DQUILLIMO_BENCH=OFF &&
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
            ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

# Every file loader against libFuzzer for a short while (fuzz/run.sh, QUILLIMO_FUZZ_SECONDS each),
# side by side. Their output is long and goes to build-fuzz/logs/; only a failure shows its end.
fuzz_stages() {
    local logs=build-fuzz/logs
    mkdir -p "$logs"
    local start=$SECONDS
    echo "== fuzz targets: building (log in $logs/build.log)"
    if ! build build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUILLIMO_FUZZ=ON \
            -DQUILLIMO_TESTS=OFF -DQUILLIMO_BENCH=OFF --target quillimo_fuzzers > "$logs/build.log" 2>&1; then
        tail -n 40 "$logs/build.log"
        summary+=("FAIL  fuzz targets: build ($((SECONDS - start)) s, log $logs/build.log)")
        failed=$((failed + 1))
        return 0
    fi
    local seconds
    seconds=$(sed -n 's/^QUILLIMO_FUZZ_SECONDS:STRING=//p' build-fuzz/CMakeCache.txt)
    local targets=(load_level profile hiscores texts picture sound)
    declare -A pids
    start=$SECONDS
    echo "== fuzz targets: ${targets[*]}, ${seconds} s each, side by side, at most $jobs at a time"
    # Every target runs for the same time, so they go in groups of at most $jobs.
    local i
    for ((i = 0; i < ${#targets[@]}; i++)); do
        t=${targets[$i]}
        sh fuzz/run.sh "$t" build-fuzz/fuzz build-fuzz/stage "$seconds" > "$logs/$t.log" 2>&1 &
        pids[$t]=$!
        if (( (i + 1) % jobs == 0 )); then wait "${pids[@]}" 2>/dev/null || true; fi
    done
    for t in "${targets[@]}"; do
        if wait "${pids[$t]}"; then
            local runs
            runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$t.log")
            summary+=("pass  fuzz $t (${runs:-?} inputs in ${seconds} s, log $logs/$t.log)")
        else
            echo "-- fuzz $t failed; the end of $logs/$t.log:"
            tail -n 60 "$logs/$t.log"
            summary+=("FAIL  fuzz $t (log $logs/$t.log)")
            failed=$((failed + 1))
        fi
    done
}

case "${1:-}" in
    deps)
        install_deps ;;
    run)
        # Only the game and its data; further arguments go to the game (e.g. DEBUG).
        install_deps
        build build --target quillimo_stage
        shift
        cd build/stage && exec ./quillimo "$@" ;;
    package)
        install_deps
        build build
        cpack -G DEB --config build/CPackConfig.cmake -B build/package
        ls build/package/quillimo_*.deb ;;
    test)
        install_deps
        export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
        started=$SECONDS
        stage "normal build and tests" normal_tests
        stage "sanitizer build and tests (ASan, UBSan)" sanitizer_tests
        fuzz_stages
        echo
        echo "== ./quillimo.sh test: summary"
        printf '%s\n' "${summary[@]}"
        if [[ $failed -eq 0 ]]; then
            echo "PASSED: every stage, in $(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s"
        else
            echo "FAILED: $failed stage(s); see above"
            exit 1
        fi
        ;;
    *)
        echo "usage: $0 run|test|package|deps" >&2; exit 2 ;;
esac
