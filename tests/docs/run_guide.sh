#!/usr/bin/env bash
# Builds every example of a guide written in Markdown: each ```kelvo block is a complete
# program. A block with "// expect:" comments is a console program (it defines main()) or defines
# the script function test(); it is run
# like an end-to-end program (tests/e2e/run_program.sh) and its output compared with the
# comments. Any other block is a window program and is built into an .exe by kelvo6c with the
# real MinGW-w64 cross compiler. Blocks that show an error or a fragment use ```text instead.
#
# Usage: run_guide.sh <kelvo6c> <guide.md> <work-dir>
# The blocks are extracted afresh on every run into <work-dir>/blocks, named after the line of
# the guide where they start (block_L42.kelvo), so a failure points at the guide's line.
# Environment: KELVO_GUIDE_JOBS (default 4) blocks are built at the same time.
# Exit codes: 0 every block passed, 1 one failed, 77 no cross compiler or no Wine.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

# One block: called by the main run through xargs.
if [ "${1:-}" = --block ]; then
  compiler=$2
  block=$3
  work=$4
  name=$(basename "$block" .kelvo)
  line=${name#block_L}
  if grep -q '// expect:' "$block"; then
    # The guide names its examples' file app.kelvo in the error texts they expect.
    sed -i "/\/\/ stderr:/s/app\.kelvo/$name.kelvo/g" "$block"
    out=$(bash "$repo/tests/e2e/run_program.sh" "$compiler" "$block" "$work/run" 2>&1)
    status=$?
  else
    dir="$work/build/$name"
    rm -rf "$dir"
    mkdir -p "$dir/kslib"
    cp "$block" "$dir/"
    cp "$repo"/kslib/*.kslib "$dir/kslib/" 2>/dev/null
    cross_dir=$(dirname "$(command -v x86_64-w64-mingw32-g++)")
    out=$(cd "$dir" && PATH="$cross_dir:/usr/bin:/bin" "$compiler" "$name.kelvo" 2>&1)
    status=$?
    if [ "$status" -eq 0 ] && ! [ -f "$dir/$name.exe" ]; then
      out="$out"$'\n'"FAIL: no $name.exe was written"
      status=1
    fi
    # The executable is kept only for a block that failed.
    [ "$status" -eq 0 ] && rm -f "$dir/$name.exe"
  fi
  mkdir -p "$work/logs"
  printf '%s\n' "$out" >"$work/logs/$name.log"
  if [ "$status" -eq 0 ]; then
    echo "PASS $line"
  else
    echo "FAIL $line"
  fi
  exit "$status"
fi

if [ $# -ne 3 ]; then
  echo "usage: $0 <kelvo6c> <guide.md> <work-dir>" >&2
  exit 2
fi
compiler=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
guide=$2
mkdir -p "$3"
work=$(cd "$3" && pwd)

for tool in x86_64-w64-mingw32-g++ wine; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool not found (scripts/setup.sh test installs it)"
    exit 77
  fi
done

rm -rf "$work/blocks" "$work/logs"
mkdir -p "$work/blocks"
# A block opens with a line that is exactly ```kelvo and closes with the next ``` line.
awk -v out="$work/blocks" '
  inside && /^```[ \t]*$/ { close(file); inside = 0; next }
  inside { print > file; next }
  /^```kelvo[ \t]*$/ { file = sprintf("%s/block_L%d.kelvo", out, NR); inside = 1; printf "" > file }
  END { if (inside) { printf "the block at line %s is not closed\n", substr(file, length(out) + 9) > "/dev/stderr"; exit 1 } }
' "$guide" || { echo "FAIL: $guide has an unclosed block"; exit 1; }

blocks=("$work"/blocks/*.kelvo)
if ! [ -e "${blocks[0]}" ]; then
  echo "no kelvo blocks in $guide"
  exit 0
fi
echo "${#blocks[@]} blocks in $guide"

printf '%s\n' "${blocks[@]}" |
  xargs -P "${KELVO_GUIDE_JOBS:-4}" -I{} bash "$0" --block "$compiler" {} "$work" >"$work/results.txt"
status=$?
for line in $(sed -n 's/^FAIL //p' "$work/results.txt" | sort -n); do
  echo "--- the block at line $line of $guide:"
  tail -n 60 "$work/logs/block_L$line.log"
done
passed=$(grep -c '^PASS' "$work/results.txt")
failed=$(grep -c '^FAIL' "$work/results.txt")
echo "guide: $passed passed, $failed failed (artefacts in $work)"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
