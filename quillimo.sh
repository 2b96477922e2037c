#!/usr/bin/env bash
# Set-up, build and test in one place.
#   ./quillimo.sh run    install what is missing, build, stage the game folder and start the game
#   ./quillimo.sh test   install what is missing, build and run every test (also under ASan/UBSan)
#   ./quillimo.sh deps   only install the Debian packages
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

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

case "${1:-}" in
    deps)
        install_deps ;;
    run)
        install_deps
        build build
        cd build/stage && exec ./quillimo ;;
    test)
        install_deps
        export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
        build build
        ctest --test-dir build --output-on-failure -j "$jobs"
        build build-asan -DQUILLIMO_SANITIZE=ON -DQUILLIMO_BENCH=OFF
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
            ctest --test-dir build-asan --output-on-failure -j "$jobs"
        # The level loader against a minute of libFuzzer, seeded with the shipped levels.
        build build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUILLIMO_FUZZ=ON \
            -DQUILLIMO_TESTS=OFF -DQUILLIMO_BENCH=OFF --target run_load_level_fuzz
        ;;
    *)
        echo "usage: $0 run|test|deps" >&2; exit 2 ;;
esac
