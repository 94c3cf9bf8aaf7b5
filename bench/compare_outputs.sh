#!/usr/bin/env bash
# Compares two compilers' products byte for byte: for every .kelvo under tests/ and examples/
# and for generated sources of every shape (bench/generate_source.py), plain and --debug, the
# printed log and both generated files (code_generation/main.cpp and import.hpp). g++ is kept
# off PATH, so each run stops after writing its files (or at its error); the exit codes are
# compared too.
#
# Usage: bench/compare_outputs.sh OLD_COMPILER NEW_COMPILER [--sizes "1M 10M"] [--jobs N]
#        [--only REGEX]   (only the sources whose path matches)
# Prints one line per difference and a summary; exits 1 when anything differs.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
[ $# -ge 2 ] || { echo "usage: $0 OLD NEW [--sizes LIST] [--jobs N]"; exit 2; }
old=$(readlink -f "$1")
new=$(readlink -f "$2")
shift 2
sizes="1M 10M"
jobs=4
only=.
while [ $# -gt 0 ]; do
  case $1 in
    --sizes) sizes=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    --only) only=$2; shift ;;
    *) echo "unknown option $1"; exit 2 ;;
  esac
  shift
done
work=$(mktemp -d /tmp/kelvo-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree" "$work/empty-path"
cp -r "$root/tests" "$root/examples" "$root/kslib" "$work/tree/"
mkdir -p "$work/tree/generated"
for shape in functions components handlers classes libcalls mixed; do
  for size in $sizes; do
    python3 "$here/generate_source.py" "$shape" "$size" "$work/tree/generated/$shape-$size.kelvo"
  done
done

# compare_one <source relative to the tree> <mode: plain|debug>
compare_one() {
  local rel=$1 mode=$2 side
  local flags=(--keep-cpp)
  [ "$mode" = debug ] && flags+=(--debug)
  local key
  key=$(echo "$rel-$mode" | tr '/' '_')
  for side in old new; do
    local copy=$work/run-$key
    mkdir -p "$copy"
    # Each run in a folder of its own that holds the source's folder as it is.
    cp -r "$work/tree/$(dirname "$rel")/." "$copy/"
    local compiler=$old
    [ $side = new ] && compiler=$new
    (cd "$copy" && timeout 600 env PATH="$work/empty-path" "$compiler" "$(basename "$rel")" \
      "${flags[@]}" > "$work/$side-$key.log" 2>&1; echo "rc=$?" >> "$work/$side-$key.log")
    # The folders where a compiler looks for g++ are named after its own place.
    sed -i "s|$(dirname "$(dirname "$compiler")")|<compiler root>|g" "$work/$side-$key.log"
    for f in main.cpp import.hpp; do
      # Read through a link the run left in place, as the suites read the files.
      if [ -f "$copy/code_generation/$f" ]; then cat "$copy/code_generation/$f" > "$work/$side-$key.$f"
      else echo "(none)" > "$work/$side-$key.$f"; fi
    done
    rm -rf "$copy"
  done
  local what
  for what in log main.cpp import.hpp; do
    cmp -s "$work/old-$key.$what" "$work/new-$key.$what" || echo "DIFF $rel $mode $what"
  done
  rm -f "$work"/old-"$key".* "$work"/new-"$key".*
}
export -f compare_one
export work old new

(cd "$work/tree" && find tests examples generated -name '*.kelvo' | grep -E -- "$only" | sort) > "$work/list"
total=$(( $(wc -l < "$work/list") * 2 ))
# One run per line, "<mode> <path>": paths may hold blanks.
awk '{print "plain " $0; print "debug " $0}' "$work/list" |
  xargs -P "$jobs" -d '\n' -n 1 bash -c 'compare_one "${0#* }" "${0%% *}"' > "$work/diffs"
sort "$work/diffs"
echo "compared $total runs (logs, exit codes, main.cpp, import.hpp): $(wc -l < "$work/diffs") differences"
[ ! -s "$work/diffs" ]
