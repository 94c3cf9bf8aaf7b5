#!/usr/bin/env bash
# The main job: set up, build the compiler (only the compiler: the tests are built by
# scripts/test.sh), and compile an example into a Windows .exe.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
cmake -S . -B build >/dev/null
targets=(kelvo6c)
# The manifest resource that window programs link, when this checkout builds one.
if cmake --build build --target help 2>/dev/null | grep -q '\bkelvo_resource\b'; then
  targets+=(kelvo_resource)
fi
cmake --build build -j"$(nproc)" --target "${targets[@]}"
build/kelvo6c "${1:-examples/hello.kelvo}"
