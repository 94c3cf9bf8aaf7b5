#!/usr/bin/env bash
# Runs one end-to-end program: builds it for Windows with the real MinGW-w64 cross compiler,
# runs it under Wine and compares its standard output with the "// expect: <line>" comments
# of the source, in source order (a comment "// expect:" with nothing after it expects an
# empty line).
#
# Usage: run_program.sh <kelvo6c> <program> <work root>
#   <program>.kelvo  compiled with "kelvo6c <program>.kelvo --keep-cpp", which leaves
#                    code_generation/import.hpp; the suite's console driver (driver.cpp)
#                    includes it and calls the program's script function test().
#   <program>.cpp    a C++ check of the runtime itself; it includes "import.hpp", the header
#                    that the compiler writes in debug mode for a program calling print and
#                    alert.
#   <program>.kelvo  that defines main() and no test(): a console program, built into an .exe
#                    by the compiler itself and run with the arguments of its "// args: <words>"
#                    comment (shell words), with its "// stdin: <line>" comments as standard
#                    input; its exit status must be that of "// exit: <n>" (0 without one) and
#                    its standard error the "// stderr: <line>" comments.
# The repository's standard libraries (kslib/*.kslib) are copied into the work folder's kslib/,
# where the compiler looks first, so programs can import them ("import \"math.kslib\";").
# The program is built with the compiler flags of the native build step, but for the console
# subsystem (no -mwindows) so that its output reaches the pipe. It runs in the Wine prefix
# KELVO_WINEPREFIX names (made when missing), else in <work root>/wineprefix. Exit codes: 0 pass, 1 fail,
# 77 skipped (no cross compiler or no Wine on this machine).
set -u
absolute() { (cd "$(dirname "$1")" && printf '%s/%s' "$(pwd)" "$(basename "$1")"); }
compiler=$(absolute "$1")
program=$(absolute "$2")
mkdir -p "$3"
work_root=$(cd "$3" && pwd)

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
name=$(basename "$program")
stem=${name%.*}

for tool in x86_64-w64-mingw32-g++ wine; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool not found"
    exit 77
  fi
done

# One Wine prefix for every program, created once even when programs run in parallel: the
# build folder's shared one (KELVO_WINEPREFIX, set by ctest), else one in the work root.
# shellcheck source=../wine/prefix.sh
. "$repo/tests/wine/prefix.sh"
export WINEDEBUG=-all
export WINEPREFIX="${KELVO_WINEPREFIX:-$work_root/wineprefix}"
ensure_wine_prefix "$WINEPREFIX" || exit 1

work="$work_root/$stem"
rm -rf "$work"
mkdir -p "$work"
cp "$program" "$work/"
mkdir -p "$work/kslib"
cp "$repo"/kslib/*.kslib "$work/kslib/" 2>/dev/null
cd "$work" || exit 1

fail() {
  echo "FAIL: $*"
  exit 1
}

# A console program: built and linked by the compiler, as a user builds it.
if [[ "$name" == *.kelvo ]] && grep -Eq '^[[:space:]]*((int|void|value)[[:space:]]+)?main[[:space:]]*\(' "$name" &&
  ! grep -Eq '^[[:space:]]*test[[:space:]]*\(' "$name"; then
  cross_dir=$(dirname "$(command -v x86_64-w64-mingw32-g++)")
  PATH="$cross_dir:/usr/bin:/bin" "$compiler" "$name" >compiler.log 2>&1 ||
    { tail -n 30 compiler.log; fail "the compiler failed"; }
  exe="${stem}.exe"
  [ -f "$exe" ] || fail "no $exe was written"
  args=()
  args_line=$(sed -n 's/^.*\/\/ args:[ ]\{0,1\}//p' "$name" | head -n 1)
  [ -n "$args_line" ] && eval "args=($args_line)"
  sed -n 's/^.*\/\/ stdin:[ ]\{0,1\}//p' "$name" >stdin.txt
  expected_status=$(sed -n 's/^.*\/\/ exit:[ ]*\([0-9]*\).*$/\1/p' "$name" | head -n 1)
  timeout 120 wine "$exe" "${args[@]}" <stdin.txt >stdout.raw 2>stderr.raw
  status=$?
  tr -d '\r' <stdout.raw >stdout.txt
  tr -d '\r' <stderr.raw >stderr.txt
  sed -n 's/^.*\/\/ expect:[ ]\{0,1\}//p' "$name" | tr -d '\r' >expected.txt
  sed -n 's/^.*\/\/ stderr:[ ]\{0,1\}//p' "$name" | tr -d '\r' >expected_stderr.txt
  diff -u expected.txt stdout.txt >diff.txt || { head -n 80 diff.txt; fail "output differs (exit status $status)"; }
  diff -u expected_stderr.txt stderr.txt >diff.txt ||
    { head -n 40 diff.txt; fail "standard error differs (exit status $status)"; }
  [ "$status" -eq "${expected_status:-0}" ] || fail "exit status $status, expected ${expected_status:-0}"
  # As below, the executable is kept only for a program that failed.
  rm -f "$exe"
  echo "PASS: $stem"
  exit 0
fi

case "$name" in
  *.kelvo)
    # Only the generated header is needed: with an empty PATH the compiler finds no g++ and
    # its native build stage stops, leaving the generated files (--keep-cpp keeps them in any
    # case).
    PATH= "$compiler" "$name" --keep-cpp >compiler.log 2>&1
    [ -f code_generation/import.hpp ] || { cat compiler.log; fail "no code_generation/import.hpp"; }
    cp "$here/driver.cpp" driver.cpp
    source_file=driver.cpp
    include_dir=code_generation
    ;;
  *.cpp)
    # The header comes from the compiler itself, in debug mode, for a program that calls
    # print and alert: the runtime exactly as generated programs carry it.
    mkdir -p header
    printf 'app.script {\n    test() {\n        print("x");\n        alert("y");\n    }\n}\n' \
      >header/runtime.kelvo
    (cd header && PATH= "$compiler" runtime.kelvo --debug --keep-cpp >../compiler.log 2>&1)
    [ -f header/code_generation/import.hpp ] || { cat compiler.log; fail "no import.hpp"; }
    cp header/code_generation/import.hpp import.hpp
    source_file=$name
    include_dir=.
    ;;
  *) fail "unknown program kind: $name" ;;
esac

# Linked as the native build step links: with lld when it stands beside the cross compiler.
cross=$(command -v x86_64-w64-mingw32-g++)
linker=()
[ -e "$(dirname "$cross")/x86_64-w64-mingw32-ld.lld" ] && linker=(-fuse-ld=lld)
"$cross" -std=c++17 -Og -finput-charset=UTF-8 "$source_file" -o program.exe \
  -I"$include_dir" -I"$repo/include" -I"$repo/kslib" -I"$repo/parameter" \
  -luser32 -lgdi32 -lkernel32 -lcomctl32 -lcomdlg32 -lshell32 -ladvapi32 -static "${linker[@]}" >build.log 2>&1 ||
  { head -c 6000 build.log; fail "the generated C++ does not compile"; }

# A program may come with a small local server, <stem>.server.py beside it: it is started
# before the program runs, prints the ports it listens on (127.0.0.1) on its first line, which
# the program reads from KELVO_TEST_PORT, and is stopped afterwards. No proxy is used.
server_pid=
server_script="${program%.*}.server.py"
if [ -f "$server_script" ]; then
  command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 not found"; exit 77; }
  python3 "$server_script" >server.port 2>server.log &
  server_pid=$!
  for _ in $(seq 100); do
    [ -s server.port ] && break
    sleep 0.1
  done
  [ -s server.port ] || { kill "$server_pid"; cat server.log; fail "the test server did not start"; }
  KELVO_TEST_PORT=$(head -n 1 server.port)
  export KELVO_TEST_PORT
  unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
fi

timeout 120 wine program.exe </dev/null >stdout.raw 2>stderr.txt
status=$?
[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
tr -d '\r' <stdout.raw >stdout.txt
sed -n 's/^.*\/\/ expect:[ ]\{0,1\}//p' "$name" | tr -d '\r' >expected.txt

if ! diff -u expected.txt stdout.txt >diff.txt; then
  head -n 80 diff.txt
  fail "output differs (exit status $status)"
fi
[ "$status" -eq 0 ] || { head -n 40 stderr.txt; fail "exit status $status"; }
# The executable (a few MB, statically linked) is kept only for a program that failed.
rm -f program.exe
echo "PASS: $stem"
