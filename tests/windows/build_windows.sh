#!/usr/bin/env bash
# Prepares the Windows cases: cross-builds kelvo6c.exe with the MinGW-w64 toolchain file,
# builds the fake g++.exe and makes sure of a Wine prefix: the one KELVO_WINEPREFIX names (the
# build folder's shared prefix under ctest), else <out dir>/wineprefix.
# Usage: build_windows.sh <source dir> <out dir> [<prelude dir>]
set -euo pipefail
src=$1
mkdir -p "$2"
out=$(cd "$2" && pwd)
for tool in x86_64-w64-mingw32-g++ x86_64-w64-mingw32-gcc wine wineboot wineserver; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
mkdir -p "$out"
# The package's prelude is the one precompiled by the cross compiler, the g++ that the package
# test's stand-in hands its compilations to: the host build's set in <prelude dir> (its include
# folder) when given, else a set precompiled in the Windows build folder.
if [ -n "${3:-}" ]; then
  package_prelude=(-DKELVO_PACKAGE_PRELUDE_DIR="$3")
else
  package_prelude=(-DKELVO_PACKAGE_PRELUDE_DIR= -DKELVO_PACKAGE_GXX="$(command -v x86_64-w64-mingw32-g++)")
fi
cmake -S "$src" -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64.cmake" \
      -DCMAKE_BUILD_TYPE=Release "${package_prelude[@]}" >/dev/null
cmake --build "$out/build" --target kelvo6c -j"$(nproc)"
cp "$out/build/kelvo6c.exe" "$out/kelvo6c.exe"
x86_64-w64-mingw32-gcc -O1 -Wall -Wextra -o "$out/fake_gpp.exe" "$src/tests/windows/fake_gpp.c"
x86_64-w64-mingw32-gcc -O1 -Wall -Wextra -o "$out/forwarding_gpp.exe" \
  "$src/tests/windows/forwarding_gpp.c"

# shellcheck source=../wine/prefix.sh
. "$src/tests/wine/prefix.sh"
prefix=${KELVO_WINEPREFIX:-$out/wineprefix}
ensure_wine_prefix "$prefix" || exit 1
echo "kelvo6c.exe and fake_gpp.exe are ready in $out, the Wine prefix in $prefix"
