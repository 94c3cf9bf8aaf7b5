#!/usr/bin/env bash
# Runs one command-line golden case.
#
# A case is a folder holding:
#   args             the compiler's arguments, one per line
#   expected_stdout  the exact standard output; the absolute path of the case's
#                    temporary copy is written as $WORK
#   expected_exit    the exit code
# and optionally:
#   cwd              folder (relative to the copy) to run in; default: the copy itself
#   compiler_at      relative path (in the copy) where a copy of the compiler is placed
#                    and started from, for cases that depend on the compiler's own location;
#                    without it a copy in a folder of its own beside the case's copy (shown
#                    as $TMP) is started, so that nothing of the checkout is found beside it
#   path/            folder put on PATH (default: an empty folder, so no host tool is found)
#   fake_gpp         lines "relative/path [exit code]": a copy of fake_gpp.sh (a stand-in for
#                    g++ that records its arguments in "<path>.args" and exits with the given
#                    code, default 0) is placed at each path before the run; a path under
#                    path/ makes that folder the PATH
#   make_dirs        lines "relative/dir": folders created in the copy before the run (for
#                    fixtures that git does not keep, such as folders under code_generation/)
#   expected_files   lines "name" (must exist after the run) or "!name" (must not exist)
#   expected/        files compared byte for byte with the same names in the copy
# Everything in the folder is copied to a temporary folder first, so a run never
# changes the source tree.
set -u
compiler=$1
case_dir=$2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
work="$tmp/work"
mkdir -p "$work"
cp -a "$case_dir"/. "$work"/
rm -f "$work/args" "$work/expected_stdout" "$work/expected_exit" "$work/cwd" \
      "$work/compiler_at" "$work/expected_files"
rm -rf "$work/expected"

run_dir="$work"
[ -f "$case_dir/cwd" ] && run_dir="$work/$(head -n1 "$case_dir/cwd")"
mkdir -p "$run_dir"

exe="$tmp/compiler/kelvo6c"
[ -f "$case_dir/compiler_at" ] && exe="$work/$(head -n1 "$case_dir/compiler_at")"
mkdir -p "$(dirname "$exe")"
cp "$compiler" "$exe"

if [ -f "$case_dir/make_dirs" ]; then
  while IFS= read -r dir || [ -n "$dir" ]; do
    [ -n "$dir" ] && mkdir -p "$work/$dir"
  done < "$case_dir/make_dirs"
  rm -f "$work/make_dirs"
fi

if [ -f "$case_dir/fake_gpp" ]; then
  while read -r fake code || [ -n "$fake" ]; do
    [ -z "$fake" ] && continue
    mkdir -p "$(dirname "$work/$fake")"
    cp "$(dirname "$0")/fake_gpp.sh" "$work/$fake"
    chmod +x "$work/$fake"
    [ -n "${code:-}" ] && echo "$code" > "$work/$fake.exit"
  done < "$case_dir/fake_gpp"
  rm -f "$work/fake_gpp"
fi

path_dir="$tmp/empty-path"
mkdir -p "$path_dir"
[ -d "$work/path" ] && path_dir="$work/path"

args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do args+=("$line"); done < "$case_dir/args"
fi

actual="$tmp/actual_stdout"
(cd "$run_dir" && PATH="$path_dir" KELVO_GOLDEN_WORK="$work" "$exe" "${args[@]}") > "$actual" 2> "$tmp/actual_stderr"
code=$?

status=0
# Show the temporary folder as $WORK so that expectations do not depend on it.
sed -i "s|$work|\$WORK|g; s|$tmp|\$TMP|g" "$actual"
if ! cmp -s "$actual" "$case_dir/expected_stdout"; then
  echo "--- standard output differs (expected vs actual):"
  diff -u "$case_dir/expected_stdout" "$actual" | head -n 80
  status=1
fi
want=$(head -n1 "$case_dir/expected_exit" 2>/dev/null || echo 0)
if [ "$code" != "$want" ]; then
  echo "--- exit code $code, expected $want"
  status=1
fi
if [ -s "$tmp/actual_stderr" ]; then
  echo "--- the compiler wrote to standard error:"
  head -n 20 "$tmp/actual_stderr"
  status=1
fi
. "$(dirname "$0")/expected_files.sh"
check_expected_files "$case_dir" "$work" || status=1
if [ -d "$case_dir/expected" ]; then
  while IFS= read -r -d '' f; do
    rel=${f#"$case_dir/expected/"}
    if ! cmp -s "$f" "$work/$rel"; then
      echo "--- $rel differs from expected/$rel"
      status=1
    fi
  done < <(find "$case_dir/expected" -type f -print0)
fi
exit $status
