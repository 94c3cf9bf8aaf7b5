#!/usr/bin/env bash
# After the window suite: every example it built must import only system DLLs, so that the
# .exe starts on a Windows machine without MinGW-w64 (the C++ and GCC runtimes are linked in).
# A DLL counts as a system DLL when Windows itself provides it: it is present in the system32
# folder of the suite's Wine prefix, and it is not one of the MinGW-w64 runtimes (lib*.dll).
#
# Usage: check_imports.sh <window suite work-dir> [checks-dir]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
# shellcheck source-path=SCRIPTDIR source=lib/steps.sh
. "$here/lib/steps.sh"
work=$1
checks_dir=${2:-$here/checks}
system32="$work/wineprefix/drive_c/windows/system32"
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null 2>&1 || { echo "SKIP: $objdump not found"; exit 77; }
[ -d "$system32" ] || { echo "FAIL: no Wine prefix in $work (run the window suite first)"; exit 1; }

failed=0
checked=0
for check in "$checks_dir"/*.check; do
  name=$(basename "$check" .check)
  source_file=$(check_value "$check" source)
  [ -n "$source_file" ] || continue # a prebuilt program is not the compiler's output
  exe="$work/$name/$(basename "${source_file%.*}").exe"
  if ! [ -f "$exe" ]; then
    echo "FAIL: $name: $exe was not built"
    failed=1
    continue
  fi
  checked=$((checked + 1))
  while read -r dll; do
    lower=$(printf '%s' "$dll" | tr '[:upper:]' '[:lower:]')
    if [[ $lower == lib* ]] || ! [ -f "$system32/$lower" ]; then
      echo "FAIL: $name: $(basename "$exe") imports $dll, which is not a system DLL"
      failed=1
    fi
  done < <("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
echo "imports: $checked executables checked"
[ "$failed" -eq 0 ] && [ "$checked" -gt 0 ]
