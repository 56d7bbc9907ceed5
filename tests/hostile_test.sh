#!/usr/bin/env bash
# The command-line tool where the world is not friendly: inputs that are no
# plain files, read errors, kills, parallel runs, protected and linked text
# files, linked and deep trees, Ctrl-C inside a big file, a list that cannot be
# written, odd answers and bad usage. Started as root on Linux, every check runs
# twice: as root and as the unprivileged user nobody.
# Usage: hostile_test.sh PROGRAM [--wine]
set -u
cli=$(realpath "$1")
wine=${2:-}
top=$(mktemp -d)
chmod 755 "$top"
tests=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/check.sh
source "$tests/check.sh"
speak_italian

yes_no() { if "$@"; then echo yes; else echo no; fi; }

# reading PID FILE: waits (a minute at most) until process PID reads FILE, so
# that a signal finds it at work however slowly a busy machine started it.
reading() {
    local file
    file=$(realpath "$2")
    for _ in $(seq 600); do
        cat /proc/"$1"/maps 2>/dev/null | grep -qF -- "$file" && return
        for fd in /proc/"$1"/fd/*; do [ "$(readlink "$fd" 2>/dev/null)" = "$file" ] && return; done
        sleep 0.1
    done
}

# Everything in a folder but the songs and their texts: what a run left behind.
leftovers() { find "$1" -mindepth 1 -maxdepth 1 ! -type d ! -name '*.mid' ! -name '*.kar' ! -name '*.txt' -printf '%f\n'; }

if [ "$wine" = --wine ]; then
    export WINEPREFIX="$top/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    "$tests/new-wine-prefix" "$WINEPREFIX"
    # One server for the whole check, as the programs come one after another:
    # one that ends a few seconds after its last program can meet the next as it
    # starts, which then fails with "recvmsg: Connection reset by peer".
    /usr/lib/wine/wineserver -p
    trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1; rm -rf "$top"' EXIT
    who=""
    work="$top/w"
    mkdir -p "$work"
    cd "$work"
    run() { /usr/lib/wine/wine64 "$cli" "$@"; }

    # A read-only text file is not replaced, even with --overwrite=all.
    mkdir ro && song >ro/song.mid && printf 'protetto' >ro/song.txt && chmod 444 ro/song.txt
    run --overwrite=all ro </dev/null >out.txt 2>err.txt
    check "read-only: exit status 1" 1 $?
    check "read-only: message" "ERRORE: impossibile scrivere il file song.txt (permesso negato)" "$(normal <err.txt | head -n 1)"
    check "read-only: file untouched" protetto "$(cat ro/song.txt)"
    check "read-only: nothing left behind" "" "$(leftovers ro)"
    chmod 644 ro/song.txt

    # A read error part-way: the process's own memory cannot be read from its start.
    mkdir rd && ln -s /proc/self/mem rd/memoria.mid && printf 'prima' >rd/memoria.txt
    run --overwrite=all rd </dev/null >out.txt 2>err.txt
    check "read error: exit status 1" 1 $?
    check "read error: message" "ERRORE: impossibile leggere il file memoria.mid" "$(normal <err.txt | head -n 1)"
    check "read error: old text kept" prima "$(cat rd/memoria.txt)"

    # NUL is a character device but no console: nothing is asked of it, and
    # standard error gets no status line.
    mkdir quiet && song >quiet/song.mid && printf vecchio >quiet/song.txt
    cp "$cli" quiet.exe
    /usr/lib/wine/wine64 cmd /c "quiet.exe quiet < NUL 2> err.txt" >out.txt
    check "NUL is no terminal: exit status 0" 0 $?
    check "NUL is no terminal: the old text left alone, no question" "vecchio" "$(cat quiet/song.txt)$(grep -c Sovrascrive err.txt | grep -v '^0$')"
    check "NUL is no terminal: only the totals on standard error" \
        "$(printf "Totale file esaminati: 1\nTotale testi estratti: 0\nFile lasciati com'erano: 1 (--overwrite=all li sostituisce)")" \
        "$(normal <err.txt)"

    [ $failures -eq 0 ] && echo "all hostile-world checks passed"
    exit $failures
fi

trap 'chmod -R u+rwx "$top" 2>/dev/null; rm -rf "$top"' EXIT

# checks USER: every check, as that user (empty: the user running this script).
checks() {
    local user=$1 as=()
    if [ -n "$user" ]; then
        as=(setpriv --reuid="$user" --regid=nogroup --clear-groups)
        who="[$user] "
    else
        who="[$(id -un)] "
    fi
    work="$top/${user:-self}"
    mkdir -p "$work"
    [ -n "$user" ] && chown "$user" "$work"
    cd "$work"
    run() { "${as[@]}" "$cli" "$@"; }
    as_user() { "${as[@]}" "$@"; }

    # 1. A named pipe and links to endless devices are not waited on or read.
    as_user mkdir special
    as_user mkfifo special/pipe.mid
    as_user ln -s /dev/zero special/zero.kar
    as_user ln -s /dev/urandom special/caso.mid
    timeout 20 "${as[@]}" "$cli" special </dev/null >out.txt 2>err.txt
    check "special files: exit status 1, no hang" 1 $?
    check "special files: each refused" \
        "$(printf 'ERRORE: impossibile aprire il file %s\n' caso.mid pipe.mid zero.kar)" \
        "$(grep ERRORE err.txt | sort)"
    check "special files: no text file" "" "$(ls special | grep txt)"
    timeout 20 "${as[@]}" "$cli" --print special/pipe.mid special/zero.kar </dev/null >out.txt 2>err.txt
    check "print special files: exit status 1, no hang" 1 $?
    check "print special files: refused" 2 "$(grep -c 'impossibile aprire' err.txt)"

    # 2. A read error part-way is reported; the old text stays.
    as_user mkdir rd
    as_user ln -s /proc/self/mem rd/memoria.mid
    as_user sh -c 'printf prima >rd/memoria.txt'
    run --overwrite=all rd </dev/null >out.txt 2>err.txt
    check "read error: exit status 1" 1 $?
    check "read error: message" "ERRORE: impossibile leggere il file memoria.mid" "$(head -n 1 err.txt)"
    check "read error: old text kept" prima "$(cat rd/memoria.txt)"
    check "read error: nothing listed" "" "$(cat out.txt)"
    run --print rd/memoria.mid </dev/null >out.txt 2>err.txt
    check "print read error: exit status 1" 1 $?

    # 3. A kill leaves no text file, whole or partial, and no temporary file.
    as_user mkdir big
    as_user sh -c "$(declare -f song); song >big/grande.mid; truncate -s 40G big/grande.mid"
    for sig in KILL TERM; do
        "${as[@]}" "$cli" --overwrite=all big </dev/null >out.txt 2>err.txt &
        pid=$!
        reading $pid big/grande.mid
        kill -$sig $pid
        { wait $pid; } 2>/dev/null
        check "kill -$sig: nothing left in the folder" "grande.mid" "$(ls -A big)"
    done

    #    Two runs on one folder: every text whole, every listed text there.
    as_user mkdir par
    song >"$top/song.mid"
    song_text >"$top/song.txt"
    as_user sh -c "for i in \$(seq 150); do cp '$top/song.mid' par/s\$i.mid; done; printf 'MThd' >par/vuoto.mid"
    run --overwrite=none par </dev/null >out1.txt 2>err1.txt &
    p1=$!
    run --overwrite=none par </dev/null >out2.txt 2>err2.txt
    s2=$?
    wait $p1
    s1=$?
    check "parallel runs: exit statuses" "0 0" "$s1 $s2"
    check "parallel runs: every song listed once" 150 "$(cat out1.txt out2.txt | sort -u | wc -l)"
    check "parallel runs: every listed text is there" 0 \
        "$(cat out1.txt out2.txt | while read -r f; do [ -e "par/$f" ] || echo "$f"; done | wc -l)"
    check "parallel runs: every text whole" 0 \
        "$(for f in par/*.txt; do cmp -s "$f" "$top/song.txt" || echo "$f"; done | wc -l)"
    check "parallel runs: nothing left behind" "" "$(leftovers par)"

    # 4. Protected, linked and private text files.
    as_user mkdir prot prot/altrove
    as_user sh -c "$(declare -f song); for s in ro priv link; do song >prot/\$s.mid; done"
    as_user sh -c 'printf protetto >prot/ro.txt; chmod 444 prot/ro.txt; printf privato >prot/priv.txt; chmod 600 prot/priv.txt'
    as_user sh -c 'printf vero >prot/altrove/vero.txt; ln -s altrove/vero.txt prot/link.txt'
    run --overwrite=all prot </dev/null >out.txt 2>err.txt
    status=$?
    if [ "$(id -u "${user:-$(id -un)}")" = 0 ]; then
        check "read-only as root: replaced, exit status 0" 0 $status
        check "read-only as root: keeps its mode" 444 "$(stat -c %a prot/ro.txt)"
    else
        check "read-only: exit status 1" 1 $status
        check "read-only: message" "ERRORE: impossibile scrivere il file ro.txt (permesso negato)" \
            "$(cat err.txt | grep ERRORE)"
        check "read-only: untouched" protetto "$(cat prot/ro.txt)"
        # A folder that may not be written: each text says why, and the run goes on.
        as_user mkdir rofolder
        as_user sh -c "$(declare -f song); song >rofolder/uno.mid; song >rofolder/due.kar; chmod 555 rofolder"
        # Plain texts are kept by the committer, those with forms by the song workers.
        for forms in --utf8 --lrc; do
            run --overwrite=all $forms rofolder </dev/null >out.txt 2>err.txt
            check "read-only folder ($forms): exit status 1" 1 $?
            check "read-only folder ($forms): each text says why" \
                "ERRORE: impossibile scrivere il file uno.txt (permesso negato)|ERRORE: impossibile scrivere il file due.txt (permesso negato)" \
                "$(grep ERRORE err.txt | paste -sd '|')"
            check "read-only folder ($forms): nothing written" "" "$(cat out.txt)"
        done
    fi
    check "private file: replaced, keeps its mode" "600 yes" \
        "$(stat -c %a prot/priv.txt) $(yes_no cmp -s prot/priv.txt <(song_text))"
    check "link: stays a link, its target replaced" "yes yes" \
        "$(yes_no test -L prot/link.txt) $(yes_no cmp -s prot/altrove/vero.txt <(song_text))"
    check "protected: nothing left behind" "" "$(leftovers prot)$(leftovers prot/altrove)"
    if [ -z "$user" ] && [ "$(id -u)" = 0 ]; then
        mkdir own && song >own/altrui.mid && printf x >own/altrui.txt && chown nobody:nogroup own/altrui.txt
        "$cli" --overwrite=all own </dev/null >/dev/null 2>&1
        check "root keeps the owner of a replaced file" nobody:nogroup "$(stat -c %U:%G own/altrui.txt)"
    fi

    # 5. The list after a stop names every text that got its name. Into a
    # file it waits for the folder's end, and goes out at a stop the program
    # sees, or once it has waited a second: kill -KILL, which no program sees,
    # loses no entry older than that. Into a pipe it goes out per file, so
    # kill -KILL loses none. Both texts bear their names while the big song
    # after them is scanned.
    as_user mkdir lista
    as_user sh -c "$(declare -f song); song >lista/a.mid; song >lista/b.mid; song >lista/grande.kar; truncate -s 40G lista/grande.kar"
    # Once the big song is read, the texts before it bear their names.
    both_named() {
        reading "$1" lista/grande.kar
        for _ in $(seq 600); do
            [ -e lista/a.txt ] && [ -e lista/b.txt ] && return
            sleep 0.1
        done
    }
    # The list that a signal cannot flush goes out by itself (within a minute).
    both_listed() {
        for _ in $(seq 600); do
            [ "$(sort out.txt | tr '\n' ' ')" = "a.txt b.txt " ] && return
            sleep 0.1
        done
    }
    for sig in INT TERM HUP KILL; do
        "${as[@]}" "$cli" --overwrite=all lista </dev/null >out.txt 2>err.txt &
        pid=$!
        both_named $pid
        [ $sig = KILL ] && both_listed
        kill -$sig $pid
        { wait $pid; } 2>/dev/null
        status=$?
        check "list in a file, kill -$sig: both texts listed; the signal's status" \
            "a.txt b.txt $((128 + $(kill -l $sig)))" "$(sort out.txt | tr '\n' ' ')$status"
        rm -f lista/a.txt lista/b.txt
    done
    mkfifo lista.pipe
    cat lista.pipe >out.txt &
    reader=$!
    "${as[@]}" "$cli" --overwrite=all lista </dev/null >lista.pipe 2>err.txt &
    pid=$!
    both_named $pid
    both_listed
    kill -KILL $pid
    { wait $pid; } 2>/dev/null
    wait $reader
    check "list into a pipe, kill -KILL: both texts listed" "a.txt b.txt " "$(sort out.txt | tr '\n' ' ')"
    rm -f lista/a.txt lista/b.txt lista.pipe

    # 6. Folder links: 21 folders, each with two links to the next; a link to /sys.
    as_user mkdir links
    as_user sh -c "$(declare -f song); cd links; for i in \$(seq 0 20); do mkdir d\$i; done;
        for i in \$(seq 0 19); do ln -s ../d\$((i + 1)) d\$i/a; ln -s ../d\$((i + 1)) d\$i/b; done; song >d20/fine.mid"
    timeout 30 "${as[@]}" "$cli" -r --overwrite=all links </dev/null >out.txt 2>err.txt
    check "linked folders: exit status 0, no endless walk" 0 $?
    check "linked folders: the last folder reached, once" 1 "$(grep -c fine.txt out.txt)"
    as_user ln -s /sys links/sys
    timeout 120 "${as[@]}" "$cli" -r --overwrite=none links </dev/null >out.txt 2>err.txt
    check "link to /sys: the walk ends" yes "$(yes_no test $? -ne 124)"

    # 7. A tree 300 levels deep with 32 file descriptors; a folder that cannot be listed.
    as_user sh -c "$(declare -f song); p=deep; for i in \$(seq 300); do p=\$p/l; done; mkdir -p \$p; song >\$p/fondo.mid"
    (ulimit -n 32; "${as[@]}" "$cli" -r --overwrite=all deep </dev/null >out.txt 2>err.txt)
    check "deep tree: exit status 0" 0 $?
    check "deep tree: the bottom reached" yes "$(yes_no grep -q 'fondo.txt$' out.txt)"
    if [ -n "$user" ]; then
        as_user mkdir -p shut/chiusa/dentro
        as_user chmod 300 shut/chiusa
        run -r --overwrite=all shut </dev/null >out.txt 2>err.txt
        check "unlistable folder: exit status 1" 1 $?
        check "unlistable folder: reported, during the collection and in its turn" 2 \
            "$(grep -c 'Sottocartella ".*/shut/chiusa" non valida' err.txt)"
        as_user chmod 700 shut/chiusa
    fi

    # 8. Ctrl-C inside a big file stops at once; its partial text is thrown
    # away. Timed lyrics do not hold a file that big: it is scanned as without them.
    for forms in "" "--lrc --utf8"; do
        what="Ctrl-C in a big file${forms:+ ($forms)}"
        # shellcheck disable=SC2086
        "${as[@]}" "$cli" --overwrite=all $forms big </dev/null >out.txt 2>err.txt &
        pid=$!
        reading $pid big/grande.mid
        kill -INT $pid
        timeout 10 tail --pid=$pid -f /dev/null
        check "$what: stops within seconds" yes "$(yes_no test ! -e /proc/$pid)"
        wait $pid
        check "$what: exit status 130" 130 $?
        check "$what: totals" "Totale file esaminati: 1" "$(grep Totale err.txt | head -n 1)"
        check "$what: no text, no temporary file" "grande.mid" "$(ls -A big)"
    done

    # 9. The list going to a full device: one message, the run goes on, status 1.
    as_user mkdir full
    as_user sh -c "$(declare -f song); song >full/a.mid; song >full/b.mid"
    run --overwrite=all full </dev/null >/dev/full 2>err.txt
    check "full list device: exit status 1" 1 $?
    check "full list device: one message" 1 "$(grep -c "ERRORE: impossibile scrivere l'elenco" err.txt)"
    check "full list device: texts written all the same" 2 "$(ls full | grep -c txt)"

    # 10. Only a lone letter answers the question, however long the line.
    as_user rm full/b.mid full/b.txt
    as_user sh -c 'printf vecchio >full/a.txt'
    { printf '%063d' 0 | tr 0 n; printf 's\n'; printf 'ss\n'; printf 'n\n'; } |
        run --overwrite=ask full >out.txt 2>err.txt
    check "answers: exit status 0" 0 $?
    check "answers: asked again after two non-answers" 3 "$(grep -o 'Sovrascrive il file' err.txt | wc -l)"
    check "answers: the file left alone" "vecchio" "$(cat full/a.txt)$(cat out.txt)"

    # 11. Bad usage names the argument, then the short usage, status 2.
    run --nonsense >/dev/null 2>err.txt
    check "bad option: exit status 2" 2 $?
    check "bad option: named, then the short usage" \
        "$(printf 'versaro-cli: opzione sconosciuta: --nonsense\nuso:')" "$(head -n 2 err.txt | cut -c1-44 | sed 's/^uso:.*/uso:/')"
    # One line naming it, and the short usage: the help's lines before its
    # first empty one, more where the build offers --ultrastar.
    check "bad option: no long help" "$((1 + $(run --help | tr -d '\r' | sed '/^$/q' | grep -c .)))" "$(wc -l <err.txt)"
    run --print </dev/null >/dev/null 2>err.txt
    check "--print without a file: exit status 2" 2 $?
    run uno due </dev/null >/dev/null 2>err.txt
    check "two folders: exit status 2" 2 $?
    check "two folders: the second named" "versaro-cli: argomento di troppo: due" "$(head -n 1 err.txt)"
    as_user mkdir -- -r
    as_user sh -c "$(declare -f song); song >./-r/t.mid"
    run --overwrite=all -- -r </dev/null >out.txt 2>err.txt
    check "--: a folder named -r" "0 t.txt" "$? $(cat out.txt)"
    run --print -- -r/t.mid </dev/null >out.bin 2>err.txt
    check "--print --: a file named like an option" yes "$(yes_no cmp -s out.bin <(song_text))"

    cd "$top"
}

checks ""
if [ "$(id -u)" = 0 ]; then
    checks nobody
fi

[ $failures -eq 0 ] && echo "all hostile-world checks passed"
exit $failures
