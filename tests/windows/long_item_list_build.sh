#!/usr/bin/env bash
# A list box of 30,000 items builds with the real cross compiler: a long list is filled from a
# table and a loop, while a list of 100 items keeps one message per item in the generated text.
# Usage: long_item_list_build.sh <kelvo6c>
set -u
compiler=$1
cross=$(command -v x86_64-w64-mingw32-g++) || { echo "SKIP: no cross compiler"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "--- $1"; status=1; }
list_program() {
  python3 - "$1" <<'PY'
import sys
n = int(sys.argv[1])
print('kelvo Items {\n    title = "Items";\n    width = 400;\n    height = 400;\n')
print('    listbox choices {\n        items = {' + ", ".join(f'"Item {i}"' for i in range(n)) + '};')
print('        x = 10; y = 10; width = 300; height = 300;\n    }\n}')
PY
}
list_program 30000 >"$tmp/long.kelvo"
list_program 100 >"$tmp/short.kelvo"
(cd "$tmp" && PATH="$(dirname "$cross"):/usr/bin:/bin" "$compiler" long.kelvo --keep-cpp) >"$tmp/log" 2>&1 ||
  { tail -n 5 "$tmp/log"; fail "the 30,000 items did not build"; }
[ "$(head -c 2 "$tmp/long.exe" 2>/dev/null)" = MZ ] || fail "long.exe is not a PE image"
grep -qF '"Item 29999\0"' "$tmp/code_generation/main.cpp" || fail "the last item is not in the table"
[ "$(grep -c "LB_ADDSTRING" "$tmp/code_generation/main.cpp")" = 1 ] || fail "the long list is not filled by one loop"
(cd "$tmp" && PATH= "$compiler" short.kelvo --keep-cpp) >/dev/null 2>&1
[ "$(grep -c 'LB_ADDSTRING, 0, (LPARAM)utf8_to_acp("Item' "$tmp/code_generation/main.cpp")" = 100 ] ||
  fail "the short list is not filled item by item"
exit $status
