#!/usr/bin/env bash
# Installs, through apt-get, whatever the build and the tests need and this machine lacks.
# Usage: scripts/setup.sh [build|test|bench]   (build: only what the main job needs; bench: that
# and what the benchmarks measure with: tcc and luac as the front end's anchors, and Wine, GNU
# time, Lua 5.4 and Python 3 for the runtime benchmark)
set -euo pipefail
what=${1:-test}

need=(cmake g++ make libgtest-dev g++-mingw-w64-x86-64 lld)
if [ "$what" = test ]; then
  need+=(wine64 wine xvfb xdotool imagemagick python3 openssl time)
fi
if [ "$what" = bench ]; then
  need+=(wine64 wine python3 time tcc lua5.4)
fi

missing=()
for p in "${need[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
# The editor grammar test runs on Node.js and installs its packages with npm. A node that
# brings its own npm (not from Debian) counts too.
if [ "$what" = test ]; then
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Debian's cross g++ links with the GNU linker it was configured with; given -fuse-ld=lld it
# looks for that linker's name with ".lld" appended. Linking there to LLVM's lld (about four
# times faster on the static C++ runtime) lets the compiler use it (it checks for this name).
lld_name=/usr/bin/x86_64-w64-mingw32-ld.lld
if [ ! -e "$lld_name" ] && [ -x /usr/bin/ld.lld ]; then
  # Only a speed-up: without the link, programs are linked by GNU ld.
  $sudo ln -s ld.lld "$lld_name" ||
    echo "Note: could not make $lld_name; programs will be linked with GNU ld"
fi
