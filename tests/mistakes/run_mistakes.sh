#!/usr/bin/env bash
# Builds each one-mistake program of this folder (and a UTF-16 and a binary source made here)
# with a stand-in g++ that fails the test if it is ever started. Each must end with exit code 1
# and a located "app.kelvo:LINE:COLUMN: error:" at the line its first comment names
# ("// expect-error-line: N"), without reaching g++ and without reporting success.
set -u
compiler=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/bin" "$tmp/sources"
cat > "$tmp/bin/x86_64-w64-mingw32-g++" <<'GPP'
#!/bin/sh
echo "g++ was started" >> "$(dirname "$0")/../gpp_started"
exit 0
GPP
chmod +x "$tmp/bin/x86_64-w64-mingw32-g++"
cp "$tmp/bin/x86_64-w64-mingw32-g++" "$tmp/bin/g++"

cp "$here"/*.kelvo "$tmp/sources/"
# UTF-16 (little-endian, with and without a byte-order mark) and a binary file.
printf '// expect-error-line: 1\napp.script { test() { print(1); } }\n' |
    iconv -f UTF-8 -t UTF-16 > "$tmp/sources/utf16_with_mark.kelvo"
printf 'app.script { test() { print(1); } }\n' |
    iconv -f UTF-8 -t UTF-16LE > "$tmp/sources/utf16_without_mark.kelvo"
printf '\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00' > "$tmp/sources/binary.kelvo"

failures=0
for source in "$tmp"/sources/*.kelvo; do
    name=$(basename "$source" .kelvo)
    line=$(head -n 1 "$source" | sed -n 's|^// expect-error-line: \([0-9]*\).*|\1|p')
    [ -n "$line" ] || line=1
    work="$tmp/work/$name"
    mkdir -p "$work"
    cp "$source" "$work/app.kelvo"
    rm -f "$tmp/gpp_started"
    output=$(cd "$work" && PATH="$tmp/bin:/usr/bin:/bin" "$compiler" app.kelvo 2>&1)
    status=$?
    problem=""
    if [ "$status" -ne 1 ]; then
        problem="exit code $status, expected 1"
    elif [ -e "$tmp/gpp_started" ] || grep -q "Compiling with g++" <<<"$output"; then
        problem="reached g++"
    elif grep -q "Build complete" <<<"$output"; then
        problem="reported success"
    elif ! grep -q "^app\.kelvo:$line:[0-9]*: error: " <<<"$output"; then
        problem="no located error at line $line"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL $name: $problem"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "every one-mistake program stops with a located error"
