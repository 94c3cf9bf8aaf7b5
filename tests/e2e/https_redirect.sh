#!/usr/bin/env bash
# An https request redirected to http is refused (tests/e2e/https/redirect.kelvo). The https
# server needs a certificate that WinINet trusts: this script makes a test authority and a
# certificate for 127.0.0.1 signed by it, and enters the authority into the Root store of the
# current user in a private copy of the Wine prefix (so that no other suite trusts it), then
# runs the program as every end-to-end program runs (run_program.sh), with its servers.
#
# Usage: https_redirect.sh <kelvo6c> <work root>
# Exit codes: 0 pass, 1 fail, 77 skipped (no openssl, python3, Wine or cross compiler).
set -u
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
compiler=$1
mkdir -p "$2"
work=$(cd "$2" && pwd)/https_redirect
for tool in openssl python3 wine wineserver x86_64-w64-mingw32-g++; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool not found"; exit 77; }
done
fail() {
  echo "FAIL: $*"
  exit 1
}
rm -rf "$work"
mkdir -p "$work/certs"
certs=$work/certs

# The authority and the server's certificate, valid for two days.
(
  cd "$certs" || exit 1
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
    -subj "/CN=Kelvo test authority" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" &&
    openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj "/CN=localhost" &&
    printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' >server.ext &&
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem \
      -days 2 -extfile server.ext &&
    openssl x509 -in ca.pem -outform DER -out ca.der
) >"$work/openssl.log" 2>&1 || { cat "$work/openssl.log"; fail "the test certificates could not be made"; }

# A private prefix: a clone of the build folder's shared one (or of one made here).
# shellcheck source=../wine/prefix.sh
. "$repo/tests/wine/prefix.sh"
export WINEDEBUG=-all
shared=${KELVO_WINEPREFIX:-$(dirname "$work")/wineprefix}
ensure_wine_prefix "$shared" || fail "no Wine prefix in $shared"
prefix=$work/wineprefix
clone_wine_prefix "$shared" "$prefix" || fail "the Wine prefix could not be copied"
export WINEPREFIX=$prefix
trap 'WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1' EXIT

# A store's certificate in the registry: a key named by the SHA-1 of the certificate holding
# "Blob", the certificate as a serialized property (identifier 32, its length, its bytes).
read -r thumbprint blob < <(python3 - "$certs/ca.der" <<'PY'
import hashlib, struct, sys
der = open(sys.argv[1], "rb").read()
print(hashlib.sha1(der).hexdigest().upper(), (struct.pack("<III", 32, 1, len(der)) + der).hex())
PY
)
wine reg add "HKCU\\Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\$thumbprint" \
  /v Blob /t REG_BINARY /d "$blob" /f >"$work/reg.log" 2>&1 ||
  { cat "$work/reg.log"; fail "the test authority could not be entered into the Root store"; }
wineserver -w

export KELVO_WINEPREFIX=$prefix
export KELVO_TEST_CERTS=$certs
bash "$here/run_program.sh" "$compiler" "$here/https/redirect.kelvo" "$work"
