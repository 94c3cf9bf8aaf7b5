#!/usr/bin/env bash
# Run inside xvfb-run by package_test.sh: "kelvo6c.exe hello.kelvo --normal --quiet --run" under
# Wine from another folder; once the window titled "Hello Kelvo" shows, its id goes to
# <out>/window.txt and Alt+F4 closes it. Exits with the compiler's exit code.
# Usage: run_package_hello.sh <package root> <working folder> <out folder>
root=$1
cd "$2" || exit 1
out=$3
win_root="Z:${root//\//\\}"
timeout 280 wine "$root/kelvo6c.exe" "$win_root\\examples\\hello.kelvo" --normal --quiet --run \
  >"$out/run.raw" 2>"$out/run.err" &
compiler=$!
id=$(timeout 240 xdotool search --sync --name "Hello Kelvo" | head -n 1)
if [ -n "$id" ]; then
  echo "$id" >"$out/window.txt"
  sleep 1
  xdotool windowfocus --sync "$id" key alt+F4
fi
wait "$compiler"
