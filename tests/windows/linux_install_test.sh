#!/usr/bin/env bash
# "cmake --install" on Linux: the installed compiler, started from another folder, finds the
# installed libraries and resource.o by its own search, and the cross compiler on PATH (a
# recording stand-in here).
# Usage: linux_install_test.sh <build dir> <source dir>
set -u
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; echo "FAIL: cmake --install failed"; exit 1; }

status=0
fail() { echo "FAIL: $*"; status=1; }
for entry in bin/kelvo6c bin/kslib/normal.kslib bin/kslib/string.kslib bin/resource.o; do
  [ -f "$prefix/$entry" ] || fail "the installation has no $entry"
done

mkdir -p "$tmp/path" "$tmp/work"
cp "$src/tests/golden/fake_gpp.sh" "$tmp/path/x86_64-w64-mingw32-g++"
chmod +x "$tmp/path/x86_64-w64-mingw32-g++"
cp "$src/examples/hello.kelvo" "$tmp/work/"
(cd "$tmp/work" && PATH="$tmp/path" KELVO_GOLDEN_WORK="$tmp" "$prefix/bin/kelvo6c" hello.kelvo \
   --normal) >"$tmp/stdout.txt" 2>&1 || fail "the installed compiler failed"
grep -qxF "Loading: $prefix/bin/kslib/normal.kslib" "$tmp/stdout.txt" ||
  fail "normal.kslib was not loaded from the installation"
args="$tmp/path/x86_64-w64-mingw32-g++.args"
if [ -f "$args" ]; then
  grep -qxF "\$WORK/prefix/bin/resource.o" "$args" || fail "g++ was not given the installed resource.o"
  grep -qxF -- "\$WORK/work/hello.exe" "$args" || fail "g++ was not asked for hello.exe"
else
  fail "the cross compiler on PATH was not started"
fi
if [ "$status" -ne 0 ]; then
  cat "$tmp/stdout.txt"
  [ -f "$args" ] && cat "$args"
fi
[ "$status" -eq 0 ] && echo "PASS"
exit $status
