#!/usr/bin/env bash
# The precompiled prelude for real: kelvo6c, copied into <tmp>/kelvo/bin beside a g++.exe that
# runs Debian's MinGW-w64 cross compiler with -Winvalid-pch -H, and with the preludes that the
# build made in <tmp>/kelvo/include, builds a window program and a printing program with and
# without --debug. Each build must name the prelude that fits and g++ must load its .gch
# ("! ...gch" in the -H listing, no invalid-PCH warning). A .gch of the wrong flavour must make
# g++ fall back to the wrapper's text and still build.
# Usage: precompiled_prelude_used.sh <kelvo6c> <source dir> <prelude dir>
set -u
compiler=$1
src=$2
preludes=$3
cross=$(command -v x86_64-w64-mingw32-g++) || {
  echo "x86_64-w64-mingw32-g++ is not installed (scripts/setup.sh installs it)"
  exit 1
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/kelvo/bin" "$tmp/kelvo/include"
cp "$compiler" "$tmp/kelvo/bin/kelvo6c"
cat > "$tmp/kelvo/bin/g++.exe" <<SCRIPT
#!/bin/sh
exec "$cross" "\$@" -Winvalid-pch -H 2>"\$0.log"
SCRIPT
chmod +x "$tmp/kelvo/bin/g++.exe"
for f in "$preludes"/kelvo6c-prelude*; do ln -s "$f" "$tmp/kelvo/include/"; done
cp "$src/examples/hello.kelvo" "$tmp/hello.kelvo"
printf 'app.script {\n    test() {\n        print("hi");\n    }\n}\n' > "$tmp/printing.kelvo"

status=0
fail() { echo "--- $1"; status=1; }
# build <source> <expected prelude stem> [--debug]: the build succeeds and uses that prelude.
build() {
  local source=$1 stem=$2
  shift 2
  (cd "$tmp" && PATH=/usr/bin:/bin ./kelvo/bin/kelvo6c "$source" "$@") > "$tmp/log" 2>&1 ||
    { fail "$source $*: exit code $?"; cat "$tmp/log"; return; }
  grep -qF -- "-include \"$tmp/kelvo/include/$stem.h\"" "$tmp/log" ||
    fail "$source $*: the command line does not name $stem.h"
}
used() {
  local source=$1 stem=$2
  grep -q "^! .*/kelvo/include/$stem.h.gch$" "$tmp/kelvo/bin/g++.exe.log" ||
    { fail "$source: g++ did not use $stem.h.gch"; head -n 5 "$tmp/kelvo/bin/g++.exe.log"; }
  grep -i "invalid\|warning" "$tmp/kelvo/bin/g++.exe.log" && fail "$source: g++ warned"
}
build hello.kelvo kelvo6c-prelude && used hello.kelvo kelvo6c-prelude
build hello.kelvo kelvo6c-prelude-debug --debug && used hello.kelvo kelvo6c-prelude-debug
build printing.kelvo kelvo6c-prelude-print && used printing.kelvo kelvo6c-prelude-print
build printing.kelvo kelvo6c-prelude-print-debug --debug &&
  used printing.kelvo kelvo6c-prelude-print-debug

# A .gch built without -g cannot serve a build with -g: g++ reads the wrapper's text instead.
rm "$tmp/kelvo/include/kelvo6c-prelude-debug.h.gch" "$tmp/kelvo/include/kelvo6c-prelude-debug.h.gch.size"
ln -s "$preludes/kelvo6c-prelude.h.gch" "$tmp/kelvo/include/kelvo6c-prelude-debug.h.gch"
cp "$preludes/kelvo6c-prelude.h.gch.size" "$tmp/kelvo/include/kelvo6c-prelude-debug.h.gch.size"
build hello.kelvo kelvo6c-prelude-debug --debug
grep -q "^x .*/kelvo/include/kelvo6c-prelude-debug.h.gch$" "$tmp/kelvo/bin/g++.exe.log" ||
  fail "the wrong .gch was not refused"
[ -f "$tmp/hello.exe" ] || fail "hello.exe was not built from the wrapper's text"
exit $status
