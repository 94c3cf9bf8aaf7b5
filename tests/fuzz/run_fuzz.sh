#!/usr/bin/env bash
# Runs one fuzz target built in a KELVO_FUZZ build folder.
#   tests/fuzz/run_fuzz.sh <build-dir> <parse|generate|kslib> [seconds] [extra libFuzzer options]
# The corpus lives in <build-dir>/fuzz/corpus_<target> and is seeded on the first run from the
# example programs, the golden and end-to-end sources and the library fixtures. Crashes are
# written to <build-dir>/fuzz/artifacts_<target>/.
set -euo pipefail

build=$(cd "$1" && pwd)
target=$2
seconds=${3:-600}
shift $(( $# < 3 ? $# : 3 ))
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
fuzzer=$build/fuzz/fuzz_$target
corpus=$build/fuzz/corpus_$target
artifacts=$build/fuzz/artifacts_$target/

mkdir -p "$corpus" "$artifacts"
if [ -z "$(ls -A "$corpus")" ]; then
    case $target in
        kslib)
            find "$root/tests" "$root/kslib" -name '*.kslib' -type f -exec cp -t "$corpus" --backup=numbered {} + ;;
        *)
            find "$root/examples" "$root/tests/golden" "$root/tests/e2e" -name '*.kelvo' -type f \
                -exec cp -t "$corpus" --backup=numbered {} + ;;
    esac
    extension=kelvo
    [ "$target" = kslib ] && extension=kslib
    cp -t "$corpus" "$here"/regressions/*."$extension" 2>/dev/null || true
fi

dict=$here/kelvo.dict
max_len=4096
if [ "$target" = kslib ]; then
    dict=$here/kslib.dict
    max_len=16384
fi

# libFuzzer writes anything it is not told where to put (slow units, fork-mode logs) into
# the working folder: keep that under the build folder too.
cd "$build/fuzz"
exec "$fuzzer" "$corpus" -dict="$dict" -max_len=$max_len -timeout=10 -rss_limit_mb=4096 \
    -max_total_time="$seconds" -artifact_prefix="$artifacts" -print_final_stats=1 "$@"
