#!/usr/bin/env bash
# Builds of one program started close together all succeed: eight runs of kelvo6c on the same
# source, started 0.05 s apart with the real cross compiler, each end with "Build complete",
# and the generated files are cleaned up once the last one is done.
# Usage: concurrent_builds.sh <kelvo6c>
set -u
compiler=$1
cross=$(command -v x86_64-w64-mingw32-g++) || { echo "SKIP: no cross compiler"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "--- $1"; status=1; }
tool_path="$(dirname "$cross"):/usr/bin:/bin"

cat >"$tmp/race.kelvo" <<'KELVO'
app.script {
    test() {
        print("raced");
    }
}
KELVO

pids=()
for run in 1 2 3 4 5 6 7 8; do
  (cd "$tmp" && PATH="$tool_path" "$compiler" race.kelvo >"$tmp/log$run" 2>&1; echo $? >"$tmp/code$run") &
  pids+=($!)
  sleep 0.05
done
wait "${pids[@]}"
for run in 1 2 3 4 5 6 7 8; do
  code=$(cat "$tmp/code$run")
  if [ "$code" != 0 ] || [ "$(tail -n 1 "$tmp/log$run")" != "=== Build complete! ===" ]; then
    fail "build $run failed (exit code $code)"
    tail -n 5 "$tmp/log$run"
  fi
done
[ -e "$tmp/code_generation/main.cpp" ] && fail "main.cpp was left behind"
[ -e "$tmp/code_generation/import.hpp" ] && fail "import.hpp was left behind"
[ -n "$(ls -A "$tmp/code_generation")" ] && fail "files left in code_generation: $(ls -A "$tmp/code_generation")"
[ -f "$tmp/race.exe" ] || fail "race.exe was not written"

[ "$(head -c 2 "$tmp/race.exe" 2>/dev/null)" = MZ ] || fail "race.exe is not a PE image"

# The same race made certain: the first build's g++ is slow to read its input, the second's
# is quick, and the second build's clean-up must not delete the files the first still needs.
slow="$tmp/slow"
mkdir -p "$slow/kelvo/bin"
cp "$compiler" "$slow/kelvo/bin/kelvo6c"
cp "$tmp/race.kelvo" "$slow/race.kelvo"
cat >"$slow/kelvo/bin/g++.exe" <<'GPP'
#!/bin/bash
main=""
for a in "$@"; do case "$a" in *main.cpp) main=$a ;; esac; done
mkdir "$(dirname "$0")/first" 2>/dev/null && sleep 2
[ -f "$main" ] && [ -f "$(dirname "$main")/import.hpp" ] || exit 9
GPP
chmod +x "$slow/kelvo/bin/g++.exe"
(cd "$slow" && PATH=/usr/bin:/bin kelvo/bin/kelvo6c race.kelvo >"$slow/log1" 2>&1; echo $? >"$slow/code1") &
first=$!
sleep 0.5
(cd "$slow" && PATH=/usr/bin:/bin kelvo/bin/kelvo6c race.kelvo >"$slow/log2" 2>&1; echo $? >"$slow/code2")
wait "$first"
for run in 1 2; do
  [ "$(cat "$slow/code$run")" = 0 ] || { fail "build $run beside a slow one failed"; tail -n 4 "$slow/log$run"; }
done
exit $status
