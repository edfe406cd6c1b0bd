#!/usr/bin/env bash
# Signs Windows files in place with Authenticode: sign.sh FILE...
# KALVOR_SIGN_CERT: the certificate (PEM or DER, with its chain); KALVOR_SIGN_KEY: its private key;
# KALVOR_SIGN_PASSFILE: a file holding the key's password, when it has one (never on the command line).
set -euo pipefail
: "${KALVOR_SIGN_CERT:?}" "${KALVOR_SIGN_KEY:?}"
pass=()
[ -z "${KALVOR_SIGN_PASSFILE:-}" ] || pass=(-readpass "$KALVOR_SIGN_PASSFILE")
# A fixed signing time keeps two signings of the same bytes identical.
time=()
[ -z "${SOURCE_DATE_EPOCH:-}" ] || time=(-time "$SOURCE_DATE_EPOCH")
for file in "$@"; do
  osslsigncode sign -certs "$KALVOR_SIGN_CERT" -key "$KALVOR_SIGN_KEY" "${pass[@]}" "${time[@]}" -h sha256 \
    -n "Kalvor60 date object" -in "$file" -out "$file.signed" >/dev/null
  mv "$file.signed" "$file"
done
