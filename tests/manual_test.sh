#!/usr/bin/env bash
# The manual page: man renders it without a warning, it names every option the
# program's help names, and cmake --install puts it in place with the program.
# Usage: manual_test.sh MANUAL BUILD_DIR PROGRAM
set -u
manual=$1
build=$2
cli=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/check.sh
source "$(dirname "$0")/check.sh"

MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$manual" >"$work/page.txt" 2>"$work/warnings.txt"
check "man: renders" 0 $?
check "man: no warnings" "" "$(cat "$work/warnings.txt")"

# Every option of the help, such as "--overwrite=all" or "-r", in Italian and
# in English, is in the manual.
for locale in it_IT.UTF-8 C; do
    missing=""
    for option in $(LC_ALL=$locale "$cli" --help | grep -o -E '(^|[ ,[|])--?[a-z0-9]+(=[a-z]+)?' | tr -d ' ,[|' | sort -u); do
        grep -q -F -e "$option" "$work/page.txt" || missing="$missing $option"
    done
    check "man: every option of the help ($locale)" "" "$missing"
done
# The page's header names the version that the program reports; both come
# from the project's version in CMake.
check "man: the program's version" "$("$cli" --version)" \
      "versaro-cli $(sed -n 's/^\.TH .*"Versaro \([^"]*\)".*/\1/p' "$manual")"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check "install: the program" yes "$([ -x "$work/prefix/bin/versaro-cli" ] && echo yes)"
check "install: the manual page" yes "$(cmp -s "$manual" "$work/prefix/share/man/man1/versaro-cli.1" && echo yes)"

[ $failures -eq 0 ] && echo "all manual checks passed"
exit $failures
