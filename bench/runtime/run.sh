#!/usr/bin/env bash
# Runtime benchmark: six programs in Kelvo, Lua 5.4, Python 3 and C++, and growth probes of
# the Kelvo runtime at doubling n. Builds every Kelvo program with the compiler given (and a
# second one to compare side by side), the C++ versions with x86_64-w64-mingw32-g++ -O2, checks
# that all versions print the same, then runs them interleaved (measure.py prints the tables).
# The .exe programs run under Wine, the Kelvo ones and the C++ ones alike.
#
# Usage: bench/runtime/run.sh [options]
#   --compiler PATH     the Kelvo compiler to measure (default build/kelvo6c)
#   --compare PATH      a second compiler, built and run side by side with the first
#   --rounds N          rounds of the six programs (default 5)
#   --probe-rounds N    rounds of the growth probes (default 3)
#   --probe-scale K     multiplies every probe size (default 1: sizes that today's runtime,
#                       quadratic on them, finishes in seconds)
#   --part WHICH        all (default), programs or probes
#   --work DIR          where programs are built and run (default build/bench-runtime)
#   --no-setup          do not run scripts/setup.sh bench (which installs Lua and Python)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

compilers=("$repo/build/kelvo6c")
rounds=5
probe_rounds=3
probe_scale=1
part=all
work="$repo/build/bench-runtime"
setup=1
while [ $# -gt 0 ]; do
  case "$1" in
    --compiler) compilers[0]=$2; shift 2 ;;
    --compare) compilers[1]=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --probe-rounds) probe_rounds=$2; shift 2 ;;
    --probe-scale) probe_scale=$2; shift 2 ;;
    --part) part=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --no-setup) setup=0; shift ;;
    *) echo "Error: unknown option $1" >&2; exit 2 ;;
  esac
done
[ "$setup" -eq 1 ] && "$repo/scripts/setup.sh" bench

for i in "${!compilers[@]}"; do
  [ -x "${compilers[$i]}" ] || { echo "Error: no compiler at ${compilers[$i]}" >&2; exit 1; }
  compilers[$i]=$(cd "$(dirname "${compilers[$i]}")" && pwd)/$(basename "${compilers[$i]}")
done
labels=(A B)
cross=$(command -v x86_64-w64-mingw32-g++) || { echo "Error: x86_64-w64-mingw32-g++ not found" >&2; exit 1; }
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The Kelvo compiler finds the cross compiler on PATH: a stand-in there (console_gxx.sh)
# builds the console driver with the command line the compiler gives, and the real lld
# stands beside it as beside the real one, so the compiler links as it does for users.
shim="$work/cross"
mkdir -p "$shim"
cp "$here/console_gxx.sh" "$shim/x86_64-w64-mingw32-g++"
lld="$(dirname "$cross")/x86_64-w64-mingw32-ld.lld"
[ -e "$lld" ] && ln -sf "$lld" "$shim/x86_64-w64-mingw32-ld.lld"

build_kelvo() { # label compiler source
  local dir="$work/$1/$(basename "$3" .kelvo)"
  rm -rf "$dir"
  mkdir -p "$dir/kslib"
  cp "$3" "$dir/"
  cp "$repo"/kslib/*.kslib "$dir/kslib/"
  (cd "$dir" &&
    KELVO_BENCH_GXX=$cross KELVO_BENCH_DRIVER="$repo/tests/e2e/driver.cpp" \
      KELVO_BENCH_COMMAND="$dir/command.txt" PATH="$shim:$PATH" \
      "$2" "$(basename "$3")" >build.log 2>&1) ||
    { tail -n 30 "$dir/build.log"; echo "Error: $2 could not build $3" >&2; return 1; }
}

build_cpp() { # source
  local linker=()
  [ -e "$lld" ] && linker=(-fuse-ld=lld)
  "$cross" -std=c++17 -O2 "$1" -o "$work/cpp/$(basename "$1" .cpp).exe" -static "${linker[@]}"
}

echo "Building in $work:"
mkdir -p "$work/cpp"
sources=()
case "$part" in
  programs) sources=("$here"/programs/*.kelvo) ;;
  probes) sources=("$here"/probes/*.kelvo) ;;
  *) sources=("$here"/programs/*.kelvo "$here"/probes/*.kelvo) ;;
esac
pids=()
for i in "${!compilers[@]}"; do
  for source in "${sources[@]}"; do
    build_kelvo "${labels[$i]}" "${compilers[$i]}" "$source" & pids+=($!)
    # At most four builds at once: the machine is shared.
    if [ ${#pids[@]} -ge 4 ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  done
done
if [ "$part" != probes ]; then
  for source in "$here"/programs/*.cpp; do
    build_cpp "$source" & pids+=($!)
    if [ ${#pids[@]} -ge 4 ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  done
fi
for pid in "${pids[@]}"; do wait "$pid"; done
for i in "${!compilers[@]}"; do
  echo "  kelvo ${labels[$i]}: ${compilers[$i]}"
  for command in "$work/${labels[$i]}"/*/command.txt; do
    echo "    g++ command: $(tr '\n' ' ' <"$command")"
    break
  done
done

# One Wine prefix, made once; its wineserver stays up over the rounds (and is stopped at
# the end), so no run pays for starting it.
export WINEDEBUG=-all WINEPREFIX="$work/wineprefix"
[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT

label_list=$(IFS=,; echo "${labels[*]:0:${#compilers[@]}}")
python3 "$here/measure.py" --work "$work" --labels "$label_list" --rounds "$rounds" \
  --probe-rounds "$probe_rounds" --probe-scale "$probe_scale" --part "$part"
