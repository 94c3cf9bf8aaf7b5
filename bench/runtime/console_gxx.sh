#!/usr/bin/env bash
# Stands in for the cross compiler while run.sh builds a Kelvo program. It runs the real
# cross compiler with the command line the Kelvo compiler gave (its optimisation, prelude,
# libraries and linker), except that the source is the console driver of the end-to-end
# suite, which calls the program's script function test(), and the subsystem is the console:
# a window program has nothing that runs test() and no console to print to.
# Environment: KELVO_BENCH_GXX (the real compiler), KELVO_BENCH_DRIVER (the driver source),
# KELVO_BENCH_COMMAND (where to write the command that ran, one word a line).
set -u
real=${KELVO_BENCH_GXX:?}
driver=${KELVO_BENCH_DRIVER:?}
words=()
for word in "$@"; do
  case "$word" in
    */code_generation/main.cpp)
      console_source="${word%/main.cpp}/bench_driver.cpp"
      cp "$driver" "$console_source" || exit 1
      words+=("$console_source")
      ;;
    -mwindows) ;;
    *) words+=("$word") ;;
  esac
done
printf '%s\n' "$real" "${words[@]}" >"${KELVO_BENCH_COMMAND:-/dev/null}"
exec "$real" "${words[@]}"
