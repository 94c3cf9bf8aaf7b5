#!/usr/bin/env bash
# Runs one Windows case: kelvo6c.exe under Wine, with the fake g++.exe where the case puts it.
# Usage: run_wine_case.sh <dir prepared by build_windows.sh> <case dir>
# (the Wine prefix is the one KELVO_WINEPREFIX names, else the prepared dir's own)
#
# A case is a folder holding:
#   args             the compiler's arguments, one per line
#   expected_stdout  the exact standard output, with line feeds (the carriage returns that
#                    the Windows runtime writes are removed first); the Windows path of the
#                    case's temporary copy (Z:\...) is written as $WORK
#   expected_exit    the exit code
# and optionally:
#   cwd              folder (relative to the copy) to run in; default: the copy itself
#   compiler_at      relative path (forward slashes) of the copy of kelvo6c.exe that is
#                    started; default: kelvo6c.exe at the top of the copy
#   fake_gpp         lines "relative/path [exit code]": a copy of the fake g++.exe goes there
#                    (it records its command line in "<path>.cmdline")
#   wine_path        relative folder (forward slashes) put on the Windows PATH (WINEPATH)
#   expected_files   lines "name" (must exist after the run) or "!name" (must not exist)
#   expected/        text files compared with the same names in the copy, after the same
#                    $WORK substitution and carriage-return removal as the standard output
set -u
prepared=$(cd "$1" && pwd)
case_dir=$2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
work="$tmp/work"
mkdir -p "$work"
cp -a "$case_dir"/. "$work"/
rm -rf "$work/args" "$work/expected_stdout" "$work/expected_exit" "$work/cwd" \
       "$work/compiler_at" "$work/fake_gpp" "$work/expected_files" "$work/expected" \
       "$work/wine_path"

run_dir="$work"
[ -f "$case_dir/cwd" ] && run_dir="$work/$(head -n1 "$case_dir/cwd")"
mkdir -p "$run_dir"

exe="$work/kelvo6c.exe"
[ -f "$case_dir/compiler_at" ] && exe="$work/$(head -n1 "$case_dir/compiler_at")"
mkdir -p "$(dirname "$exe")"
cp "$prepared/kelvo6c.exe" "$exe"

if [ -f "$case_dir/fake_gpp" ]; then
  while read -r fake code || [ -n "$fake" ]; do
    [ -z "$fake" ] && continue
    mkdir -p "$(dirname "$work/$fake")"
    cp "$prepared/fake_gpp.exe" "$work/$fake"
    [ -n "${code:-}" ] && echo "$code" > "$work/$fake.exit"
  done < "$case_dir/fake_gpp"
fi

args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do args+=("$line"); done < "$case_dir/args"
fi

export WINEPREFIX="${KELVO_WINEPREFIX:-$prepared/wineprefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -f "$case_dir/wine_path" ]; then
  folder="$work/$(head -n1 "$case_dir/wine_path")"
  export WINEPATH="Z:${folder//\//\\}"
fi
actual="$tmp/actual_stdout"
(cd "$run_dir" && timeout 240 wine "$exe" "${args[@]}") > "$actual" 2> "$tmp/wine_stderr"
code=$?

# Wine shows the Unix root as drive Z:.
win_work="Z:${work//\//\\}"
normalise() { # file -> stdout
  local text
  text=$(tr -d '\r' < "$1"; printf x)
  text=${text%x}
  printf '%s' "${text//"$win_work"/\$WORK}"
}

status=0
if ! cmp -s <(normalise "$actual") "$case_dir/expected_stdout"; then
  echo "--- standard output differs (expected vs actual):"
  diff -u "$case_dir/expected_stdout" <(normalise "$actual") | head -n 80
  status=1
fi
want=$(head -n1 "$case_dir/expected_exit" 2>/dev/null || echo 0)
if [ "$code" != "$want" ]; then
  echo "--- exit code $code, expected $want"
  [ -s "$tmp/wine_stderr" ] && head -n 20 "$tmp/wine_stderr"
  status=1
fi
. "$(dirname "$0")/../golden/expected_files.sh"
check_expected_files "$case_dir" "$work" || status=1
if [ -d "$case_dir/expected" ]; then
  while IFS= read -r -d '' f; do
    rel=${f#"$case_dir/expected/"}
    if [ ! -f "$work/$rel" ] || ! cmp -s "$f" <(normalise "$work/$rel"); then
      echo "--- $rel differs from expected/$rel:"
      [ -f "$work/$rel" ] && diff -u "$f" <(normalise "$work/$rel") | head -n 20
      status=1
    fi
  done < <(find "$case_dir/expected" -type f -print0)
fi
exit $status
