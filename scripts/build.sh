#!/usr/bin/env bash
# The main job: set up, build the compiler (only the compiler: the tests are built by
# scripts/test.sh), and compile an example into a Windows .exe.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
cmake -S . -B build >/dev/null
# The compiler and what it uses when it runs, where this checkout has them: the manifest
# resource that window programs link and the precompiled prelude that speeds up their builds.
targets=(kelvo6c)
known_targets=$(cmake --build build --target help 2>/dev/null || true)
for target in kelvo_resource kelvo_precompiled_prelude; do
  if grep -qw "$target" <<<"$known_targets"; then targets+=("$target"); fi
done
cmake --build build -j"$(nproc)" --target "${targets[@]}"
build/kelvo6c "${1:-examples/hello.kelvo}"
