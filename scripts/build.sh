#!/usr/bin/env bash
# The main job: set up, build the compiler, and compile an example into a Windows .exe.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"
build/kelvo6c "${1:-examples/hello.kelvo}"
