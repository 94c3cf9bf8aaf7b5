#!/usr/bin/env bash
# The program's identity read back from the executable: a window program naming an icon,
# a version, a company and a description is built by the compiler with the real cross
# toolchain; its resource section must hold the icon's images (as an icon group) and the
# version information, and its window class must use the icon. A missing icon and a file that
# is no icon are build errors at the setting.
#
# Usage: program_identity.sh <kelvo6c> <work dir>. Exit codes: 0 pass, 1 fail, 77 skipped.
set -u
compiler=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
for tool in x86_64-w64-mingw32-g++ x86_64-w64-mingw32-windres x86_64-w64-mingw32-objcopy \
  x86_64-w64-mingw32-objdump python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool not found"; exit 77; }
done
work="$2/identity"
rm -rf "$work"
mkdir -p "$work"
cp "$here"/identity/identity.kelvo "$here"/identity/app.ico "$work/"
cd "$work" || exit 1
fail() {
  echo "FAIL: $*"
  exit 1
}
cross_dir=$(dirname "$(command -v x86_64-w64-mingw32-g++)")
PATH="$cross_dir:/usr/bin:/bin" "$compiler" identity.kelvo --keep-cpp >compiler.log 2>&1 ||
  { tail -n 30 compiler.log; fail "the build failed"; }
grep -q 'LoadIconA(hInstance, MAKEINTRESOURCEA(1))' code_generation/main.cpp ||
  fail "the window class does not load the icon"
grep -q 'utf8_to_wide("Notes \\"Pro\\"").c_str(), MB_OK)' code_generation/main.cpp ||
  fail "alert is not titled with the window's title"
x86_64-w64-mingw32-objdump -p identity.exe >objdump.txt
# Resource types: 3 icon, 14 icon group, 16 version, 24 manifest.
for type in 0x000003 0x00000e 0x000010; do
  grep -q "Type Table" objdump.txt && grep -q "Entry: ID: $type" objdump.txt ||
    fail "no resource of type $type in the executable"
done
x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc identity.exe rsrc.bin ||
  fail "no resource section"
python3 - rsrc.bin app.ico <<'PY' || fail "the resources do not hold the icon and the version"
import struct, sys
rsrc = open(sys.argv[1], "rb").read()
ico = open(sys.argv[2], "rb").read()
count = struct.unpack_from("<H", ico, 4)[0]
for i in range(count):
    size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
    assert ico[offset:offset + size] in rsrc, "icon image %d missing" % i
# VS_FIXEDFILEINFO: its signature, then the file version 1.2.0.0 as two words (1 << 16 | 2, 0 << 16 | 0).
fixed = rsrc.find(struct.pack("<I", 0xFEEF04BD))
assert fixed >= 0, "no fixed file information"
ms, ls = struct.unpack_from("<II", rsrc, fixed + 8)
assert (ms, ls) == (0x00010002, 0), "file version %08x %08x" % (ms, ls)
for text in ["CompanyName", "Acme Tools", "FileVersion", "1.2.0", "Keeps notes — über fast",
             'Notes "Pro"']:
    assert text.encode("utf-16-le") in rsrc, "no %r in the version information" % text
PY
[ -e code_generation/program_resource.o ] || fail "--keep-cpp did not keep the resource object"

# A missing icon and a file that is not an icon: located errors, no executable.
rm -f identity.exe
sed 's/"app.ico"/"missing.ico"/' identity.kelvo >missing.kelvo
PATH="$cross_dir:/usr/bin:/bin" "$compiler" missing.kelvo >missing.log 2>&1 && fail "a missing icon built"
grep -q '^missing.kelvo:5:12: error: no icon file of this name' missing.log ||
  { cat missing.log; fail "a missing icon is not a located error"; }
printf 'not an icon at all' >bad.ico
sed 's/"app.ico"/"bad.ico"/' identity.kelvo >bad.kelvo
PATH="$cross_dir:/usr/bin:/bin" "$compiler" bad.kelvo >bad.log 2>&1 && fail "a file that is no icon built"
grep -q '^bad.kelvo:5:12: error: not an icon file' bad.log ||
  { cat bad.log; fail "a file that is no icon is not a located error"; }
[ -e missing.exe ] || [ -e bad.exe ] && fail "an executable was written despite the error"
echo "PASS: program identity"
