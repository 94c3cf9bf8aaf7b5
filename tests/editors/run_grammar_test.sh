#!/usr/bin/env bash
# Tokenizes every Kelvo program and library of the repository with the VS Code grammars of
# editors/vscode (through vscode-textmate and vscode-oniguruma, the engine VS Code uses) and
# checks the scopes of chosen lines (grammar_test.cjs).
# Usage: run_grammar_test.sh <work dir>
# The two npm packages are installed into <work dir>/node_modules on the first run (the
# versions of package.json beside this script). Without node or npm the test is skipped
# (exit 77); when npm cannot install the packages it fails and says so.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
mkdir -p "$1"
work=$(cd "$1" && pwd)

for tool in node npm; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool not found (scripts/setup.sh test installs it)"; exit 77; }
done

if ! cmp -s "$here/package.json" "$work/package.json" ||
   ! [ -f "$work/node_modules/vscode-textmate/package.json" ] ||
   ! [ -f "$work/node_modules/vscode-oniguruma/package.json" ]; then
  cp "$here/package.json" "$work/package.json"
  if ! (cd "$work" && npm install --no-audit --no-fund --no-save --loglevel=error \
        >npm-install.log 2>&1); then
    tail -n 20 "$work/npm-install.log"
    echo "FAIL: npm could not install vscode-textmate and vscode-oniguruma into $work"
    echo "      (is the npm registry reachable? see $work/npm-install.log)"
    rm -f "$work/package.json" # so that the next run tries again
    exit 1
  fi
fi

NODE_PATH="$work/node_modules" node "$here/grammar_test.cjs" "$repo" "$work/node_modules"
