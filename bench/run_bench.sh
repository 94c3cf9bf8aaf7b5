#!/usr/bin/env bash
# Runs the compiler, pinned to one CPU, over generated sources of several shapes and sizes and
# prints, per source: its size, the time of each stage (bench/stage_times.cpp), the whole
# compiler run up to the g++ step and its rate, its peak memory (/usr/bin/time -v), the size of
# the generated text and the time per byte beside that of the smallest size (linearity). Then
# the anchors on the same CPU: tcc compiling C and `luac -p` reading Lua of the same kind and
# size (bench/generate_anchor.py), run in turn with the compiler on the "functions" shape.
# Then the whole builds with the real MinGW-w64 cross compiler: every example, windows of N
# buttons with click handlers and windows with a list box of N items (time of the whole run and
# the peak memory of g++).
#
# Usage: bench/run_bench.sh [options]
#   --build DIR     the build folder holding kelvo6c and bench/kelvo6c_stage_times (default: build)
#   --sizes LIST    source sizes (default: "100K 1M 10M 50M")
#   --shapes LIST   shapes of bench/generate_source.py (default: all six)
#   --buttons LIST  button counts of the native builds (default: "100 200 500 3000")
#   --items LIST    list box item counts of the native builds (default: "10000 100000")
#   --runs N        runs per measurement, the median is shown (default: 3)
#   --cpu N         the CPU that the compiler and the anchors run on (default: 0)
#   --no-native     leave out the builds with the cross compiler
# The anchors need tcc and luac (scripts/setup.sh bench installs them).
# Sources and outputs go to a scratch folder under the build folder (bench-work/).
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$root/build
sizes="100K 1M 10M 50M"
shapes="functions components handlers classes libcalls mixed"
buttons="100 200 500 3000"
items="10000 100000"
runs=3
native=1
cpu=0
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift ;;
    --sizes) sizes=$2; shift ;;
    --shapes) shapes=$2; shift ;;
    --buttons) buttons=$2; shift ;;
    --items) items=$2; shift ;;
    --runs) runs=$2; shift ;;
    --cpu) cpu=$2; shift ;;
    --no-native) native=0 ;;
    *) echo "unknown option $1"; exit 2 ;;
  esac
  shift
done
compiler=$build/kelvo6c
stages=$build/bench/kelvo6c_stage_times
[ -x "$compiler" ] && [ -x "$stages" ] || { echo "build first: cmake --build $build"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (scripts/setup.sh installs it)"; exit 1; }
work=$build/bench-work
mkdir -p "$work"
rm -rf "$work/kslib" && cp -r "$root/kslib" "$work/kslib"

median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# run_timed <dir> <command...>: wall seconds and peak KiB of one run, as "<s> <KiB>".
run_timed() {
  local dir=$1
  shift
  (cd "$dir" && /usr/bin/time -f "%e %M" -o "$work/time.out" "$@" > "$work/run.log" 2>&1)
  cat "$work/time.out" | tail -n 1
}

# Each compiler run starts as a run after a real build does: the build removed the generated
# files once g++ had compiled them, and the disk has caught up with them. (Otherwise a run
# pays for the last run's files: replacing a file of 100 MB that is still being written out
# waits for the disk, 0-400 ms on this kind of machine, and says nothing of the compiler.)
fresh_start() {
  rm -rf "$work/code_generation"
  sync
}

# The compiler runs on one thread; every measured run is pinned to the same CPU.
pin=(taskset -c "$cpu")
load() { cut -d" " -f1-3 /proc/loadavg; }
echo "# kelvo6c benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, every run pinned to CPU $cpu, $(uname -m), load average $(load)"
echo
echo "## Compiler run up to g++ (medians of $runs runs)"
echo
echo "| shape | size | read | lex | parse | libraries | generate | write | whole run | MB/s | peak MiB | peak / source | output MB | ns/byte | × first size |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for shape in $shapes; do
  first_ns=""
  for size in $sizes; do
    src=$work/$shape-$size.kelvo
    [ -f "$src" ] || python3 "$here/generate_source.py" "$shape" "$size" "$src"
    bytes=$(stat -c %s "$src")
    declare -A stage_runs=()
    walls=() peaks=() output=0
    for ((r = 0; r < runs; r++)); do
      fresh_start
      line=$(cd "$work" && "${pin[@]}" "$stages" "$src") || { echo "| $shape | $size | failed |"; continue 2; }
      for pair in $line; do
        key=${pair%%=*}
        stage_runs[$key]+="${pair#*=} "
      done
      # The whole compiler with no g++ to find: every stage but the native build.
      fresh_start
      read -r wall peak < <(run_timed "$work" "${pin[@]}" env PATH=/nonexistent "$compiler" "$src")
      walls+=("$wall")
      peaks+=("$peak")
    done
    cell() { printf '%s\n' ${stage_runs[$1]} | median; }
    wall=$(printf '%s\n' "${walls[@]}" | median)
    peak=$(printf '%s\n' "${peaks[@]}" | median)
    output=$(cell output)
    # The stages' own clock (0.1 ms steps) gives the time per byte, also for the small sizes.
    stages_ms=$(awk -v a="$(cell read)" -v b="$(cell lex)" -v c="$(cell parse)" \
      -v d="$(cell libraries)" -v e="$(cell generate)" -v f="$(cell write)" \
      'BEGIN { print a + b + c + d + e + f }')
    ns=$(awk -v ms="$stages_ms" -v bytes="$bytes" 'BEGIN { printf "%.1f", ms * 1e6 / bytes }')
    [ -n "$first_ns" ] || first_ns=$ns
    awk -v ns="$ns" -v first="$first_ns" -v shape="$shape" -v size="$size" -v bytes="$bytes" -v wall="$wall" -v peak="$peak" \
        -v output="$output" -v rd="$(cell read)" -v lx="$(cell lex)" -v ps="$(cell parse)" \
        -v lb="$(cell libraries)" -v gn="$(cell generate)" -v wr="$(cell write)" 'BEGIN {
      ms = function_ms
      # A run shorter than the 10 ms step of the timer has no rate to show.
      rate = wall > 0 ? sprintf("%.1f", bytes / 1e6 / wall) : "-"
      printf "| %s | %.1f MB | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.2f s | %s | %.0f | %.1f | %.1f | %.1f | %.2f |\n",
        shape, bytes / 1e6, rd, lx, ps, lb, gn, wr, wall, rate,
        peak / 1024, peak * 1024 / bytes, output / 1e6, ns, (first > 0 ? ns / first : 0)
    }'
    rm -rf "$work/code_generation"
  done
done

echo
echo "Load average after the compiler runs: $(load)"

# The anchors: the compiler on the "functions" shape, tcc on C and luac on Lua of the same kind
# and size, one run of each in turn, so that the three see the same load.
echo
echo "## Anchors on CPU $cpu: the compiler, tcc -c and luac -p in turn (medians of $runs runs)"
echo
if command -v tcc >/dev/null && command -v luac >/dev/null; then
  echo "| size | kelvo6c (functions) | MB/s | tcc -c (C) | MB/s | luac -p (Lua) | MB/s | load average |"
  echo "|---|---|---|---|---|---|---|---|"
  mkdir -p "$work/anchors"
  for size in $sizes; do
    kelvo=$work/functions-$size.kelvo
    [ -f "$kelvo" ] || python3 "$here/generate_source.py" functions "$size" "$kelvo"
    c=$work/anchors/anchor-$size.c
    lua=$work/anchors/anchor-$size.lua
    [ -f "$c" ] || python3 "$here/generate_anchor.py" c "$size" "$c"
    [ -f "$lua" ] || python3 "$here/generate_anchor.py" lua "$size" "$lua"
    k_walls=() t_walls=() l_walls=()
    for ((r = 0; r < runs; r++)); do
      fresh_start
      read -r wall _ < <(run_timed "$work" "${pin[@]}" env PATH=/nonexistent "$compiler" "$kelvo")
      k_walls+=("$wall")
      read -r wall _ < <(run_timed "$work/anchors" "${pin[@]}" tcc -c "$c" -o "$work/anchors/anchor.o")
      t_walls+=("$wall")
      read -r wall _ < <(run_timed "$work/anchors" "${pin[@]}" luac -p "$lua")
      l_walls+=("$wall")
    done
    awk -v kb="$(stat -c %s "$kelvo")" -v cb="$(stat -c %s "$c")" -v lb="$(stat -c %s "$lua")" \
        -v k="$(printf '%s\n' "${k_walls[@]}" | median)" \
        -v t="$(printf '%s\n' "${t_walls[@]}" | median)" \
        -v l="$(printf '%s\n' "${l_walls[@]}" | median)" -v load="$(load)" -v size="$size" 'BEGIN {
      printf "| %s | %.2f s | %s | %.2f s | %s | %.2f s | %s | %s |\n", size,
        k, (k > 0 ? sprintf("%.1f", kb / 1e6 / k) : "-"),
        t, (t > 0 ? sprintf("%.1f", cb / 1e6 / t) : "-"),
        l, (l > 0 ? sprintf("%.1f", lb / 1e6 / l) : "-"), load
    }'
  done
else
  echo "(tcc or luac missing: scripts/setup.sh bench installs them)"
fi

[ "$native" = 1 ] || exit 0
cross=$(command -v x86_64-w64-mingw32-g++) || { echo; echo "(no cross compiler: native builds left out)"; exit 0; }
echo
echo "## Whole builds with $(basename "$cross") (medians of $runs runs)"
echo
echo "| program | whole build | peak MiB (largest process) |"
echo "|---|---|---|"
native_row() {
  local name=$1 dir=$2 file=$3
  walls=() peaks=()
  for ((r = 0; r < runs; r++)); do
    read -r wall peak < <(run_timed "$dir" "$compiler" "$file")
    grep -q "Build complete" "$work/run.log" || { echo "| $name | failed |"; cat "$work/run.log" | tail -5; return; }
    walls+=("$wall")
    peaks+=("$peak")
  done
  printf '| %s | %.2f s | %.0f |\n' "$name" "$(printf '%s\n' "${walls[@]}" | median)" \
    "$(printf '%s\n' "${peaks[@]}" | median | awk '{print $1 / 1024}')"
}
mkdir -p "$work/examples"
for example in "$root"/examples/*.kelvo; do
  cp "$example" "$work/examples/"
  native_row "examples/$(basename "$example")" "$work/examples" "$(basename "$example")"
done
for n in $buttons; do
  dir=$work/buttons-$n
  mkdir -p "$dir"
  python3 - "$n" > "$dir/buttons.kelvo" <<'PY'
import sys
n = int(sys.argv[1])
print('kelvo Buttons {\n    title = "Buttons";\n    width = 900;\n    height = 700;\n')
for i in range(n):
    print(f'    button b{i} {{\n        text = "B{i}";\n        x = {10 + i % 20 * 44}; y = {10 + i // 20 * 26}; width = 40; height = 24;\n        on click {{\n            alert("Button {i}");\n        }}\n    }}\n')
print('}')
PY
  native_row "$n buttons with click handlers" "$dir" buttons.kelvo
done
for n in $items; do
  dir=$work/items-$n
  mkdir -p "$dir"
  python3 - "$n" > "$dir/items.kelvo" <<'PY'
import sys
n = int(sys.argv[1])
print('kelvo Items {\n    title = "Items";\n    width = 400;\n    height = 400;\n')
print('    listbox choices {\n        items = {' + ", ".join(f'"Item {i}"' for i in range(n)) + '};')
print('        x = 10; y = 10; width = 300; height = 300;\n    }\n}')
PY
  native_row "a list box of $n items" "$dir" items.kelvo
done

# Anchors of the g++ of this machine: an empty program with the include lines of every generated
# header, linked as the native build step links, without and with the precompiled prelude. They
# show how fast this machine's g++ is beside the builds above.
anchor=$work/anchor
mkdir -p "$anchor"
printf '#include <windows.h>\n#include <string>\n#include <vector>\n#include <map>\n#include <sstream>\n#include <memory>\n#include <commctrl.h>\nint main() { return 0; }\n' > "$anchor/empty.cpp"
printf 'int main() { return 0; }\n' > "$anchor/empty_after_prelude.cpp"
link_flags=(-luser32 -lgdi32 -lkernel32 -lcomctl32 -lcomdlg32 -lshell32 -ladvapi32 -mwindows -static)
lld_name="$(dirname "$cross")/x86_64-w64-mingw32-ld.lld"
[ -e "$lld_name" ] && link_flags+=(-fuse-ld=lld)
prelude="$(dirname "$build")/include/kelvo6c-prelude.h"
anchor_row() {
  local name=$1
  shift
  walls=()
  for ((r = 0; r < runs; r++)); do
    start=$(date +%s.%N)
    "$cross" -std=c++17 -Og -finput-charset=UTF-8 "$@" -o "$anchor/empty.exe" "${link_flags[@]}" ||
      { echo "| $name | failed |"; return; }
    walls+=("$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')")
  done
  printf '| %s | %.2f s | |\n' "$name" "$(printf '%s\n' "${walls[@]}" | median)"
}
anchor_row "anchor: empty file with the 7 include lines" "$anchor/empty.cpp"
if [ -f "$prelude.gch" ]; then
  anchor_row "anchor: empty file after the precompiled prelude" -include "$prelude" "$anchor/empty_after_prelude.cpp"
fi
echo
if [ -e "$lld_name" ]; then
  echo "Linker: lld ($lld_name), named by the compiler with -fuse-ld=lld."
else
  echo "Linker: GNU ld (no $lld_name; scripts/setup.sh makes it)."
fi
