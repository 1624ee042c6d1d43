#!/usr/bin/env bash
# scripts/release with a throwaway certificate authority and code-signing certificate made
# here (nothing secret is kept): the shipped file verifies, signed from a PKCS#12 file or
# from PEM files, and so does a byte copy under the uninstaller's name; a changed byte or
# appended bytes do not; without a key the file is built unsigned, and it says so.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LVFX_BUILD_DIR=${LVFX_RELEASE_TEST_BUILD:-$work/build}
fail() { echo "FAILED: $*" >&2; exit 1; }
cd "$work"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Throwaway Root" -keyout root.key -out root.pem \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=Throwaway Publisher" -keyout signer.key -out signer.csr 2>/dev/null
printf 'extendedKeyUsage=codeSigning\nkeyUsage=critical,digitalSignature\n' > signer.ext
openssl x509 -req -days 2 -in signer.csr -CA root.pem -CAkey root.key -CAcreateserial -extfile signer.ext \
  -out signer.pem 2>/dev/null
openssl pkcs12 -export -inkey signer.key -in signer.pem -passout pass:throwaway -out signer.p12
verifies() { osslsigncode verify -CAfile root.pem -in "$1" >/dev/null 2>&1; }

"$root/scripts/release" "$work/unsigned" 2> said
grep -q "NOT SIGNED" said || fail "an unsigned build did not say so"
! verifies unsigned/setup.exe || fail "the unsigned file verifies"

LVFX_SIGN_PKCS12=signer.p12 LVFX_SIGN_PASSWORD=throwaway LVFX_SIGN_CA=root.pem \
  "$root/scripts/release" "$work/from-p12" > said
grep -q "signed and verified" said || fail "not signed from the PKCS#12 file"
grep -q "SHA-256 $(sha256sum from-p12/setup.exe | cut -d' ' -f1)" said || fail "the SHA-256 printed is not the file's"
LVFX_SIGN_CERT=signer.pem LVFX_SIGN_KEY=signer.key LVFX_SIGN_CA=root.pem "$root/scripts/release" "$work/from-pem" >/dev/null
for signed in from-p12/setup.exe from-pem/setup.exe; do
  verifies "$signed" || fail "$signed does not verify"
  cp "$signed" uninstall.exe
  verifies uninstall.exe || fail "a byte copy of $signed does not verify"
  cp "$signed" patched.exe
  printf 'X' | dd of=patched.exe bs=1 seek=4096 conv=notrunc 2>/dev/null
  ! verifies patched.exe || fail "$signed with one byte changed verifies"
  cp "$signed" appended.exe
  printf 'appended' >> appended.exe
  ! verifies appended.exe || fail "$signed with bytes appended verifies"
done
cmp -s unsigned/setup.exe "$LVFX_BUILD_DIR/release/tree/bin/setup.exe" || fail "the unsigned file is not the build's"
echo "release_test: passed"
