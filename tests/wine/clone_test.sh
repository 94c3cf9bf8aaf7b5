#!/usr/bin/env bash
# clone_wine_prefix on a small stand-in prefix (no Wine needed): the clone has the same tree
# and contents; Wine's program files are hard links to the original's, while the registry and
# every other file Wine may write are copies of their own, so writing them in the clone leaves
# the original as it was.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=prefix.sh
. "$here/prefix.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

seed="$tmp/seed"
mkdir -p "$seed/drive_c/windows/system32" "$seed/drive_c/users/me/Desktop" "$seed/dosdevices"
printf 'WINE REGISTRY Version 2\n' >"$seed/system.reg"
printf 'WINE REGISTRY Version 2\n' >"$seed/user.reg"
printf '1676678400\n' >"$seed/.update-timestamp"
printf '[fonts]\n' >"$seed/drive_c/windows/win.ini"
printf 'MZ kernel32\n' >"$seed/drive_c/windows/system32/kernel32.dll"
printf 'MZ notepad\n' >"$seed/drive_c/windows/notepad.exe"
printf 'locale\n' >"$seed/drive_c/windows/system32/locale.nls"
ln -s ../drive_c "$seed/dosdevices/c:"

clone="$tmp/build/wineprefix"
clone_wine_prefix "$seed" "$clone" || fail "clone_wine_prefix failed"

diff -r --no-dereference "$seed" "$clone" >"$tmp/diff" || { cat "$tmp/diff"; fail "the clone differs"; }
[ -d "$clone/drive_c/users/me/Desktop" ] || fail "an empty folder was not cloned"
[ "$(readlink "$clone/dosdevices/c:")" = ../drive_c ] || fail "the drive link was not kept as it is"
inode() { stat -c %i "$1"; }
for linked in drive_c/windows/system32/kernel32.dll drive_c/windows/notepad.exe \
              drive_c/windows/system32/locale.nls; do
  [ "$(inode "$seed/$linked")" = "$(inode "$clone/$linked")" ] || fail "$linked is not a hard link"
done
for copied in system.reg user.reg .update-timestamp drive_c/windows/win.ini; do
  [ "$(inode "$seed/$copied")" != "$(inode "$clone/$copied")" ] || fail "$copied is shared"
  [ "$(stat -c %h "$seed/$copied")" = 1 ] || fail "$copied of the original has another link"
done

# Written in place, as wineserver writes a registry file, in the clone only.
printf '[Software\\\\Test]\n' >>"$clone/user.reg"
printf '[Software\\\\Test]\n' >>"$clone/system.reg"
[ "$(cat "$seed/user.reg")" = "WINE REGISTRY Version 2" ] || fail "the original's user.reg changed"
[ "$(cat "$seed/system.reg")" = "WINE REGISTRY Version 2" ] || fail "the original's system.reg changed"

# A second clone over the first replaces it whole.
touch "$clone/stale"
clone_wine_prefix "$seed" "$clone" || fail "the second clone failed"
[ -e "$clone/stale" ] && fail "the second clone kept a file of the first"
[ "$(cat "$clone/user.reg")" = "WINE REGISTRY Version 2" ] || fail "the second clone kept the first's registry"

[ "$status" -eq 0 ] && echo "PASS: the clone shares only the program files"
exit $status
