#!/usr/bin/env bash
# The command-line tool as a user runs it: what goes to standard output and
# standard error, the files it leaves, and its exit statuses.
# Usage: cli_test.sh PROGRAM [--wine]
set -u
cli=$(realpath "$1")
wine=${2:-}
work=$(mktemp -d)
failures=0

if [ "$wine" = --wine ]; then
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    run() { /usr/lib/wine/wine64 "$cli" "$@"; }
else
    run() { "$cli" "$@"; }
fi
cleanup() {
    [ "$wine" = --wine ] && /usr/lib/wine/wineserver -k >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

check() {   # check NAME EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    else
        printf 'ok   %s\n' "$1"
    fi
}

# A song of six counted lines of 19 letters: enough text to keep.
song() {
    printf 'MThd'
    for l in a b c d e f; do printf '\000\377\005\024%s\r' "$(printf "%019d" 0 | tr 0 "$l")"; done
}
song_text() {
    for l in a b c d e f; do printf '%s\r\n' "$(printf "%019d" 0 | tr 0 "$l")"; done
}
# Keeps output comparable: Windows writes CR LF and backslashes on the terminal.
normal() { tr -d '\r' | tr '\\' /; }

cd "$work"
mkdir -p tree/sub/deep
song >tree/uno.mid
song >tree/sub/due.KAR
song >tree/sub/deep/tre.kar
printf 'MThd' >tree/vuoto.mid

# --print writes exactly the text file's bytes, and reports what cannot be opened.
run --print tree/uno.mid manca.mid >out.bin 2>err.txt
check "print: exit status 1 after a missing file" 1 $?
check "print: the bytes of the text" "$(song_text | od -An -tx1)" "$(od -An -tx1 <out.bin)"
check "print: the error on standard error" "ERRORE: impossibile aprire il file manca.mid" "$(normal <err.txt)"

# A whole run with subfolders: the list on standard output, the totals on standard error.
run -r --overwrite=all tree </dev/null >out.txt 2>err.txt
check "run: exit status 0" 0 $?
check "run: kept files in the run's order" "$(printf 'uno.txt\nsub/deep/tre.txt\nsub/due.txt')" "$(normal <out.txt)"
check "run: totals" "$(printf 'Totale file esaminati: 4\nTotale testi estratti: 3')" "$(normal <err.txt)"
check "run: the text file's bytes" "$(song_text | od -An -tx1)" "$(od -An -tx1 <tree/sub/deep/tre.txt)"
check "run: no text file for too little text" no "$( [ -e tree/vuoto.txt ] && echo yes || echo no)"

# Without a terminal the default is to leave existing text files alone.
printf 'mio' >tree/uno.txt
run -r tree </dev/null >out.txt 2>err.txt
check "second run: exit status 0" 0 $?
check "second run: nothing listed" "" "$(cat out.txt)"
check "second run: existing file untouched" mio "$(cat tree/uno.txt)"

# Asking on standard input: "s" replaces the first, then end of input answers No.
printf 's\n' | run --overwrite=ask -r tree >out.txt 2>err.txt
check "ask: exit status 0" 0 $?
check "ask: the replaced file is listed" uno.txt "$(normal <out.txt)"
check "ask: the questions" \
    "$(printf 'Sovrascrive il file %s? [s/i/n/o] ' uno.txt tre.txt due.txt)" \
    "$(normal <err.txt | grep -o 'Sovrascrive.*\] ' | tr -d '\n')"

# Names in any script: each song is examined, and its text file is named and
# listed after it (on Windows too, where the program speaks UTF-8).
mkdir names
song >names/東京.kar
song >names/Ωmega.mid
song >names/città.kar
run --overwrite=all names </dev/null >out.txt 2>err.txt
check "names: exit status 0" 0 $?
check "names: all examined, all kept" "$(printf 'Totale file esaminati: 3\nTotale testi estratti: 3')" "$(normal <err.txt)"
check "names: listed as they are" "$(printf '%s\n' Ωmega.txt città.txt 東京.txt | sort)" "$(normal <out.txt | sort)"
check "names: text files named after the songs" "$(printf '%s\n' Ωmega.txt città.txt 東京.txt | sort)" \
    "$(cd names && ls -- *.txt | sort)"
check "names: the text file's bytes" "$(song_text | od -An -tx1)" "$(od -An -tx1 <names/東京.txt)"

# Refused starts and bad usage.
run manca </dev/null >out.txt 2>err.txt
check "missing folder: exit status 2" 2 $?
check "missing folder: message" 'Il percorso "manca/" non è valido!' "$(normal <err.txt)"
run --nonsense >/dev/null 2>err.txt
check "unknown option: exit status 2" 2 $?
check "unknown option: usage on standard error" yes "$(grep -q '^uso:' err.txt && echo yes)"

# An entry that cannot be read is an error: exit status 1, the run goes on.
mkdir tree/cartella.mid
run tree --overwrite=all </dev/null >out.txt 2>err.txt
check "unreadable entry: exit status 1" 1 $?
check "unreadable entry: message" "ERRORE: impossibile aprire il file cartella.mid" "$(normal <err.txt | head -n 1)"
rmdir tree/cartella.mid

if [ "$wine" != --wine ]; then
    # Ctrl-C at a question stops the run: totals, status 130, nothing half-written.
    mkfifo answers
    sleep 30 >answers &
    holder=$!
    "$cli" --overwrite=ask tree <answers >out.txt 2>err.txt &
    pid=$!
    for _ in $(seq 100); do grep -q Sovrascrive err.txt 2>/dev/null && break; sleep 0.1; done
    kill -INT $pid
    wait $pid
    check "interrupt: exit status 130" 130 $?
    kill $holder 2>/dev/null
    check "interrupt: totals still shown" yes "$(grep -q '^Totale testi estratti: 0' err.txt && echo yes)"
    check "interrupt: no temporary file left" "" "$(ls -A tree | grep -v -e '\.mid$' -e '\.txt$' -e '^sub$')"
fi

[ $failures -eq 0 ] && echo "all command-line checks passed"
exit $failures
