#!/usr/bin/env bash
# A sealed pack made as a publisher makes one, with standard tools, for seal_test.cpp:
# its files, pack.sha256 written by sha256sum, the list's detached signatures by two
# throwaway certificates of one root (openssl cms), and a copy of the program signed with
# the first (osslsigncode). Nothing secret is kept: the keys are made here, each run.
#   sealed_pack.sh PROGRAM.exe OUT-FOLDER
set -euo pipefail
program=$1
out=$2
rm -rf "$out"
mkdir -p "$out/pack/styles_orlen" "$out/pack/transitions_orlen"
cd "$out"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Throwaway Root" -keyout root.key -out root.pem \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign 2>/dev/null
printf 'extendedKeyUsage=codeSigning\nkeyUsage=critical,digitalSignature\n' > signer.ext
for signer in publisher other; do
  openssl req -newkey rsa:2048 -nodes -subj "/CN=Throwaway $signer" -keyout $signer.key -out $signer.csr 2>/dev/null
  openssl x509 -req -days 2 -in $signer.csr -CA root.pem -CAkey root.key -CAcreateserial -extfile signer.ext \
    -out $signer.pem 2>/dev/null
done

printf 'volumeName=Volume 3\r\n' > pack/setup.lvf
printf 'The terms of the sealed volume.\r\n' > pack/license.txt
head -c 3000000 /dev/urandom > pack/styles_orlen/Large.fvh
printf 'gold frame' > pack/styles_orlen/Gold.fvh
printf 'wipe' > pack/transitions_orlen/Wipe.fvv
(cd pack && sha256sum setup.lvf license.txt styles_orlen/* transitions_orlen/* > pack.sha256)
for signer in publisher other; do
  openssl cms -sign -binary -outform DER -in pack/pack.sha256 -signer $signer.pem -inkey $signer.key \
    -out $signer.p7s
done
osslsigncode sign -h sha256 -certs publisher.pem -key publisher.key -in "$program" -out signed.exe >/dev/null
