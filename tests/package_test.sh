#!/usr/bin/env bash
# The packages as a user gets them: scripts/package run twice writes the same
# .deb and zips; the .deb holds the program, its manual page and its papers,
# passes lintian, installs into a throw-away root and runs; the zips hold both
# Windows programs, LEGGIMI.txt, README.txt and the licence; the installer,
# under Wine in a throw-away prefix, installs silently, its program shows its
# window, and its uninstaller removes what it put there.
# Usage: package_test.sh UI_TESTS.exe   (the 64-bit window tests, after ./test built them)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
ui_tests=$1
work=$(mktemp -d)
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && /usr/lib/wine/wineserver -k >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/check.sh
source "$here/tests/check.sh"

"$here/scripts/package" >/dev/null 2>"$work/package.log" || { cat "$work/package.log"; exit 1; }
cp -r "$here/dist" "$work/first"
# The second run packs files staged anew, with other times on disk.
sleep 1
"$here/scripts/package" >/dev/null 2>"$work/package.log" || { cat "$work/package.log"; exit 1; }
dist=$here/dist
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$here/build/native/CMakeCache.txt")
deb=$dist/versaro-cli_${version}_amd64.deb
setup=$dist/versaro-$version-win64-setup.exe

check "dist: the four files" "$(printf '%s\n' "versaro-$version-win32.zip" "versaro-$version-win64-setup.exe" \
      "versaro-$version-win64.zip" "versaro-cli_${version}_amd64.deb")" "$(ls -1 "$dist")"
for file in "versaro-cli_${version}_amd64.deb" "versaro-$version-win64.zip" "versaro-$version-win32.zip"; do
    check "reproducible: $file" same "$(cmp -s "$work/first/$file" "$dist/$file" && echo same)"
done

# --- the Debian package
check "deb: control" "versaro-cli $version amd64 sound" \
      "$(dpkg-deb -f "$deb" Package Version Architecture Section | sed 's/^[A-Za-z]*: //' | tr '\n' ' ' | sed 's/ $//')"
# The names of the packages it depends on, computed from the program's libraries.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | awk '{print $1}')
# The native build that packages renders UltraStar songs (scripts/install-deps
# installs FluidSynth and libsndfile), and recommends a SoundFont for them.
for library in libc6 libstdc++6 libuchardet0 libfluidsynth3 libsndfile1; do
    check "deb: depends on $library" yes "$(grep -q -x -F "$library" <<<"$depends" && echo yes)"
done
check "deb: recommends a SoundFont" "fluid-soundfont-gm | timgm6mb-soundfont" "$(dpkg-deb -f "$deb" Recommends)"
check "deb: files" "$(printf '%s\n' ./usr/bin/versaro-cli ./usr/share/doc/versaro-cli/README.md \
      ./usr/share/doc/versaro-cli/changelog.gz ./usr/share/doc/versaro-cli/copyright \
      ./usr/share/man/man1/versaro-cli.1.gz)" \
      "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)"
check "deb: owned by root" "" "$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')"
# Not even an informational or pedantic tag (as root lintian warns of that on standard error).
lintian --fail-on error,warning,info,pedantic --display-info --pedantic "$deb" >"$work/lintian.txt" 2>/dev/null
check "deb: lintian passes" 0 $?
check "deb: lintian names no tag" "" "$(cat "$work/lintian.txt")"

# dpkg -i into an empty root of its own: the program runs with the libraries of
# this machine, whose dpkg database the throw-away root does not have.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$work/dpkg.txt" 2>&1
check "deb: dpkg -i" 0 $?
check "deb: --version" "versaro-cli $version" "$("$root/usr/bin/versaro-cli" --version)"
MANPATH=$root/usr/share/man MANWIDTH=80 man versaro-cli >"$work/man.txt" 2>&1
check "deb: man versaro-cli" 0 $?
check "deb: man versaro-cli shows the page" yes "$(grep -q -- '--version' "$work/man.txt" && echo yes)"
dpkg --root="$root" --force-depends --force-not-root --purge versaro-cli >"$work/dpkg.txt" 2>&1
check "deb: dpkg --purge leaves no file" "" "$(find "$root/usr" -type f 2>/dev/null)"

# --- the zips
for bits in 64 32; do
    zip=$dist/versaro-$version-win$bits.zip
    top=versaro-$version-win$bits
    check "win$bits zip: files" "$(printf "$top/%s\n" LEGGIMI.txt LICENSE.txt README.txt versaro-cli.exe versaro.exe)" \
          "$(unzip -Z1 "$zip" | grep -v '/$' | sort)"
    if [ $bits = 64 ]; then format=pei-x86-64 objdump=x86_64-w64-mingw32-objdump
    else format=pei-i386 objdump=i686-w64-mingw32-objdump; fi
    for exe in versaro.exe versaro-cli.exe; do
        unzip -p "$zip" "$top/$exe" >"$work/$exe"
        check "win$bits zip: $exe is $format" yes \
              "$($objdump -f "$work/$exe" 2>/dev/null | grep -q "file format $format" && echo yes)"
    done
    # Every line of the texts ends in CR LF, and the readme's accented letters are Windows-1252.
    for text in LEGGIMI.txt README.txt LICENSE.txt; do
        check "win$bits zip: $text in CR LF" 0 "$(unzip -p "$zip" "$top/$text" | grep -c -v $'\r$')"
    done
    check "win$bits zip: LEGGIMI.txt in Windows-1252" yes \
          "$(unzip -p "$zip" "$top/LEGGIMI.txt" | iconv -f WINDOWS-1252 -t UTF-8 | grep -q 'già' && echo yes)"
    for text in LEGGIMI.txt README.txt; do
        check "win$bits zip: $text names the version" "Versaro $version" \
              "$(unzip -p "$zip" "$top/$text" | head -n 1 | tr -d '\r')"
    done
    check "win$bits zip: README.txt in English" yes \
          "$(unzip -p "$zip" "$top/README.txt" | grep -q '^Both programs run on 64-bit Windows' && echo yes)"
    check "win$bits zip: the licence" yes "$(unzip -p "$zip" "$top/LICENSE.txt" | grep -q '^MIT License' && echo yes)"
done

# --- the installer, under Wine in a throw-away prefix
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
"$here/tests/new-wine-prefix" "$WINEPREFIX"
installed=$WINEPREFIX/drive_c/Program\ Files/Versaro
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Versaro.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Versaro'

$wine "$setup" /S >/dev/null 2>&1
check "installer /S: exit status" 0 $?
/usr/lib/wine/wineserver -w
check "installer: Program Files\\Versaro" "$(printf '%s\n' LEGGIMI.txt LICENSE.txt README.txt uninstall.exe versaro-cli.exe versaro.exe)" \
      "$(ls -1 "$installed" 2>/dev/null)"
check "installer: the Start-menu entry" yes "$([ -f "$shortcut" ] && echo yes)"
check "installer: the entry starts versaro.exe" yes \
      "$(grep -a -q -i 'Program Files\\Versaro\\versaro.exe' "$shortcut" 2>/dev/null && echo yes)"
check "installer: the entry starts it in the user's folder" yes \
      "$(strings -a -el "$shortcut" 2>/dev/null | grep -q -x '%USERPROFILE%' && echo yes)"
check "installer: listed in Programs and Features" yes \
      "$($wine reg query "$key" /v UninstallString 2>/dev/null | grep -q -i 'uninstall.exe' && echo yes)"
# Under a loaded machine, Wine once started the installed program and gave
# back nothing at all; what it said then is shown, and the program run again.
installed_version() { $wine 'C:\Program Files\Versaro\versaro-cli.exe' --version 2>"$work/wine.txt" | tr -d '\r'; }
said=$(installed_version)
if [ -z "$said" ]; then
    echo "versaro-cli.exe --version printed nothing; Wine said:"
    cat "$work/wine.txt"
    said=$(installed_version)
fi
check "installer: versaro-cli.exe --version" "versaro-cli $version" "$said"
# The installed program shows its window, driven as the window tests drive it,
# in Italian as they expect (see make-locales).
/usr/lib/wine/wineserver -k >/dev/null 2>&1
/usr/lib/wine/wineserver -w
"$here/tests/make-locales" "$work/locales"
VERSARO_EXE='C:\Program Files\Versaro\versaro.exe' LANG=it_IT.UTF-8 LC_ALL= LC_MESSAGES= LOCPATH="$work/locales" \
    "$here/tests/on-display" $wine "$ui_tests" --gtest_filter=MainWindow.StartsIdleInItsCurrentDirectory >"$work/ui.txt" 2>&1
status=$?
check "installer: versaro.exe shows its window" 0 $status
[ $status -eq 0 ] || cat "$work/ui.txt"

# Run with /S alone, the uninstaller starts a copy of itself, so that it can
# delete its own file, and returns before the copy has removed anything. Given
# _?= it removes everything but its own file in place and returns when done,
# as a script that then deletes the uninstaller would run it. NSIS takes the rest of the command
# line after _?= as the folder, unquoted, and Wine quotes an argument that
# holds a space: the folder is given in two arguments, which Wine joins by a space.
$wine 'C:\Program Files\Versaro\uninstall.exe' /S '_?=C:\Program' 'Files\Versaro' >/dev/null 2>&1
check "uninstaller /S: exit status" 0 $?
check "uninstaller: in Program Files\\Versaro only itself left" uninstall.exe "$(ls -A "$installed" 2>/dev/null)"
check "uninstaller: the Start-menu entry gone" no "$([ -e "$shortcut" ] && echo yes || echo no)"
check "uninstaller: no longer listed" no "$($wine reg query "$key" >/dev/null 2>&1 && echo yes || echo no)"

[ $failures -eq 0 ] && echo "all package checks passed"
exit $failures
