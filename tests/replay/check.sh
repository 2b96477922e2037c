#!/bin/sh
# Runs the level replay over a fixture folder; passes when it exits with the expected code and its
# report holds the expected text.
# usage: check.sh <replay> <folder> <exit code> <text>
out=$("$1" "$2" 2>&1)
rc=$?
echo "$out"
[ "$rc" -eq "$3" ] || { echo "FAIL: exit code $rc, expected $3"; exit 1; }
printf '%s\n' "$out" | grep -qF -- "$4" || { echo "FAIL: the report lacks: $4"; exit 1; }
echo ok
