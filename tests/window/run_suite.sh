#!/usr/bin/env bash
# Window suite: every example is built for real by kelvo6c (through its own native build
# step), started under Wine on a private Xvfb screen, photographed and clicked.
#
# Usage: run_suite.sh <kelvo6c> <work-dir> [check-name...]
#
# Each tests/window/checks/<name>.check describes one program (format: checks/README.md):
# the source to build, the title of its window and a list of steps (clicks, typed text,
# the windows and pixel changes that must follow). Without names every check is run.
#
# Everything the suite makes stays in <work-dir>: one folder per check with the copied
# source, the build log, the program's output and the screenshots, plus the Wine prefix.
# Environment:
#   KELVO_WINEPREFIX=<dir>                  a prefix to clone instead of making one (ctest sets
#                                           the build folder's shared one)
#   KELVO_WINDOW_FLAGS="name=on,other=off"  overrides the feature flags of the checks
#   KELVO_UPDATE_SCREENSHOTS=1              also writes docs/screenshots/<name>.png
#   KELVO_WINDOW_CHECKS=<dir>               reads the checks from another folder
#   KELVO_WINDOW_TIMEOUT=<seconds>          how long to wait for a program's window (40)
#   KELVO_MENU_HEIGHT=<pixels>              the menu bar's height (19, Wine's default theme)
#   KELVO_WINDOW_DPI=<dots per inch>        the screen's LogPixels in the Wine prefix (96; 192
#                                           for a screen at 200 %)
# Exit code: 0 when every check passed or was skipped, 1 when one failed, 77 when a needed
# tool is missing.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
# shellcheck source-path=SCRIPTDIR source=lib/steps.sh
. "$here/lib/steps.sh"

if [ $# -lt 2 ]; then
  echo "usage: $0 <kelvo6c> <work-dir> [check-name...]" >&2
  exit 2
fi
compiler=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2
shift 2
mkdir -p "$work"
work=$(cd "$work" && pwd)
checks_dir=${KELVO_WINDOW_CHECKS:-$here/checks}

for tool in Xvfb xdotool import identify compare wine wineserver x86_64-w64-mingw32-g++; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: '$tool' is missing (scripts/setup.sh test installs it)"
    exit 77
  fi
done

checks=()
if [ $# -gt 0 ]; then
  for name in "$@"; do checks+=("$checks_dir/$name.check"); done
else
  for file in "$checks_dir"/*.check; do checks+=("$file"); done
fi

# --- Wine: a prefix of the suite's own, no debug chatter, the MinGW runtime DLLs on the path.
# The suite's programs need a wineserver of their own (on the suite's screen, with its scale
# and stopped with the suite), so the build folder's shared prefix (KELVO_WINEPREFIX) is
# cloned afresh on every run; without one the suite makes its own once and reuses it.
# shellcheck source=../wine/prefix.sh
. "$repo/tests/wine/prefix.sh"
export WINEPREFIX="$work/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
runtime_dir=$(dirname "$(x86_64-w64-mingw32-g++ -print-file-name=libstdc++-6.dll)")
export WINEPATH="$runtime_dir"

xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" >/dev/null 2>&1 || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- Build every program first, in parallel: g++ is the slow part.
build_pids=()
for check in "${checks[@]}"; do
  name=$(basename "$check" .check)
  dir="$work/$name"
  rm -rf "$dir"
  mkdir -p "$dir"
  source_file=$(check_value "$check" source)
  prebuilt=$(check_value "$check" exe)
  if [ -n "$prebuilt" ]; then
    (cd "$(dirname "$check")" && cp "$prebuilt" "$dir/$name.exe") &
  elif [ -n "$source_file" ]; then
    # A source beside the checks is a program of the suite's own; any other is an example.
    if [ -f "$checks_dir/$source_file" ]; then
      cp "$checks_dir/$source_file" "$dir/"
    else
      cp "$repo/examples/$source_file" "$dir/" || true
    fi
    # The standard libraries, where the compiler looks first, for programs that import them.
    mkdir -p "$dir/kslib"
    cp "$repo"/kslib/*.kslib "$dir/kslib/" 2>/dev/null
    (cd "$dir" && "$compiler" "$source_file" >build.log 2>&1) &
  else
    echo "check $name names neither a source nor an exe" >"$dir/build.log"
    continue
  fi
  build_pids+=($!)
done

# --- The screen: Xvfb picks a free display and tells its number through a pipe.
display_file="$work/display"
rm -f "$display_file"
exec 3>"$display_file"
# Room for the largest example at the screen's scale.
Xvfb -displayfd 3 -screen 0 "$((1024 * ${KELVO_WINDOW_DPI:-96} / 96))x$((768 * ${KELVO_WINDOW_DPI:-96} / 96))x24" \
  -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
if ! [ -s "$display_file" ]; then
  echo "FAIL: Xvfb did not start (see $work/xvfb.log)"
  exit 1
fi
DISPLAY=":$(head -1 "$display_file" | tr -d '[:space:]')"
export DISPLAY

if [ -n "${KELVO_WINEPREFIX:-}" ]; then
  { ensure_wine_prefix "$KELVO_WINEPREFIX" && clone_wine_prefix "$KELVO_WINEPREFIX" "$WINEPREFIX"; } ||
    { echo "FAIL: no copy of the Wine prefix $KELVO_WINEPREFIX"; exit 1; }
else
  ensure_wine_prefix "$WINEPREFIX" || { echo "FAIL: no Wine prefix in $WINEPREFIX"; exit 1; }
fi
# The screen's scale: set on every run, since the prefix outlives it.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
  /d "${KELVO_WINDOW_DPI:-96}" /f >/dev/null 2>&1
wineserver -w >/dev/null 2>&1 || true

for pid in "${build_pids[@]}"; do wait "$pid"; done

# --- Run the checks one after another, so that no window hides another one.
failed=0
passed=0
skipped=0
for check in "${checks[@]}"; do
  name=$(basename "$check" .check)
  run_check "$check" "$work/$name"
  result=$?
  # Typing a letter the screen's keymap lacks makes xdotool remap a key, which Wine now and
  # then reads too late; a check that fails is run once more, and must pass then.
  if [ "$result" -ne 0 ] && [ "$result" -ne 2 ]; then
    echo "RETRY $name: its first run failed; running it once more"
    run_check "$check" "$work/$name"
    result=$?
  fi
  case $result in
    0) passed=$((passed + 1)) ;;
    2) skipped=$((skipped + 1)) ;;
    *) failed=$((failed + 1)) ;;
  esac
done

echo "window suite: $passed passed, $skipped skipped, $failed failed (artefacts in $work)"
[ "$failed" -eq 0 ]
