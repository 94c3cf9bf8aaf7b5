#!/bin/bash
# Stand-in for MinGW-w64 g++ in the golden cases (placed by run_case.sh, see "fake_gpp").
# Writes its arguments, one per line, to "<own path>.args" (the case's temporary folder
# shown as $WORK), creates the file named after "-o" so that the output can be checked, and
# exits with the code found in "<own path>.exit" (0 when there is none). The golden runner
# empties PATH, so only bash builtins are used.
self=$0
out=""
prev=""
: > "$self.args"
for a in "$@"; do
  printf '%s\n' "${a//"$KELVO_GOLDEN_WORK"/\$WORK}" >> "$self.args"
  [ "$prev" = "-o" ] && out=$a
  prev=$a
done
[ -n "$out" ] && : > "$out"
code=0
[ -f "$self.exit" ] && read -r code < "$self.exit"
exit "$code"
