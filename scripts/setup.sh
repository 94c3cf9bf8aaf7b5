#!/usr/bin/env bash
# Installs, through apt-get, whatever the build and the tests need and this machine lacks.
# Usage: scripts/setup.sh [build|test]   (build: only what the main job needs)
set -euo pipefail
what=${1:-test}

need=(cmake g++ make libgtest-dev g++-mingw-w64-x86-64)
if [ "$what" = test ]; then
  need+=(wine64 wine xvfb xdotool imagemagick python3 openssl time)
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
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
