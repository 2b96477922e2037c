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
rm -f "$game"/user/*
# The profile file: the name line, then score, level, completed, last level time and creature
# picture as 32-bit little-endian integers, then the music and effect volumes as 32-bit floats.
python3 - "$game/user/try.user" "$level" <<'PY'
import struct, sys
with open(sys.argv[1], "wb") as f:
    f.write(b"try\r\n" + struct.pack("<5i2f", 0, int(sys.argv[2]), 0, 0, 0, 0.5, 0.5))
PY
# The game keeps a player's saves in the per-user data folder; this one lives and dies with the copy.
export XDG_DATA_HOME="$game/data"
cd "$game" && ./quillimo "$@"
