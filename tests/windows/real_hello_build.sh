#!/usr/bin/env bash
# The main job for real: with Debian's MinGW-w64 cross compiler on PATH, kelvo6c builds
# examples/hello.kelvo into a Windows GUI executable beside the source.
# Usage: real_hello_build.sh <kelvo6c> <source dir>
set -u
compiler=$1
src=$2
cross=$(command -v x86_64-w64-mingw32-g++) || {
  echo "x86_64-w64-mingw32-g++ is not installed (scripts/setup.sh installs it)"
  exit 1
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$src/examples/hello.kelvo" "$tmp/hello.kelvo"

(cd "$tmp" && PATH="$(dirname "$cross"):/usr/bin:/bin" "$compiler" hello.kelvo) > "$tmp/log" 2>&1
code=$?
status=0
fail() { echo "--- $1"; status=1; }
[ "$code" = 0 ] || fail "exit code $code"
[ "$(tail -n 1 "$tmp/log")" = "=== Build complete! ===" ] || fail "the log does not end with the build line"
grep -qxF "  Output: $tmp/hello.exe" "$tmp/log" || fail "no Output line for $tmp/hello.exe"
if [ -f "$tmp/hello.exe" ]; then
  # A PE image: "MZ" at the start and "PE\0\0" at the offset stored at 0x3C.
  [ "$(head -c 2 "$tmp/hello.exe")" = MZ ] || fail "hello.exe has no MZ header"
  pe_offset=$(od -An -t u4 -j 60 -N 4 "$tmp/hello.exe" | tr -d ' ')
  [ "$(od -An -c -j "$pe_offset" -N 4 "$tmp/hello.exe" | tr -d ' ')" = 'PE\0\0' ] ||
    fail "hello.exe has no PE signature"
else
  fail "hello.exe was not written"
fi
[ -e "$tmp/code_generation/main.cpp" ] && fail "main.cpp was not cleaned up"
[ "$status" = 0 ] || cat "$tmp/log"
exit $status
