#!/usr/bin/env bash
# Compiles every source written by stress_inputs.py and prints one line per case: exit code,
# seconds, peak memory, the first "Error: " line and the first sanitizer report line.
#   tests/fuzz/run_stress.sh <kelvo6c> <work-dir> [N] [seconds per case]
# PATH is emptied for the compiler so that no g++ is found and the run ends after generation.
set -uo pipefail

compiler=$(realpath "$1")
work=$2
n=${3:-100000}
limit=${4:-120}
here=$(cd "$(dirname "$0")" && pwd)

python3 "$here/stress_inputs.py" "$work" "$n"
cd "$work" || exit 1
for source in *.kelvo; do
    name=${source%.kelvo}
    /usr/bin/time -f "%e %M" -o "$name.time" timeout "$limit" env PATH= "$compiler" "$source" \
        > "$name.out" 2> "$name.err"
    rc=$?
    rm -rf code_generation
    read -r seconds kilobytes < <(tail -n 1 "$name.time")
    error=$(grep -a -m1 '^Error: ' "$name.out" | cut -c1-80)
    report=$(grep -a -m1 -E 'ERROR: AddressSanitizer|runtime error|SUMMARY' "$name.err" | cut -c1-80)
    printf '%-30s rc=%-3s %7ss %8sKB  %s  %s\n' "$name" "$rc" "$seconds" "$kilobytes" "$error" "$report"
done
