#!/bin/sh
# Runs the level replay over a fixture folder; passes when it exits with the expected code and its
# report holds the expected text. Options after the text go to the replay before the folder.
# usage: check.sh <replay> <folder> <exit code> <text> [option ...]
replay=$1 folder=$2 code=$3 text=$4
shift 4
out=$("$replay" "$@" "$folder" 2>&1)
rc=$?
echo "$out"
[ "$rc" -eq "$code" ] || { echo "FAIL: exit code $rc, expected $code"; exit 1; }
printf '%s\n' "$out" | grep -qF -- "$text" || { echo "FAIL: the report lacks: $text"; exit 1; }
echo ok
