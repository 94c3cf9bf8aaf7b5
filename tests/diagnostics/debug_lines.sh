#!/usr/bin/env bash
# A debug build's generated C++ carries #line directives: the MinGW-w64 preprocessor must
# attribute each statement to its line of the Kelvo source, and the text between statements
# to the generated files again; the program must still compile.
# Usage: debug_lines.sh <kelvo6c>
set -u
compiler=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1 || { echo "SKIP: no cross compiler"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/my src"
cd "$tmp/my src" || exit 1
cat >lines.kelvo <<'KELVO'
app.script {
    twice(x) {
        return x * 2;
    }
    test() {
        value a = 1;
        if (a > 0) {
            print(twice(a));
        }
    }
}
KELVO
PATH= "$compiler" lines.kelvo --debug --keep-cpp >log.txt 2>&1
[ -f code_generation/import.hpp ] || { cat log.txt; echo "FAIL: nothing generated"; exit 1; }

status=0
fail() { echo "FAIL: $*"; status=1; }
x86_64-w64-mingw32-g++ -std=c++17 -E code_generation/main.cpp -o preprocessed.txt 2>gpp.log ||
  { head -20 gpp.log; fail "the generated program does not preprocess"; }
source_file="$tmp/my src/lines.kelvo"
# The preprocessor writes "# <line> "<file>"" where the attribution changes.
for line in 3 6 7 8; do
  grep -qF "# $line \"$source_file\"" preprocessed.txt || fail "no statement attributed to line $line"
done
grep -qE "^# [0-9]+ \"$tmp/my src/code_generation/import.hpp\"" preprocessed.txt ||
  fail "the header's own text is not attributed to import.hpp again"
x86_64-w64-mingw32-g++ -std=c++17 -fsyntax-only code_generation/main.cpp 2>gpp.log ||
  { head -20 gpp.log; fail "the generated program does not compile"; }
[ "$status" -eq 0 ] && echo "PASS"
exit $status
