#!/usr/bin/env bash
# A window of 3,000 buttons, each with a click handler of its own, builds with the real cross
# compiler (its controls are created, and its handlers run, in parts), and under Wine, on the
# window suite's screen, a click on an early, a middle and a late button runs that button's
# handler and no other.
#
# Usage: many_buttons.sh <kelvo6c> <work-dir>
# Exit code: 0 pass, 1 fail, 77 when a needed tool is missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
compiler=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
mkdir -p "$2"
work=$(cd "$2" && pwd)
cross=$(command -v x86_64-w64-mingw32-g++) || { echo "SKIP: no cross compiler"; exit 77; }
fail() {
  echo "FAIL: $*"
  exit 1
}

count=3000
columns=60
rm -rf "$work/program" "$work/checks" "$work/suite"
mkdir -p "$work/program" "$work/checks"
# Buttons of 14 x 11 pixels on a grid of 60 columns, so that every one is on the screen.
python3 - "$count" "$columns" >"$work/program/buttons.kelvo" <<'PY'
import sys
count, columns = int(sys.argv[1]), int(sys.argv[2])
print('kelvo ManyButtons {\n    title = "Many buttons";\n    width = 960;\n    height = 720;\n')
for i in range(count):
    x, y = 10 + i % columns * 15, 10 + i // columns * 12
    print(f'    button b{i} {{\n        text = "{i}";\n'
          f'        x = {x}; y = {y}; width = 14; height = 11;\n'
          f'        on click {{\n            print("button {i} clicked");\n            return;\n'
          f'        }}\n    }}\n')
print('}')
PY
(cd "$work/program" && PATH="$(dirname "$cross"):/usr/bin:/bin" "$compiler" buttons.kelvo --keep-cpp) \
  >"$work/program/build.log" 2>&1 || { tail -n 20 "$work/program/build.log"; fail "the program did not build"; }
[ "$(head -c 2 "$work/program/buttons.exe" 2>/dev/null)" = MZ ] || fail "buttons.exe is not a PE image"
main=$work/program/code_generation/main.cpp
[ "$(grep -c '^static void kelvo_create_controls_' "$main")" -gt 1 ] ||
  fail "the controls are not created in parts"
[ "$(grep -c '^static LRESULT kelvo_commands_' "$main")" -gt 1 ] ||
  fail "the command handlers are not in parts"

# The centre of button i in client coordinates.
centre() { echo "$((10 + $1 % columns * 15 + 7)) $((10 + $1 / columns * 12 + 5))"; }
clicked=(0 1777 2999)
{
  echo "# Clicks on buttons of the first, a middle and the last part of the handlers."
  echo "exe ../program/buttons.exe"
  echo "title Many buttons"
  for i in "${clicked[@]}"; do
    echo "click $(centre "$i")"
    echo "expect_output button $i clicked"
  done
} >"$work/checks/many_buttons.check"

KELVO_WINDOW_CHECKS="$work/checks" KELVO_WINDOW_TIMEOUT=${KELVO_WINDOW_TIMEOUT:-120} \
  bash "$repo/tests/window/run_suite.sh" "$compiler" "$work/suite" many_buttons
status=$?
[ "$status" = 0 ] || exit "$status"
# Each click ran its own button's handler, once, and nothing else printed.
expected=$(printf 'button %s clicked\n' "${clicked[@]}")
printed=$(tr -d '\r' <"$work/suite/many_buttons/stdout.txt")
[ "$printed" = "$expected" ] || fail "the program printed '$printed', wanted '$expected'"
echo "PASS: 3,000 buttons built and their handlers answered their own clicks"
