#!/usr/bin/env bash
# Checks that library functions compile with the real MinGW-w64 cross compiler.
#
# Usage: compile_check.sh <kelvo6c> <kslib dir> <work root> alone <library>
#        compile_check.sh <kelvo6c> <kslib dir> <work root> together
#
#   alone     every function that <library>.kslib defines itself (not those of its imports),
#             each in a program that calls nothing else, with only <library> imported. A body
#             may rely only on what such a program's header holds: a header that a group name
#             would add, utf8_to_wide, or a function of a library that the file does not
#             import are mistakes that only this check shows.
#   together  one program importing every library and calling every function once, so two
#             definitions of one name and parameter count cannot hide.
#
# The function list is the compiler's own reading of the files (the table it prints), so the
# check sees the libraries exactly as programs do. Each call passes variables, which suits
# reference parameters too. Only the syntax and types are checked (-fsyntax-only), with the
# compile flags of the native build step, so that the fixed include lines, the same in every
# header, come from the build's precompiled prelude (the folder KELVO_PRELUDE_DIR names, set by
# ctest, else include/ beside the sources). Exit codes: 0 pass, 1 fail, 77 skipped (no cross
# compiler on this machine).
set -u
absolute() { (cd "$(dirname "$1")" && printf '%s/%s' "$(pwd)" "$(basename "$1")"); }
compiler=$(absolute "$1")
kslib_dir=$(cd "$2" && pwd)
mkdir -p "$3"
work_root=$(cd "$3" && pwd)
mode=$4
library=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

cxx=x86_64-w64-mingw32-g++
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "SKIP: $cxx not found"
  exit 77
fi
cxx_flags=(-std=c++17 -Og -finput-charset=UTF-8 -mwindows -Werror=return-type
  -I"$repo/include" -I"$repo/kslib" -I"$repo/parameter")

fail() {
  echo "FAIL: $*"
  exit 1
}

# Writes a program into folder $1 that imports the libraries $2 (blank-separated names) and
# whose test() runs the statements in $3, and generates its C++ there.
generate() {
  local dir=$1 imports=$2 body=$3 lib
  rm -rf "$dir"
  mkdir -p "$dir/kslib"
  cp -l "$libraries_copy"/*.kslib "$dir/kslib/" 2>/dev/null ||
    cp "$libraries_copy"/*.kslib "$dir/kslib/"
  {
    for lib in $imports; do printf 'import "%s.kslib";\n' "$lib"; done
    printf 'app.script {\n    test() {\n%s    }\n}\n' "$body"
  } >"$dir/program.kelvo"
  (cd "$dir" && PATH= "$compiler" program.kelvo --keep-cpp >compiler.log 2>&1)
  [ -f "$dir/code_generation/main.cpp" ] || { cat "$dir/compiler.log"; fail "no C++ generated in $dir"; }
}

# The table the compiler prints after loading the libraries $1, one "name(params)" a line.
table_of() {
  local dir="$run_dir/tables/_$(printf '%s' "$1" | tr ' ' '_')"
  generate "$dir" "$1" ""
  sed -n '/^ReplacementTable (/,/^$/p' "$dir/compiler.log" | sed -n 's/^  \(.*\) -> [a-z]*$/\1/p' |
    sort
}

# The fixed include lines of every header, as the header of a program calling nothing has them.
include_lines() { sed '1s/^\xEF\xBB\xBF//' "$1" | sed -n '/^using namespace std;/q; /^#include /p'; }

# The prelude of a program calling nothing, and its include lines; used only when its .gch is
# complete (its size file, written last, gives its size).
prelude="${KELVO_PRELUDE_DIR:-$repo/include}/kelvo6c-prelude.h"
prelude_lines=
if [ -f "$prelude.gch.size" ] && [ -f "$prelude.gch" ] &&
  [ "$(stat -c %s "$prelude.gch")" = "$(tr -d '[:space:]' <"$prelude.gch.size")" ]; then
  prelude_lines=$(grep '^#include ' "$prelude")
fi

# Compiles the program generated in folder $1; the precompiled prelude is used when the
# header begins with exactly its lines (it always should, but a header that does not is
# compiled on its own, which is only slower).
compile() {
  local dir=$1 pre=()
  if [ -n "$prelude_lines" ] &&
    [ "$(include_lines "$dir/code_generation/import.hpp" | head -n "$(wc -l <<<"$prelude_lines")")" = "$prelude_lines" ]; then
    pre=(-include "$prelude" -Winvalid-pch)
  fi
  "$cxx" "${cxx_flags[@]}" "${pre[@]}" -fsyntax-only "$dir/code_generation/main.cpp" >"$dir/build.log" 2>&1
}

# The statements that call one table entry "name(p1, &p2, ...)" with fresh variables.
call_of() {
  local entry=$1 name params count i args=""
  name=${entry%%(*}
  params=${entry#*(}
  params=${params%)}
  count=0
  [ -n "$params" ] && count=$(($(printf '%s' "$params" | tr -cd ',' | wc -c) + 1))
  for ((i = 1; i <= count; i++)); do
    printf '        value v_%s_%d_%d = 1;\n' "$name" "$count" "$i"
    args+="${args:+, }v_${name}_${count}_$i"
  done
  printf '        %s(%s);\n' "$name" "$args"
}

# Each check has its own folder, so checks may run in parallel on one work root.
run_dir="$work_root/$mode${library:+-$library}"
rm -rf "$run_dir"
mkdir -p "$run_dir/tables" "$run_dir/libraries"
# The libraries, copied once per check: every generated program gets hard links to the copies.
libraries_copy="$run_dir/libraries"
cp "$kslib_dir"/*.kslib "$libraries_copy/"

case "$mode" in
  alone)
    [ -f "$kslib_dir/$library.kslib" ] || fail "no library $kslib_dir/$library.kslib"
    imports=$(sed -n 's/^[[:space:]]*import[[:space:]]*"\([^"]*\)\.kslib".*/\1/p' "$kslib_dir/$library.kslib" |
      tr '\n' ' ')
    own=$(comm -23 <(table_of "$library") <(table_of "$imports") | uniq)
    if [ -z "$own" ]; then
      [ -n "$imports" ] || fail "the compiler reads no function from $library.kslib"
      echo "PASS: $library only imports ($imports)"
      exit 0
    fi
    failed=0
    checked=0
    while IFS= read -r entry; do
      dir="$run_dir/$(printf '%s' "$entry" | tr -c 'A-Za-z0-9_\n' '_')"
      generate "$dir" "$library" "$(call_of "$entry")"
      checked=$((checked + 1))
      if ! compile "$dir"; then
        failed=$((failed + 1))
        echo "--- $entry called alone does not compile ($dir):"
        grep -m 8 -E 'error|note: candidate' "$dir/build.log"
      fi
    done <<<"$own"
    [ "$failed" -eq 0 ] || fail "$failed of $checked functions of $library do not compile alone"
    echo "PASS: $checked functions of $library compile alone"
    ;;
  together)
    libraries=$(cd "$kslib_dir" && ls *.kslib | sed 's/\.kslib$//' | tr '\n' ' ')
    # One call per name and parameter count: two definitions of the same pair are exactly
    # what must fail to compile.
    body=""
    seen=" "
    while IFS= read -r entry; do
      params=${entry#*(}
      key="${entry%%(*}/$(printf '%s' "$params" | tr -cd ',')${params:0:1}"
      case "$seen" in *" $key "*) continue ;; esac
      seen+="$key "
      body+="$(call_of "$entry")"$'\n'
    done < <(table_of "$libraries")
    dir="$run_dir/program"
    generate "$dir" "$libraries" "$body"
    compile "$dir" || { grep -m 20 -E 'error' "$dir/build.log"; fail "the libraries do not compile together ($dir)"; }
    echo "PASS: every function of $(printf '%s' "$libraries" | wc -w) libraries compiles together"
    ;;
  *) fail "unknown mode: $mode" ;;
esac
