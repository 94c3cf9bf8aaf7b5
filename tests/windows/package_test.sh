#!/usr/bin/env bash
# The Windows package: "cpack -G ZIP" in the Windows build folder that build_windows.sh
# prepared, unpacked, with the recording fake g++.exe as tools\bin\g++.exe; kelvo6c.exe,
# started under Wine from another working folder, must build examples\hello.kelvo with the
# package's own libraries, resource.o and precompiled prelude, by its own search alone. Then,
# with a g++.exe in tools\bin that really compiles (forwarding_gpp.c hands the work to the
# cross compiler), "kelvo6c.exe hello.kelvo --normal --run" on a private X screen must build
# hello.exe and start it; the test closes its window and the compiler ends with its code, 0.
# Usage: package_test.sh <dir prepared by build_windows.sh>
# (the Wine prefix is the one KELVO_WINEPREFIX names, else the prepared dir's own)
set -u
prepared=$(cd "$1" && pwd)
build="$prepared/build"

cmake --build "$build" -j6 >"$prepared/package-build.log" 2>&1 ||
  { tail -n 30 "$prepared/package-build.log"; echo "FAIL: the Windows build failed"; exit 1; }
rm -f "$build"/kelvo6c-*-win64.zip
(cd "$build" && cpack -G ZIP) >"$prepared/cpack.log" 2>&1 ||
  { tail -n 30 "$prepared/cpack.log"; echo "FAIL: cpack failed"; exit 1; }
# cpack's staging copy of the package's contents (over half a GB) is made afresh on every run;
# the zip, which the test unpacks, is kept only when the test fails.
rm -rf "$build/_CPack_Packages"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip="$build/kelvo6c-$version-win64.zip"
[ -f "$zip" ] || { cat "$prepared/cpack.log"; echo "FAIL: no $(basename "$zip")"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && cmake -E tar xf "$zip") || { echo "FAIL: the zip does not unpack"; exit 1; }
root="$tmp/kelvo6c-$version-win64"

status=0
fail() { echo "FAIL: $*"; status=1; }
for entry in kelvo6c.exe README.txt kslib/normal.kslib kslib/math.kslib tools/resource.o \
             examples/hello.kelvo docs/language.md editors/vscode/package.json \
             editors/vscode/syntaxes/kelvo.tmLanguage.json tools/include/kelvo6c-prelude.h \
             tools/include/kelvo6c-prelude.h.gch tools/include/kelvo6c-prelude.h.gch.size; do
  [ -f "$root/$entry" ] || fail "the package has no $entry"
done
# No folder of the build's own (an empty examples/code_generation, say): tools/bin, where
# MinGW-w64 goes, is the only empty one.
empty=$(cd "$root" && find . -mindepth 1 -type d -empty | sort | tr '\n' ' ')
[ "$empty" = "./tools/bin " ] || fail "empty folders other than tools/bin: $empty"
if x86_64-w64-mingw32-objdump -h "$root/kelvo6c.exe" | grep -q '\.debug_'; then
  fail "kelvo6c.exe is not stripped"
fi
if [ -d "$root/tools/bin" ]; then
  [ -z "$(ls -A "$root/tools/bin")" ] || fail "tools/bin is not empty"
else
  fail "the package has no tools/bin folder"
fi
[ "$status" -eq 0 ] || { (cd "$tmp" && find . | sort | head -n 60); exit 1; }

cp "$prepared/fake_gpp.exe" "$root/tools/bin/g++.exe"
mkdir -p "$tmp/elsewhere"
win_root="Z:${root//\//\\}"
export WINEPREFIX="${KELVO_WINEPREFIX:-$prepared/wineprefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
(cd "$tmp/elsewhere" && timeout 240 wine "$root/kelvo6c.exe" "$win_root\\examples\\hello.kelvo" \
   --normal) >"$tmp/stdout.raw" 2>"$tmp/stderr.txt"
code=$?
tr -d '\r' <"$tmp/stdout.raw" >"$tmp/stdout.txt"

[ "$code" -eq 0 ] || fail "kelvo6c.exe exited with $code"
[ "$(tail -n 1 "$tmp/stdout.txt")" = "=== Build complete! ===" ] || fail "the build did not complete"
# The libraries come from the package's kslib folder beside the compiler.
grep -q "^Loading: .*kslib.normal\.kslib$" "$tmp/stdout.txt" || fail "normal.kslib was not loaded"
grep -q "^Loading: .*string\.kslib$" "$tmp/stdout.txt" || fail "the imports of normal.kslib were not loaded"
grep -q "^ReplacementTable ([1-9][0-9]* functions):$" "$tmp/stdout.txt" ||
  fail "no library function was read"

cmdline="$root/tools/bin/g++.exe.cmdline"
if [ -f "$cmdline" ]; then
  line=$(tr -d '\r' <"$cmdline")
  for part in "\"$win_root\\tools\\bin\\g++.exe\" " \
              " \"$win_root\\examples\\code_generation\\main.cpp\" \"$win_root\\tools\\resource.o\" " \
              " -include \"$win_root\\tools\\include\\kelvo6c-prelude.h\" " \
              " -o \"$win_root\\examples\\hello.exe\" " \
              " -I\"$win_root\\tools\\include\" -I\"$win_root\\tools\\kslib\" " \
              " -mwindows -Wl,--stack,268435456 -static"; do
    [[ $line == *"$part"* ]] || fail "the g++ command line lacks: $part"
  done
  [ -f "$root/examples/hello.exe" ] || fail "the fake g++ was not asked for examples\\hello.exe"
else
  fail "g++.exe in tools\\bin was not started"
fi
if [ "$status" -ne 0 ]; then
  echo "--- kelvo6c.exe said:"
  cat "$tmp/stdout.txt"
  [ -f "$cmdline" ] && { echo "--- g++ was started as:"; cat "$cmdline"; }
fi
[ "$status" -eq 0 ] || exit 1

# A real build and run: the forwarding g++.exe in tools\bin and the Unix script it starts.
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "PASS: $(basename "$zip") (built with the fake g++ only: no xvfb-run or xdotool)"
  rm -f "$zip"
  exit 0
fi
here=$(cd "$(dirname "$0")" && pwd)
rm -f "$root/examples/hello.exe" "$root/tools/bin/g++.exe".*
cp "$prepared/forwarding_gpp.exe" "$root/tools/bin/g++.exe"
cp "$here/forward_to_cross_gpp.sh" "$tmp/forward.sh"
chmod +x "$tmp/forward.sh"
command -v x86_64-w64-mingw32-g++ >"$tmp/forward.sh.gxx"
printf '%s\n' "Z:${tmp//\//\\}\\forward.sh" >"$root/tools/bin/g++.exe.forward"
# The window needs a wineserver on this test's own screen: the shared prefix's one may have
# been started by a suite without a display, and its windows would never show. A private
# copy of the prefix gets a wineserver of its own, stopped before the copy goes.
# shellcheck source=../wine/prefix.sh
. "$here/../wine/prefix.sh"
clone_wine_prefix "$WINEPREFIX" "$tmp/gui-prefix" || { echo "FAIL: no copy of $WINEPREFIX"; exit 1; }
export WINEPREFIX="$tmp/gui-prefix"
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$tmp"' EXIT
timeout 295 xvfb-run -a bash "$here/run_package_hello.sh" "$root" "$tmp/elsewhere" "$tmp" \
  >"$tmp/xvfb.log" 2>&1
code=$?
[ -s "$tmp/window.txt" ] || fail "no window titled 'Hello Kelvo' appeared"
[ "$code" -eq 0 ] || fail "kelvo6c.exe --run exited with $code"
if [ -f "$root/examples/hello.exe" ]; then
  [ "$(head -c 2 "$root/examples/hello.exe")" = MZ ] || fail "hello.exe is not a program"
else
  fail "hello.exe was not built"
fi
# The package's prelude was made by this very g++, so it is named on the command line.
grep -q -- ' -include ' "$root/tools/bin/g++.exe.cmdline" 2>/dev/null ||
  fail "the prelude was not named on the g++ command line"
if [ "$status" -ne 0 ]; then
  echo "--- kelvo6c.exe --run said:"
  tr -d '\r' <"$tmp/run.raw" 2>/dev/null
  head -n 20 "$tmp/run.err" "$root/tools/bin/g++.exe.request.log" 2>/dev/null
fi
[ "$status" -eq 0 ] && echo "PASS: $(basename "$zip"), built and run" && rm -f "$zip"
exit $status
