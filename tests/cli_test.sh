#!/usr/bin/env bash
# The command-line tool as a user runs it: what goes to standard output and
# standard error, the files it leaves, and its exit statuses.
# Usage: cli_test.sh PROGRAM [--wine]
set -u
cli=$(realpath "$1")
wine=${2:-}
work=$(mktemp -d)
tests=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/check.sh
source "$tests/check.sh"
speak_italian

if [ "$wine" = --wine ]; then
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    "$tests/new-wine-prefix" "$WINEPREFIX"
    # One server for the whole check, as the programs come one after another:
    # one that ends a few seconds after its last program can meet the next as it
    # starts, which then fails with "recvmsg: Connection reset by peer".
    /usr/lib/wine/wineserver -p
    run() { /usr/lib/wine/wine64 "$cli" "$@"; }
else
    run() { "$cli" "$@"; }
fi
cleanup() {
    [ "$wine" = --wine ] && /usr/lib/wine/wineserver -k >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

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

# song.midi is a song, as Windows finds it by its short name (SONG~1.MID), with the .mid files.
mkdir midi && song >midi/a.midi && song >midi/b.MIDI && song >midi/c.kar && song >midi/d.midi.txt
run midi </dev/null >out.txt 2>err.txt
check "midi: examined with the .mid files" "$(printf 'a.txt\nb.txt\nc.txt')" "$(normal <out.txt | sort)"
check "midi: the .mid step first" c.txt "$(normal <out.txt | tail -n 1)"
check "midi: the totals" "$(printf 'Totale file esaminati: 3\nTotale testi estratti: 3')" "$(normal <err.txt)"
rm -r midi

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

# Refused starts and bad usage: the folder named as typed, and why it is refused.
run manca </dev/null >out.txt 2>err.txt
check "missing folder: exit status 2" 2 $?
check "missing folder: message" 'Il percorso "manca" non è valido! (file o cartella inesistente)' "$(normal <err.txt)"
run tree/uno.mid </dev/null >out.txt 2>err.txt
check "a file for the folder: exit status 2" 2 $?
check "a file for the folder: why, and --print" \
    'Il percorso "tree/uno.mid" non è valido! (non è una cartella)|versaro-cli: tree/uno.mid è un file; per mostrarne le parole: versaro-cli --print tree/uno.mid' \
    "$(normal <err.txt | paste -sd '|')"
check "a file for the folder: nothing written" "" "$(cat out.txt)"
run --nonsense >/dev/null 2>err.txt
check "unknown option: exit status 2" 2 $?
check "unknown option: usage on standard error" yes "$(grep -q '^uso:' err.txt && echo yes)"

# --ultrastar: its folder named, and why it cannot be made; without the renderer, why not.
if run --help | grep -q -- --ultrastar=DIR; then
    run --ultrastar tree </dev/null >out.txt 2>err.txt
    check "ultrastar without DIR: exit status 2" 2 $?
    check "ultrastar without DIR: message" \
        "versaro-cli: --ultrastar vuole la cartella in cui scrivere le canzoni: --ultrastar=DIR" "$(normal <err.txt | head -n 1)"
    run --ultrastar= tree </dev/null >out.txt 2>err.txt
    check "ultrastar empty: exit status 2" 2 $?
    check "ultrastar empty: message" "versaro-cli: --ultrastar= non nomina alcuna cartella (il nome è vuoto)" \
        "$(normal <err.txt | head -n 1)"
else
    run --ultrastar=canzoni tree </dev/null >out.txt 2>err.txt
    check "no ultrastar here: exit status 2" 2 $?
    check "no ultrastar here: why" \
        "versaro-cli: --ultrastar manca in questa compilazione: c'è dove si compila con FluidSynth e libsndfile" \
        "$(normal <err.txt | head -n 1)"
fi

# ---- The language: English unless the locale is Italian ----
# LC_ALL, LC_MESSAGES and LANG are read in that order, as gettext reads them;
# this script speaks Italian through LC_MESSAGES, so it is unset here.
english() { (unset LC_MESSAGES; LANG=C "$@"); }
no_locale() { (unset LC_MESSAGES LANG; "$@"); }
english run --print tree/uno.mid manca.mid >out.bin 2>err.txt
check "English: the error" "ERROR: cannot open the file manca.mid" "$(normal <err.txt)"
cat err.txt >english.txt
no_locale run --nonsense >/dev/null 2>err.txt
check "no locale: bad usage in English" \
    "versaro-cli: unknown option: --nonsense|usage: versaro-cli [-r|--subfolders] [--overwrite=ask|all|none] [--utf8]" \
    "$(normal <err.txt | head -n 2 | paste -sd '|')"
cat err.txt >>english.txt
english run --help >out.txt 2>&1
check "English: the help" "usage: versaro-cli ... Standard output lists the .txt files written; messages and totals go to" \
    "$(head -c 18 out.txt) ... $(normal <out.txt | grep '^Standard output')"
cat out.txt >>english.txt
# The letters: a is yes to all, s skips all; the questions and totals in English.
for row in "no_locale a 1 uno.txt|sub/deep/tre.txt|sub/due.txt" "english s 1 " "english n 3 "; do
    read -r locale letter questions listed <<<"$row"
    printf '%s\n' "$letter" | $locale run --overwrite=ask -r tree >out.txt 2>err.txt
    check "English ($locale): $letter answers" "$questions ${listed:-}" \
        "$(grep -o 'Overwrite the file [a-z]*\.txt? \[y/a/n/s\] ' err.txt | wc -l) $(normal <out.txt | paste -sd '|')"
    cat err.txt >>english.txt
done
check "English: the totals" \
    "$(printf 'Total files examined: 4\nTotal lyrics extracted: 0\nFiles left as they were: 3 (--overwrite=all replaces them)')" \
    "$(normal <err.txt | tail -n 3)"
check "English: no Italian word" "" \
    "$(grep -o -i -w -E 'errore|avviso|uso|totale|sovrascrive|esaminati|estratti|opzione|cartella|file di testo|il' english.txt | sort -u | paste -sd ' ')"
(unset LC_MESSAGES; LANG=it_IT.UTF-8 run --nonsense) >/dev/null 2>err.txt
check "LANG Italian: Italian" "versaro-cli: opzione sconosciuta: --nonsense" "$(normal <err.txt | head -n 1)"
(LC_ALL=C run --nonsense) >/dev/null 2>err.txt
check "LC_ALL before LC_MESSAGES" "versaro-cli: unknown option: --nonsense" "$(normal <err.txt | head -n 1)"

# An entry that cannot be read is an error: exit status 1, the run goes on.
mkdir tree/cartella.mid
run tree --overwrite=all </dev/null >out.txt 2>err.txt
check "unreadable entry: exit status 1" 1 $?
check "unreadable entry: message" "ERRORE: impossibile aprire il file cartella.mid" "$(normal <err.txt | head -n 1)"
rmdir tree/cartella.mid

# ---- The text in UTF-8 and timed lyrics ----
# A karaoke song: two title lines, then six lines of words 480 ticks apart at
# 600,000 us per quarter note (480 ticks), so line i begins at 0.6 (i + 1) s.
lines=('Nel blu dipinto di blu' 'felice di stare lass\371' 'e volavo volavo felice'
       'pi\371 in alto del sole' 'ed ancora pi\371 su' 'mentre il mondo pian piano')
stamps=('00:00.60' '00:01.20' '00:01.80' '00:02.40' '00:03.00' '00:03.60')
be32() { printf "\\$(printf %03o $(($1 >> 24 & 255)))\\$(printf %03o $(($1 >> 16 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))\\$(printf %03o $(($1 & 255)))"; }
text_event() {   # text_event DELTA_ESCAPES TEXT_ESCAPES: a text event with a one-byte length
    printf "$2" >"$work/event.bin"
    printf "$1\\377\\001\\$(printf %03o "$(wc -c <"$work/event.bin")")"
    cat "$work/event.bin"
}
marked_lines() {   # marked_lines LINE...: a text event a line, 480 ticks apart, a paragraph mark first, then a closing "/"
    local mark='\\' line
    for line in "$@"; do
        text_event '\203\140' "$mark$line"
        mark=/
    done
    text_event '\203\140' /
}
karaoke() {
    printf 'MThd\000\000\000\006\000\001\000\002\001\340'
    printf 'MTrk\000\000\000\013\000\377\121\003\011\047\300\000\377\057\000'
    {
        text_event '\000' '@KMIDI KARAOKE FILE'
        text_event '\000' '@TVolare'
        text_event '\000' '@TDomenico Modugno'
        marked_lines "${lines[@]}"
        printf '\000\377\057\000'
    } >"$work/words.bin"
    printf 'MTrk'; be32 "$(wc -c <"$work/words.bin")"; cat "$work/words.bin"
}
karaoke_text() { for i in 0 1 2 3 4 5; do printf "${lines[$i]}\r\n"; done; }
# The timed forms are in UTF-8, the words decoded from Windows-1252 or the code named.
karaoke_lrc() {
    {
        printf '[ti:Volare]\n[ar:Domenico Modugno]\n'
        for i in 0 1 2 3 4 5; do printf "[${stamps[$i]}]${lines[$i]}\n"; done
    } | iconv -f "${1:-WINDOWS-1252}" -t UTF-8
}
# Word by word each line is one syllable, sung until the next line begins;
# the last until the line mark that ends it, 0.6 s later.
karaoke_words() {
    printf '[ti:Volare]\n[ar:Domenico Modugno]\n'
    for i in 0 1 2 3 4 5; do
        if [ $i -lt 5 ]; then end=${stamps[$((i + 1))]}; else end=00:04.20; fi
        printf "[${stamps[$i]}]<${stamps[$i]//[][]/}>${lines[$i]}<$end>\n"
    done | iconv -f WINDOWS-1252 -t UTF-8
}
hex() { od -An -tx1 | tr -s ' \n' ' '; }

mkdir -p songs
karaoke >songs/volare.kar
run --print songs/volare.kar >out.bin 2>err.txt
check "text: without --utf8 the file's own bytes" "$(karaoke_text | hex)" "$(hex <out.bin)"
run --print --utf8 songs/volare.kar >out.bin 2>err.txt
check "utf8: Windows-1252 words decoded" "$(karaoke_text | iconv -f WINDOWS-1252 -t UTF-8 | hex)" "$(hex <out.bin)"
run --print --utf8 --from=windows-1251 songs/volare.kar >out.bin 2>err.txt
check "utf8: --from names the code" "$(karaoke_text | iconv -f WINDOWS-1251 -t UTF-8 | hex)" "$(hex <out.bin)"
karaoke_text | iconv -f WINDOWS-1252 -t UTF-8 >utf8.txt
printf 'MThd\000\000\000\006\000\000\000\001\000\140MTrk\000\000\000\000' >songs/utf8.mid
while IFS= read -r line; do
    printf '\000\377\005'; printf "\\$(printf %03o "$(printf '%s\r' "${line%$'\r'}" | wc -c)")"; printf '%s\r' "${line%$'\r'}"
done <utf8.txt >>songs/utf8.mid
run --print --utf8 --from=windows-1251 songs/utf8.mid >out.bin 2>err.txt
check "utf8: UTF-8 words kept as they are" "$(hex <utf8.txt)" "$(hex <out.bin)"
rm songs/utf8.mid
run --print --lrc songs/volare.kar >out.bin 2>err.txt
check "lrc: printed with its times, in UTF-8 without --utf8" "$(karaoke_lrc | hex)" "$(hex <out.bin)"
run --print --lrc --utf8 songs/volare.kar >out.bin 2>err.txt
check "lrc: the same with --utf8" "$(karaoke_lrc | hex)" "$(hex <out.bin)"
run --print --lrc --from=windows-1251 songs/volare.kar >out.bin 2>err.txt
check "lrc: --from names the words' code" "$(karaoke_lrc WINDOWS-1251 | hex)" "$(hex <out.bin)"
run --print --utf8 --from=no-such-code songs/volare.kar >out.bin 2>err.txt
check "unknown code: exit status 2" 2 $?
check "unknown code: named" "versaro-cli: codice sconosciuto: no-such-code" "$(normal <err.txt | head -n 1)"

# A run: the .lrc beside the .txt, listed on its own; the policy decides for an existing one.
run --overwrite=all --lrc songs </dev/null >out.txt 2>err.txt
check "lrc run: exit status 0" 0 $?
check "lrc run: both listed" "$(printf 'volare.txt\nvolare.lrc')" "$(normal <out.txt)"
check "lrc run: totals count the song once, and its files" "$(printf 'Totale testi estratti: 1\nTotale file scritti: 2')" \
    "$(normal <err.txt | tail -n 2)"
check "lrc run: the lines of the text" "$(karaoke_lrc | hex)" "$(hex <songs/volare.lrc)"
printf 'vecchio' >songs/volare.lrc
run --overwrite=none --lrc songs </dev/null >out.txt 2>err.txt
check "lrc none: existing .lrc untouched" vecchio "$(cat songs/volare.lrc)"
rm songs/volare.txt
printf 'n\n' | run --overwrite=ask --lrc songs >out.txt 2>err.txt
check "lrc ask: the question names the .lrc" "Sovrascrive il file volare.lrc? [s/i/n/o] " \
    "$(normal <err.txt | grep -o 'Sovrascrive.*\] ')"
check "lrc ask: no leaves it, the text is written" "vecchio volare.txt" "$(cat songs/volare.lrc) $(normal <out.txt)"
run --overwrite=all --lrc --utf8 songs </dev/null >out.txt 2>err.txt
check "lrc all: replaced, in UTF-8" "$(karaoke_lrc | hex)" "$(hex <songs/volare.lrc)"
check "lrc all: no temporary file left" "volare.kar volare.lrc volare.txt" "$(ls songs | tr '\n' ' ' | sed 's/ $//')"
# The same safe writing as for the text: a linked .lrc keeps its link and gets
# a new target; a read-only one (root may write any, so only under Windows)
# stays as it is, with an error.
if [ "$wine" != --wine ]; then
    mkdir songs/tempi && printf 'vecchio' >songs/tempi/volare.lrc && rm songs/volare.lrc
    ln -s tempi/volare.lrc songs/volare.lrc
    run --overwrite=all --lrc songs </dev/null >out.txt 2>err.txt
    check "lrc link: still a link" yes "$([ -L songs/volare.lrc ] && echo yes)"
    check "lrc link: its target replaced" "$(karaoke_lrc | hex)" "$(hex <songs/tempi/volare.lrc)"
    rm -r songs/tempi songs/volare.lrc
    # A text or form that is a link to a song of the run is never written
    # through: the song would become a text. Each form alike, and the other
    # song's files are written. A hard link is replaced by name, and the song
    # keeps its bytes.
    mkdir linked
    for row in "txt|" "txt|--utf8" "lrc|--lrc" "ass|--ass" "json|--json" "hard|"; do
        file=${row%%|*} forms=${row#*|}
        what="link to a song (${forms:-$file})"
        rm -f linked/*
        karaoke >linked/a.kar && karaoke >linked/b.kar
        if [ "$file" = hard ]; then ln linked/a.kar linked/b.txt; else ln -s a.kar "linked/b.$file"; fi
        run --overwrite=all $forms linked </dev/null >out.txt 2>err.txt
        status=$?
        check "$what: the song untouched" yes "$(cmp -s linked/a.kar <(karaoke) && echo yes)"
        if [ "$file" = hard ]; then
            check "$what: exit status 0, the text replaced" "0 yes" \
                "$status $(cmp -s linked/b.txt <(karaoke_text) && echo yes)"
            continue
        fi
        check "$what: exit status 1" 1 $status
        check "$what: said" "ERRORE: impossibile scrivere il file b.$file (rimanda al file di una canzone)" \
            "$(grep ERRORE err.txt)"
        check "$what: still a link, the other song's files written" "yes a.$file" \
            "$([ -L "linked/b.$file" ] && echo yes) $(grep -x "a.$file" out.txt)"
    done
    rm -r linked
else
    printf 'protetto' >songs/volare.lrc && chmod 444 songs/volare.lrc
    run --overwrite=all --lrc songs </dev/null >out.txt 2>err.txt
    check "lrc read-only: exit status 1" 1 $?
    check "lrc read-only: message" "ERRORE: impossibile scrivere il file volare.lrc (permesso negato)" \
        "$(normal <err.txt | head -n 1)"
    check "lrc read-only: untouched, the text written" "protetto volare.txt" "$(cat songs/volare.lrc) $(normal <out.txt)"
    chmod 644 songs/volare.lrc
fi
# Word by word, karaoke subtitles, and their stamps moved.
run --print --lrc=words songs/volare.kar >out.bin 2>err.txt
check "words: each syllable stamped, the end closing the line" "$(karaoke_words | hex)" "$(hex <out.bin)"
run --print --lrc=lines songs/volare.kar >out.bin 2>err.txt
check "lines: as --lrc" "$(karaoke_lrc | hex)" "$(hex <out.bin)"
run --print --lrc=words --offset=-0.25 songs/volare.kar >out.bin 2>err.txt
check "offset: earlier" "[00:00.35]<00:00.35>Nel blu dipinto di blu<00:00.95>" "$(sed -n 3p out.bin)"
run --print --lrc --offset=1,5 songs/volare.kar >out.bin 2>err.txt
check "offset: later, with a comma" "[00:02.10]Nel blu dipinto di blu" "$(sed -n 3p out.bin)"
run --print --lrc --offset=-10 songs/volare.kar >out.bin 2>err.txt
check "offset: never before the start" "[00:00.00][00:00.00]" "$(sed -n 3,4p out.bin | cut -c1-10 | tr -d '\n')"
run --print --lrc --offset=1.5s songs/volare.kar >out.bin 2>err.txt
check "offset: a bad number is bad usage" 2 $?
check "offset: the bad number named" "versaro-cli: secondi non validi per --offset: 1.5s" "$(normal <err.txt | head -n 1)"
run --print --lrc=parole songs/volare.kar >out.bin 2>err.txt
check "lrc: an unknown form is bad usage" 2 $?
run --print --ass songs/volare.kar >out.bin 2>err.txt
check "ass: the title" "Title: Volare" "$(grep '^Title' out.bin)"
check "ass: one Dialogue per line" 6 "$(grep -c '^Dialogue' out.bin)"
check "ass: UTF-8, rows in turn, each up once its row is free" \
    "$(printf 'Dialogue: 0,0:00:00.00,0:00:01.80,Karaoke,,0,0,60,,{\\k120}{\\kf60}felice di stare lass\303\271')" \
    "$(grep '^Dialogue' out.bin | sed -n 2p)"
check "ass: a lead-in where the row was free before" \
    "Dialogue: 0,0:00:01.20,0:00:02.40,Karaoke,,0,0,141,,{\\k60}{\\kf60}e volavo volavo felice" \
    "$(grep '^Dialogue' out.bin | sed -n 3p)"
check "ass: lines end with LF" 0 "$(tr -cd '\r' <out.bin | wc -c)"
run --print --lrc=words --ass songs/volare.kar >out.bin 2>err.txt
check "print both: the .lrc, then the .ass" "$(karaoke_words | hex)" "$(head -n 8 out.bin | hex)"
check "print both: the .ass follows" "[Script Info]" "$(sed -n 9p out.bin)"
rm -f songs/volare.lrc songs/volare.ass
run --overwrite=all --lrc=words --ass --offset=0.1 songs </dev/null >out.txt 2>err.txt
check "words and ass run: exit status 0" 0 $?
check "words and ass run: each file listed" "$(printf 'volare.txt\nvolare.lrc\nvolare.ass')" "$(normal <out.txt)"
check "words and ass run: the text keeps CR LF" "$(karaoke_text | hex)" "$(hex <songs/volare.txt)"
check "words and ass run: the .lrc moved" "[00:00.70]<00:00.70>Nel blu dipinto di blu<00:01.30>" \
    "$(sed -n 3p songs/volare.lrc)"
printf 'vecchio' >songs/volare.ass
run --overwrite=none --ass songs </dev/null >out.txt 2>err.txt
check "ass none: existing .ass untouched" vecchio "$(cat songs/volare.ass)"
if [ "$wine" != --wine ]; then
    # libass renders the subtitles without a word of complaint. A line is up
    # before it is sung (0.3 s, upper row), the next one is up while it is
    # sung (0.9 s, both rows), and after the last line the rows are empty.
    run --overwrite=all --ass songs </dev/null >out.txt 2>err.txt
    bright() {   # bright SECONDS Y HEIGHT: pixels of that band of the frame that are lit
        ffmpeg -nostdin -v error -f lavfi -i color=c=black:s=1280x720:d=6 -ss "$1" \
            -vf "subtitles=songs/volare.ass,crop=1280:$3:0:$2,format=gray" -frames:v 1 -f rawvideo - 2>"$work/ffmpeg.txt" |
            od -An -v -tu1 | tr -s ' ' '\n' | awk '$1 > 128 {n++} END {print (n > 200) ? "lit" : "dark"}'
        cat "$work/ffmpeg.txt" >>"$work/ffmpeg-all.txt"
    }
    : >"$work/ffmpeg-all.txt"
    check "libass: before it is sung, the first line is up" lit "$(bright 0.3 500 90)"
    check "libass: while it is sung, the next line is up too" "lit lit" "$(bright 0.9 500 90) $(bright 0.9 590 80)"
    check "libass: once all is sung, nothing" "dark dark" "$(bright 5 500 90) $(bright 5 590 80)"
    check "libass: no errors" "" "$(cat "$work/ffmpeg-all.txt")"
    # A player's LRC reader (ffmpeg's) reads the word-timed lyrics: a cue a
    # line, each from its line's stamp, and not a word of complaint.
    run --overwrite=all --utf8 --lrc=words songs </dev/null >out.txt 2>err.txt
    ffmpeg -nostdin -v error -i songs/volare.lrc -f srt - >out.srt 2>"$work/ffmpeg.txt"
    check "lrc reader: a cue a line, from its stamp" \
        "00:00:00,600 00:00:01,200 00:00:01,800 00:00:02,400 00:00:03,000 00:00:03,600 " \
        "$(grep -- '-->' out.srt | cut -c1-12 | tr '\n' ' ')"
    check "lrc reader: no errors" "" "$(cat "$work/ffmpeg.txt")"
fi
# A second run off a terminal that asks for forms the first did not write: the
# texts stay as they are (the default leaves them), the forms are written, and
# the totals say what was left and how to replace it.
mkdir again && cp songs/volare.kar again/ && cp songs/volare.kar again/volo.mid
run again </dev/null >out.txt 2>err.txt
check "second run: the first writes the texts" "$(printf 'volo.txt\nvolare.txt')" "$(normal <out.txt)"
printf 'mio' >again/volo.txt
run -r --lrc=words --ass --json again </dev/null >out.txt 2>err.txt
check "second run: exit status 0" 0 $?
check "second run: the forms written, the texts left" \
    "$(printf 'volo.lrc\nvolo.ass\nvolo.json\nvolare.lrc\nvolare.ass\nvolare.json')" "$(normal <out.txt)"
check "second run: the totals" \
    "$(printf 'Totale file esaminati: 2\nTotale testi estratti: 2\nTotale file scritti: 6\nFile lasciati com'"'"'erano: 2 (--overwrite=all li sostituisce)')" \
    "$(normal <err.txt)"
check "second run: the text untouched" mio "$(cat again/volo.txt)"
check "second run: the forms from the song, not the text" "[00:00.60]<00:00.60>Nel blu dipinto di blu<00:01.20>" \
    "$(sed -n 3p again/volo.lrc)"
run -r --lrc=words --ass --json again </dev/null >out.txt 2>err.txt
check "third run: nothing written" "" "$(cat out.txt)"
check "third run: all eight left" "File lasciati com'erano: 8 (--overwrite=all li sostituisce)" "$(normal <err.txt | tail -n 1)"
rm -r again

printf 'MTrx' >songs/rotto.kar; tail -c +5 songs/volare.kar >>songs/rotto.kar
run --overwrite=all --lrc songs </dev/null >out.txt 2>err.txt
check "no readable track: exit status 0" 0 $?
check "no readable track: a notice" "AVVISO: nessuna traccia leggibile nel file rotto.kar, nessun file .lrc" \
    "$(normal <err.txt | grep AVVISO)"
check "no readable track: no .lrc" no "$( [ -e songs/rotto.lrc ] && echo yes || echo no)"
run --overwrite=all --lrc=words --ass songs </dev/null >out.txt 2>err.txt
check "no readable track: the notice names both forms" \
    "AVVISO: nessuna traccia leggibile nel file rotto.kar, nessun file .lrc né .ass" "$(normal <err.txt | grep AVVISO)"
check "no readable track: no .ass" no "$( [ -e songs/rotto.ass ] && echo yes || echo no)"
run --print --ass songs/rotto.kar >out.bin 2>err.txt
check "no readable track: --print --ass names the .ass" \
    "AVVISO: nessuna traccia leggibile nel file songs/rotto.kar, nessun file .ass" "$(normal <err.txt)"

# Two songs of one name in a folder, song.mid and song.kar: the first
# examined that writes a file (the .mid: "*.mid" comes before "*.kar") keeps
# the name, whatever the policy; the other writes nothing, and a notice says
# whose words the text holds. A .mid without words leaves the name to the .kar.
mkdir twins
for row in "|" "--overwrite=all|" "--overwrite=all --lrc|song.lrc" "--overwrite=all --utf8|" "--overwrite=all|mute"; do
    opts=${row%%|*} more=${row#*|}
    what="two songs of one name (${opts:-default}${more:+, $more})"
    rm -f twins/*
    karaoke >twins/song.mid
    (lines=('Volare oh oh' 'cantare oh oh oh oh' 'nel blu degli occhi tuoi' 'felice di stare quaggi\371'
            'e continuo a volare felice' 'pi\371 in alto del sole'); karaoke) >twins/song.kar
    first='Nel blu dipinto di blu' from=song.mid notice="AVVISO: song.txt contiene le parole di song.mid, non quelle di song.kar"
    if [ "$more" = mute ]; then
        printf 'MThd\000\000\000\006\000\000\000\001\000\140MTrk\000\000\000\000' >twins/song.mid
        more= first='Volare oh oh' notice=
    fi
    run $opts twins </dev/null >out.txt 2>err.txt
    check "$what: exit status 0" 0 $?
    check "$what: each file listed once" "$(printf 'song.txt\n%s' "$more" | sed '/^$/d')" "$(normal <out.txt)"
    check "$what: the text of the first" "$first" "$(head -n 1 twins/song.txt | tr -d '\r')"
    check "$what: the other told" "$notice" "$(normal <err.txt | grep AVVISO)"
done
rm -r twins

# ---- Japanese words in Shift-JIS ----
# Several characters end in a backslash (ソ is 83 5C) or a capital (ア is
# 83 41): they are text, not line marks, and are never lowered.
sjis=('\203\134\203t\203g\202\310\225\134\217\356\202\305\224\134\227\315\202\360\214\251\202\271\202\304'
      '\203\134\225\134\224\134\203A\203C\203E\203G\203I\217\134\227\134'
      'Love\202\265\202\304\202\351 \215\134\202\355\202\310\202\242'
      '\227\134\222\350\225\134\202\360\226\134\202\242\202\304\220\134\202\265\226\363\202\310\202\242'
      '\202\263\202\346\202\244\202\310\202\347 \202\334\202\275\211\357\202\244\223\372\202\334\202\305'
      '\224\134\227\315\202\360\214\251\202\271\202\304\217\134\227\134\203\134\225\134')
{
    printf 'MThd\000\000\000\006\000\000\000\001\001\340'
    {
        marked_lines "${sjis[@]}"
        printf '\000\377\057\000'
    } >"$work/words.bin"
    printf 'MTrk'; be32 "$(wc -c <"$work/words.bin")"; cat "$work/words.bin"
} >songs/canzone.kar
sjis_text() { for i in 0 1 2 3 4 5; do printf "${sjis[$i]}\r\n"; done; }
if [ "$wine" = --wine ]; then code=932; else code=SHIFT_JIS; fi
run --print --from=$code songs/canzone.kar >out.bin 2>err.txt
check "shift-jis: --from alone keeps the song's own bytes" "$(sjis_text | hex)" "$(hex <out.bin)"
run --print --utf8 --from=$code songs/canzone.kar >out.bin 2>err.txt
check "shift-jis: --utf8 --from decodes whole lines" "$(sjis_text | iconv -f CP932 -t UTF-8 | hex)" "$(hex <out.bin)"
if [ "$wine" != --wine ]; then
    run --print --utf8 songs/canzone.kar >out.bin 2>err.txt
    check "shift-jis: --utf8 alone detects the code" "$(sjis_text | iconv -f CP932 -t UTF-8 | hex)" "$(hex <out.bin)"
fi
run --print songs/canzone.kar >out.bin 2>err.txt
check "shift-jis: without --from the bytes of a byte scan, as before" \
    "$(printf '\203\r\n\203t\203g\202\310\225\r\n' | hex)" "$(head -c 12 out.bin | hex)"
rm songs/canzone.kar

# On a terminal the status line shows the end of a long folder name, cut where a character begins.
if [ "$wine" != --wine ]; then
    long=$(printf '\303\251%.0s' $(seq 40))
    mkdir "$long" && printf 'MThd' >"$long/a.mid"
    script -qec "'$cli' --overwrite=all '$long'" /dev/null </dev/null >out.txt 2>&1
    check "status line: shown" yes "$(grep -q 'esaminati' out.txt && echo yes)"
    check "status line: characters whole" yes "$(iconv -f UTF-8 -t UTF-8 out.txt >/dev/null 2>&1 && echo yes)"
    (unset LC_MESSAGES; LANG=C script -qec "'$cli' --overwrite=all '$long'" /dev/null </dev/null >out.txt 2>&1)
    check "status line: in English" yes "$(grep -q 'examined: 1  extracted: 0' out.txt && echo yes)"
    rm -r "$long"
fi

if [ "$wine" != --wine ]; then
    # Ctrl-C at a question stops the run: totals, status 130, nothing half-written.
    mkfifo answers
    sleep 300 >answers &
    holder=$!
    "$cli" --overwrite=ask tree <answers >out.txt 2>err.txt &
    pid=$!
    for _ in $(seq 600); do grep -q Sovrascrive err.txt 2>/dev/null && break; sleep 0.1; done
    kill -INT $pid
    wait $pid
    check "interrupt: exit status 130" 130 $?
    kill $holder 2>/dev/null
    check "interrupt: totals still shown" yes "$(grep -q '^Totale testi estratti: 0' err.txt && echo yes)"
    check "interrupt: no temporary file left" "" "$(ls -A tree | grep -v -e '\.mid$' -e '\.txt$' -e '^sub$')"
fi

[ $failures -eq 0 ] && echo "all command-line checks passed"
exit $failures
