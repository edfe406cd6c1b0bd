#!/usr/bin/env bash
# Writes the release for Windows users from the two Windows build trees that scripts/test.sh built:
#   dist/kalvor60-VERSION/  x86/ and x64/ (DLL, assembly manifest, help file), three installer packages,
#                           sdk/ (IDL, header, GUIDs, type libraries), samples/, README.txt, README-ja.txt, INSTALL.txt,
#                           CHANGES.txt, LICENSE (texts with CR LF line ends), SHA256SUMS
#   dist/kalvor60-VERSION.zip
# The packages' registry rows are what each DLL's regsvr32 writes, captured in throwaway Wine prefixes.
# Signs the DLLs and the packages when KALVOR_SIGN_CERT and KALVOR_SIGN_KEY name a certificate and its key
# (KALVOR_SIGN_PASSFILE: a file holding the key's password, if it has one).
set -eEuo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# Each stage names itself here, so that a failure says where it happened.
step="reading the build trees"
trap 'echo "release: failed while $step (exit $?)" >&2' ERR

declare -A tree=([x86]=i686 [x64]=x86_64) strip=([x86]=i686-w64-mingw32-strip [x64]=x86_64-w64-mingw32-strip)
# The version and the file names come from the build (CMake writes them to release-facts.txt in each tree).
fact() {
  local value
  value=$(sed -n "s/^$2=//p" "build/$1/release-facts.txt")
  [ -n "$value" ] || { echo "release: build/$1/release-facts.txt names no $2" >&2; return 1; }
  echo "$value"
}
for arch in x86 x64; do
  [ -f "build/${tree[$arch]}/release-facts.txt" ] || {
    echo "release: build/${tree[$arch]} is not configured; run scripts/test.sh first" >&2; exit 1; }
done
for key in version help_file assembly manifest library; do
  [ "$(fact i686 $key)" = "$(fact x86_64 $key)" ] || {
    echo "release: build/i686 and build/x86_64 differ in their $key; rebuild both" >&2; exit 1; }
done
version=$(fact x86_64 version)
help_file=$(fact x86_64 help_file)
manifest=$(fact x86_64 manifest)
assembly=$(fact x86_64 assembly)
library=$(fact x86_64 library)
for arch in x86 x64; do
  for file in kalvor60.dll "$manifest" "$help_file"; do
    [ -f "build/${tree[$arch]}/server/$file" ] || {
      echo "release: build/${tree[$arch]}/server/$file is missing; run scripts/test.sh first" >&2; exit 1; }
  done
done
# One commit, one set of bytes: file times in the packages and the zip come from the commit.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}

work=build/release
name=kalvor60-$version
out=dist/$name
rm -rf "$work" "$out" "dist/$name.zip"
mkdir -p "$work" "$out"
# The captures stay for the release tests; the prefixes go.
cleanup() {
  local prefix
  for prefix in "$root/$work"/prefix-win32 "$root/$work"/prefix-win64; do
    [ ! -d "$prefix" ] || WINEPREFIX=$prefix wineserver -w
  done
  rm -rf "$root/$work"/prefix-*
}
trap cleanup EXIT

signing=no
if [ -n "${KALVOR_SIGN_CERT:-}" ] && [ -n "${KALVOR_SIGN_KEY:-}" ]; then
  signing=yes
elif [ -n "${KALVOR_SIGN_CERT:-}${KALVOR_SIGN_KEY:-}" ]; then
  echo "release: set both KALVOR_SIGN_CERT and KALVOR_SIGN_KEY to sign" >&2; exit 1
fi
sign() { [ $signing = no ] || scripts/release/sign.sh "$@"; }

step="copying the DLLs, manifests and help files"
for arch in x86 x64; do
  server=build/${tree[$arch]}/server
  mkdir -p "$out/$arch"
  # Debug information stays in the build tree.
  "${strip[$arch]}" --strip-debug -o "$out/$arch/kalvor60.dll" "$server/kalvor60.dll"
  cp "$server/$manifest" "$server/$help_file" "$out/$arch/"
  step="signing the $arch DLL"
  sign "$out/$arch/kalvor60.dll"
done

echo "release: capturing what regsvr32 writes for each DLL"
capture() {
  step="capturing what regsvr32 writes for the $1 $2 packages"
  python3 scripts/release/registration.py --prefix "$work/prefix-$1" --arch "$1" --scope "$2" --out "$3" "${@:4}"
}
capture win64 machine "$work/x64.json" --dll 32="$out/x86/kalvor60.dll" --dll 64="$out/x64/kalvor60.dll"
capture win64 user "$work/user.json" --dll 32="$out/x86/kalvor60.dll" --dll 64="$out/x64/kalvor60.dll"
capture win32 machine "$work/x86.json" --dll 32="$out/x86/kalvor60.dll"

for family in x64 x86 user; do
  msi=$out/$name-$family.msi
  step="building the $family package"
  python3 scripts/release/package.py --family $family --captures "$work/$family.json" --version "$version" \
    --files x86="$out/x86" --files x64="$out/x64" --help-file "$help_file" --manifest "$manifest" --out "$msi"
  step="signing the $family package"
  sign "$msi"
done

if [ $signing = yes ]; then
  signed="The DLLs and the packages carry an Authenticode signature."
else
  signed="This build is not signed: Windows SmartScreen and some policies will warn before running the packages."
  echo "release: KALVOR_SIGN_CERT and KALVOR_SIGN_KEY are not set; the DLLs and packages are unsigned"
fi
# Windows editors, Notepad and the VBA editor's import want CR LF.
crlf() { sed -e 's/\r$//' -e 's/$/\r/' "$1" >"$2"; }
wine_version=$(wine --version | sed 's/^wine-//')
render() {
  sed -e "s|@VERSION@|$version|g" -e "s|@NAME@|$name|g" -e "s|@SIGNED@|$signed|" -e "s|@HELP@|$help_file|g" \
    -e "s|@MANIFEST@|$manifest|g" -e "s|@ASSEMBLY@|$assembly|g" -e "s|@LIBRARY@|$library|g" \
    -e "s|@WINE@|$wine_version|g" "$1" | crlf /dev/stdin "$2"
}

step="writing the SDK"
mkdir -p "$out/sdk/x86" "$out/sdk/x64"
declare -A interface=([x86]=$(fact i686 interface) [x64]=$(fact x86_64 interface))
for file in quorvel.idl iquorvel.h quorvel_i.c; do
  cmp -s "${interface[x86]}/$file" "${interface[x64]}/$file" || {
    echo "release: $file differs between build/i686 and build/x86_64" >&2; exit 1; }
  crlf "${interface[x64]}/$file" "$out/sdk/$file"
done
for arch in x86 x64; do
  cp "${interface[$arch]}/quorvel.tlb" "$out/sdk/$arch/"
done
render scripts/release/bundle/sdk/README.txt.in "$out/sdk/README.txt"

step="writing the samples"
# The samples are the examples, every script and VBA module of them.
mkdir -p "$out/samples/vbscript" "$out/samples/jscript" "$out/samples/vba" "$out/samples/cpp"
for file in examples/*.vbs; do crlf "$file" "$out/samples/vbscript/${file##*/}"; done
for file in examples/*.js; do crlf "$file" "$out/samples/jscript/${file##*/}"; done
for file in examples/vba/*.bas; do crlf "$file" "$out/samples/vba/${file##*/}"; done
for file in CMakeLists.txt quorvel_facts.cpp; do
  crlf "examples/sdk_client/$file" "$out/samples/cpp/$file"
done

step="writing the texts, the checksums and the zip"
for text in README.txt INSTALL.txt; do
  render "scripts/release/bundle/$text.in" "$out/$text"
done
# The Japanese text is UTF-8 with a byte order mark, which Notepad reads right whatever the system's code page.
{ printf '\357\273\277'; cat scripts/release/bundle/README-ja.txt.in; } >"$work/README-ja.txt.in"
render "$work/README-ja.txt.in" "$out/README-ja.txt"
crlf CHANGES.txt "$out/CHANGES.txt"
crlf LICENSE "$out/LICENSE"

(cd "$out" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum >SHA256SUMS)
find "$out" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd dist && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D "$name.zip" -@)
echo "release: $out and dist/$name.zip"
ls -l "$out" "$out/x86" "$out/x64" "$out/sdk" "dist/$name.zip" | sed 's/^/  /'
