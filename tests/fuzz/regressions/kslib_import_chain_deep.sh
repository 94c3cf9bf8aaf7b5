#!/usr/bin/env bash
# A chain of library files, each importing the next: l0 imports l1, ..., up to l<N-1>. The
# loader recurses once per import (loadFile -> parseFile -> loadFile), so a long enough chain
# exhausts the stack: with N=30000 the compiler dies of SIGSEGV after about 7,000 levels
# (8 MB stack, release build; about 1,800 levels under AddressSanitizer). Expected instead: a
# clear "Error: " line and exit code 1, or the whole chain loaded.
#   kslib_import_chain_deep.sh <kelvo6c> [N] [work-dir]
set -u
compiler=$(realpath "$1")
n=${2:-30000}
work=${3:-$(mktemp -d)}
mkdir -p "$work/kslib"
cd "$work" || exit 1
python3 - "$n" <<'PY'
import sys
n = int(sys.argv[1])
for i in range(n):
    with open("kslib/l%d.kslib" % i, "w") as f:
        if i + 1 < n:
            f.write('import "l%d.kslib"\n' % (i + 1))
        f.write("value f%d() { return %d; }\n" % (i, i))
PY
printf 'import "l0";\nkelvo W { }\n' > app.kelvo
env PATH= "$compiler" app.kelvo > out.txt 2> err.txt
rc=$?
echo "exit code $rc (139 = SIGSEGV); last lines of the log:"
tail -n 2 out.txt
rm -rf code_generation
