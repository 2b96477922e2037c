#!/bin/sh
# Runs one fuzz target for a bounded time, seeded with the shipped files its loader reads.
# usage: run.sh NAME FUZZ_BUILD_DIR STAGE_DIR SECONDS
# New inputs go to FUZZ_BUILD_DIR/NAME_corpus, a crashing input to FUZZ_BUILD_DIR/NAME-crash-...
# The exit code is libFuzzer's: 0 when nothing was found.
set -eu
name=$1; dir=$2; stage=$3; seconds=$4
corpus="$dir/${name}_corpus"
seeds="$dir/${name}_seeds"
mkdir -p "$corpus"
rm -rf "$seeds"
mkdir -p "$seeds"
max_len=65536
case "$name" in
load_level)
    cp "$stage"/maps/*.map "$seeds"/ ;;
profile)
    # The game's own layout: the name line, five numbers and the two volumes.
    printf 'ANNA\r\n\071\060\000\000\033\000\000\000\001\000\000\000\000\000\000\000\001\000\000\000\000\000\000\077\000\000\000\077' > "$seeds/full.user"
    printf 'CUT\r\n\011\003\000\000\003' > "$seeds/short.user"
    max_len=1100 ;;
hiscores)
    # Ten entries of score, level, name line, completed flag and time.
    : > "$seeds/table.dat"
    for i in 0 1 2 3 4 5 6 7 8 9; do
        printf '\020\047\000\000\001\000\000\000Quillimo\r\n\000\000\000\000\000\000\000\000' >> "$seeds/table.dat"
    done
    max_len=4200 ;;
texts)
    cp "$stage"/game/*.lang "$stage"/game/*.txt "$stage"/maps/world.wld "$seeds"/ ;;
picture)
    cp "$stage"/gfx/*.png "$seeds"/
    max_len=262144 ;;
sound)
    cp "$stage"/music/*.ogg "$seeds"/ ;;
*)
    echo "run.sh: unknown fuzz target $name" >&2; exit 2 ;;
esac
exec "$dir/${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=1024 -malloc_limit_mb=256 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$dir/$name-" "$corpus" "$seeds"
