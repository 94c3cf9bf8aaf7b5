#!/usr/bin/env bash
# "--run" for real: kelvo6c builds a window program with the MinGW-w64 cross compiler and runs
# it under Wine on a private X screen. The program prints a line and ends itself from its load
# handler with exit code 3, which must be the compiler's; with --quiet the program's line is
# all that standard output shows.
# Usage: run_option.sh <kelvo6c> <work root>
# Exit codes: 0 pass, 1 fail, 77 skipped (no cross compiler, Wine or xvfb-run).
set -u
compiler=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
mkdir -p "$2"
work_root=$(cd "$2" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
for tool in x86_64-w64-mingw32-g++ wine xvfb-run; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool not found"; exit 77; }
done

work="$work_root/run_option"
rm -rf "$work"
mkdir -p "$work/kslib"

# The window needs a wineserver on this test's own screen, which the shared prefix's one may not
# have: the program runs in a private copy of the build folder's prefix (KELVO_WINEPREFIX, set by
# ctest, else <work root>/wineprefix), whose wineserver is stopped before the copy goes.
# shellcheck source=../wine/prefix.sh
. "$repo/tests/wine/prefix.sh"
export WINEDEBUG=-all
shared_prefix="${KELVO_WINEPREFIX:-$work_root/wineprefix}"
ensure_wine_prefix "$shared_prefix" || { echo "FAIL: no Wine prefix in $shared_prefix"; exit 1; }
export WINEPREFIX="$work/wineprefix"
clone_wine_prefix "$shared_prefix" "$WINEPREFIX" || { echo "FAIL: no copy of $shared_prefix"; exit 1; }
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$WINEPREFIX"' EXIT
cp "$repo/kslib/system.kslib" "$work/kslib/"
cat >"$work/quick.kelvo" <<'KELVO'
import "system.kslib";

kelvo Quick {
    title = "Quick";
    width = 200;
    height = 100;
}

Quick.script {
    on Quick.load {
        print("started");
        exit(3);
    }
}
KELVO
cross_dir=$(dirname "$(command -v x86_64-w64-mingw32-g++)")
wine_dir=$(dirname "$(command -v wine)")
(cd "$work" && PATH="$cross_dir:$wine_dir:/usr/bin:/bin" timeout 280 xvfb-run -a \
   "$compiler" quick.kelvo --quiet --run -- one two) >"$work/stdout.txt" 2>"$work/stderr.txt"
code=$?
status=0
[ "$code" -eq 3 ] || { echo "FAIL: exit code $code, expected the program's 3"; status=1; }
[ "$(tr -d '\r' <"$work/stdout.txt")" = started ] ||
  { echo "FAIL: standard output is not just the program's line:"; cat "$work/stdout.txt"; status=1; }
[ -f "$work/quick.exe" ] || { echo "FAIL: quick.exe was not built"; status=1; }
[ "$status" -eq 0 ] && echo PASS || head -n 20 "$work/stderr.txt"
exit $status
