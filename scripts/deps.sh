#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail

native=(cmake g++ googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format locales)
cross=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-i686
       binutils-mingw-w64-x86-64 libwine-dev)
runtime=(wine wine32:i386 wine64 xvfb imagemagick)
# The help file: its generator and checks (Debian's python3 with the chmlib binding), and the help compiler
# built from the Free Pascal sources with the compiler, its units and patch.
help=(python3 python3-chm fpc-source-3.2.2 fp-compiler-3.2.2 fp-units-rtl-3.2.2 fp-units-fcl-3.2.2 patch)
# The release: installer packages, signing, the zip, and the scripts that capture registration.
release=(wixl msitools osslsigncode openssl zip)

missing=()
for p in "${native[@]}" "${cross[@]}" "${runtime[@]}" "${help[@]}" "${release[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
echo "deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
