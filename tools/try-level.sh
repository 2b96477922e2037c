#!/usr/bin/env bash
# Try one level in the real game: tools/try-level.sh N [game arguments...]
# Builds the game, copies the staged folder into a temporary one with a profile "try" standing at
# level N, and starts the game there. Choose "try" on the profile screen and press START. The
# player's own profiles and high scores are never touched: the copy keeps its saves to itself.
set -euo pipefail
cd "$(dirname "$0")/.."
level=${1:?usage: tools/try-level.sh LEVEL [DEBUG]}
shift
[[ "$level" =~ ^[0-9]+$ ]] || { echo "try-level: the level is a number" >&2; exit 2; }
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target quillimo quillimo_stage
[[ -f "build/stage/maps/$level.map" ]] || { echo "try-level: there is no level $level" >&2; exit 1; }

game=$(mktemp -d "${TMPDIR:-/tmp}/quillimo-try.XXXXXX")
trap 'rm -rf "$game"' EXIT
cp -r build/stage/. "$game/"
# The copy keeps its player's files in a folder of its own.
export QUILLIMO_USER_DIR="$game/data"
mkdir -p "$QUILLIMO_USER_DIR/user" "$QUILLIMO_USER_DIR/game"
# The profile file: the name line, then score, level, completed, last level time and creature
# picture as 32-bit little-endian integers, then the music and effect volumes as 32-bit floats.
le32() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))\\$(printf %03o $((($1 >> 16) & 255)))\\$(printf %03o $((($1 >> 24) & 255)))"; }
half=$((0x3f000000))   # 0.5 as a 32-bit float
{ printf 'try\r\n'; le32 0; le32 "$level"; le32 0; le32 0; le32 0; le32 $half; le32 $half; } \
    > "$QUILLIMO_USER_DIR/user/try.user"
cd "$game" && ./quillimo "$@"
