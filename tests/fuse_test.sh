#!/usr/bin/env bash
# The command-line tool on the file systems of USB sticks and shared disks:
# FAT32 (fusefat) and exFAT (exfat-fuse) through FUSE, which allow neither
# unnamed files, nor renames that keep a name, nor hard links, and NTFS
# (ntfs-3g), which links but does neither of the others. Each is a small image
# mounted in a throw-away folder. On each: a run, a replacement,
# --overwrite=none, --lrc, and a kill in the middle of a big song, whose
# temporary file the next run removes. With a SoundFont, song folders too:
# titles that differ only in case, as these file systems hold one name, get
# a folder each, and a run with --overwrite=all lists only what is on disk.
# Usage: fuse_test.sh PROGRAM [--wine] [--soundfont=FILE]
# Exits 77 (skipped, and says why) where the system has no /dev/fuse.
set -u
cli=$(realpath "$1")
wine=
font=
for arg in "${@:2}"; do
    case $arg in
    --wine) wine=--wine ;;
    --soundfont=*) font=${arg#--soundfont=} ;;
    esac
done
if [ -n "$font" ] && [ ! -e "$font" ]; then
    echo "NOTE: $font is missing (timgm6mb-soundfont), so no song folders are checked"
    font=
fi
tests=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/check.sh
source "$tests/check.sh"
speak_italian

if [ ! -c /dev/fuse ]; then
    echo "SKIPPED: /dev/fuse is missing, so no FAT, exFAT or NTFS image can be mounted through FUSE here"
    exit 77
fi

top=$(mktemp -d)
mounts=()
loops=()
# A FUSE daemon that stops answering would hold every call on its mount for
# good; aborting its connection makes those calls fail instead.
mountpoint -q /sys/fs/fuse/connections || mount -t fusectl none /sys/fs/fuse/connections 2>/dev/null
abort_mounts() {
    local m conn
    for m in "${mounts[@]}"; do
        conn=$(awk -v m="$m" '$5 == m {print $3}' /proc/self/mountinfo | cut -d: -f2)
        [ -n "$conn" ] && echo 1 >"/sys/fs/fuse/connections/$conn/abort" 2>/dev/null
    done
}
cleanup() {
    [ "$wine" = --wine ] && /usr/lib/wine/wineserver -k >/dev/null 2>&1
    for m in "${mounts[@]}"; do
        fusermount -u "$m" 2>/dev/null || umount "$m" 2>/dev/null || { abort_mounts; umount -l "$m" 2>/dev/null; }
    done
    for l in "${loops[@]}"; do losetup -d "$l" 2>/dev/null; done
    rm -rf "$top"
}
trap cleanup EXIT
cd "$top"

if [ "$wine" = --wine ]; then
    export WINEPREFIX="$top/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    "$tests/new-wine-prefix" "$WINEPREFIX"
    # One server for the whole check, as the programs come one after another:
    # one that ends a few seconds after its last program can meet the next as it
    # starts, which then fails with "recvmsg: Connection reset by peer".
    /usr/lib/wine/wineserver -p
fi

# The mounting tools wait for nothing: a mount is there when they return.
mount_fat() { mkfs.fat -F 32 "$1" >/dev/null && fusefat -o rw+ "$1" "$2" >/dev/null 2>&1; }
mount_exfat() {
    mkfs.exfat "$1" >/dev/null || return 1
    # As root, exfat-fuse wants a block device.
    local dev
    dev=$(losetup -f --show "$1") || return 1
    loops+=("$dev")
    mount.exfat-fuse "$dev" "$2" >/dev/null 2>&1
}
mount_ntfs() { mkntfs -F -Q "$1" >/dev/null 2>&1 && ntfs-3g "$1" "$2" >/dev/null 2>&1; }

# A song of six lines of 19 letters, as a Standard MIDI File, so it has times too.
song() {
    printf 'MThd\000\000\000\006\000\000\000\001\000\140MTrk\000\000\000\224'
    for l in a b c d e f; do printf '\000\377\005\024%s\r' "$(printf "%019d" 0 | tr 0 "$l")"; done
    printf '\000\377\057\000'
}
# A song of about 12 MiB of words, which takes a while to extract.
big_song() {
    printf 'MThd'
    for l in a b c d e f g h; do printf '\000\377\005\024%s\r' "$(printf "%019d" 0 | tr 0 "$l")"; done >"$top/piece"
    for _ in $(seq 16); do cat "$top/piece" "$top/piece" >"$top/piece2" && mv "$top/piece2" "$top/piece"; done
    cat "$top/piece"
}
# Everything in a folder but the songs and their texts: what a run left behind.
leftovers() { find "$1" -mindepth 1 -maxdepth 1 ! -name '*.mid' ! -name '*.kar' ! -name '*.txt' ! -name '*.lrc' -printf '%f\n'; }
normal() { tr -d '\r' | tr '\\' /; }
same() { if cmp -s "$1" "$2"; then echo yes; else echo no; fi; }

song >song.mid
big_song >big.mid
if [ "$wine" = --wine ]; then
    program=(/usr/lib/wine/wine64 "$cli")
else
    program=("$cli")
fi
# The program, which a file system that hangs must not hold for ever: after
# two minutes the mounts are cut off and the check that follows fails.
run() {
    "${program[@]}" "$@" &
    local pid=$!
    (
        for _ in $(seq 1200); do
            kill -0 "$pid" 2>/dev/null || exit 0
            sleep 0.1
        done
        echo "the program hung: the mounts are cut off" >&2
        abort_mounts
    ) &
    wait "$pid"
    local status=$?
    wait
    return $status
}
run --print song.mid >song.txt
run --print --lrc song.mid >song.lrc

for kind in fat exfat ntfs; do
    who="[$kind] "
    img="$top/$kind.img"
    dir="$top/$kind"
    mkdir "$dir"
    truncate -s 96M "$img"
    if ! "mount_$kind" "$img" "$dir"; then
        check "$kind image mounted" yes no
        continue
    fi
    mounts+=("$dir")
    folder=$dir
    if [ "$wine" = --wine ]; then
        ln -s "$dir" "$WINEPREFIX/dosdevices/s:"
        folder='s:\'
    fi

    # A run: every text written, the one with too little text removed again.
    cp song.mid "$dir/uno.mid"
    cp song.mid "$dir/due.mid"
    printf 'MThd\000\377\005\003poco' >"$dir/poco.mid"
    run --overwrite=all "$folder" </dev/null >out.txt 2>err.txt
    check "run: exit status 0" 0 $?
    check "run: both texts listed" "$(printf 'due.txt\nuno.txt')" "$(normal <out.txt | sort)"
    check "run: the texts whole" "yes yes" "$(same "$dir/uno.txt" song.txt) $(same "$dir/due.txt" song.txt)"
    check "run: nothing else there" "" "$(leftovers "$dir")$(ls "$dir" | grep poco.txt)"

    # A replacement, and a text left alone. The old texts are new files:
    # fusefat 0.1a hangs on a rename over a file that was renamed and then
    # rewritten in place twice, whatever program renames.
    old_text() { rm -f "$1" && printf vecchio >"$1"; }
    old_text "$dir/uno.txt"
    run --overwrite=all "$folder" </dev/null >out.txt 2>err.txt
    check "replacement: exit status 0" 0 $?
    check "replacement: the old text replaced" yes "$(same "$dir/uno.txt" song.txt)"
    old_text "$dir/uno.txt"
    rm "$dir/due.txt"
    run --overwrite=none "$folder" </dev/null >out.txt 2>err.txt
    check "none: exit status 0" 0 $?
    check "none: the old text left alone, the new one written" "vecchio yes" \
        "$(cat "$dir/uno.txt") $(same "$dir/due.txt" song.txt)"
    check "none: nothing else there" "" "$(leftovers "$dir")"

    # Timed lyrics through the same writing.
    run --overwrite=all --lrc "$folder" </dev/null >out.txt 2>err.txt
    check "lrc: exit status 0" 0 $?
    check "lrc: texts and timed lyrics whole" "yes yes" "$(same "$dir/uno.lrc" song.lrc) $(same "$dir/due.lrc" song.lrc)"
    check "lrc: nothing else there" "" "$(leftovers "$dir")"
    rm "$dir"/*

    # Two songs whose texts' names differ only in case: where the names are
    # one (Windows takes them so on every disk, and so does a file system
    # that ignores case), the first song keeps the text and the other is told
    # of; where they are not, both texts stay.
    cp song.mid "$dir/doppio.mid"
    cp song.mid "$dir/DOPPIO.kar"
    run --overwrite=all "$folder" </dev/null >out.txt 2>err.txt
    status=$?
    if [ "$wine" = --wine ] || [ -e "$dir/DOPPIO.MID" ]; then
        check "names one but for case: exit status 0, a notice" \
            "0 AVVISO: DOPPIO.txt contiene le parole di doppio.mid, non quelle di DOPPIO.kar" \
            "$status $(normal <err.txt | grep -v '^Totale')"
        check "names one but for case: the first song's text listed" doppio.txt "$(normal <out.txt)"
    else
        check "names one but for case: exit status 0, no message" "0 " "$status $(normal <err.txt | grep -v '^Totale')"
        check "names one but for case: both texts listed" "$(printf 'DOPPIO.txt\ndoppio.txt')" "$(normal <out.txt | sort)"
    fi
    check "names one but for case: nothing else there" "" "$(leftovers "$dir")"
    rm "$dir"/*

    # A kill in the middle of a big song leaves no text under its name. A
    # named temporary file may stay; the next run in the folder removes it.
    cp big.mid "$dir/grande.mid"
    "${program[@]}" --overwrite=all "$folder" </dev/null >out.txt 2>err.txt &
    pid=$!
    # Killed once its text is being written, or after a minute anyway.
    for _ in $(seq 6000); do
        [ -n "$(find "$dir" -name '.versaro-*' -size +0)" ] && break
        sleep 0.01
    done
    kill -KILL "$pid" 2>/dev/null
    { wait "$pid"; } 2>/dev/null
    check "kill: no text under the song's name" "" "$(ls "$dir" | grep -v '^\.' | grep -v grande.mid)"
    check "kill: its temporary file left" 1 "$(find "$dir" -name '.versaro-*.tmp' | wc -l)"
    cp song.mid "$dir/dopo.mid"
    run --overwrite=none "$folder" </dev/null >out.txt 2>err.txt
    check "after a kill: the next run ends well" 0 $?
    check "after a kill: the temporary file removed" "" "$(leftovers "$dir")"
    check "after a kill: the texts written" "yes yes" \
        "$(same "$dir/dopo.txt" song.txt) $(test -s "$dir/grande.txt" && echo yes)"

    # Song folders of titles that these file systems hold as one name but
    # for case (Greek, Cyrillic, a Latin digraph): six folders, none lost.
    # fusefat takes no name beyond ASCII.
    if [ -n "$font" ] && [ "$kind" != fat ]; then
        rm -rf "${dir:?}"/*
        mkdir "$top/named"
        /usr/bin/python3 "$tests/named_songs.py" "$top/named" $'\xCE\xA9mega' Band $'\xCF\x89mega' Band \
            $'\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82' Band $'\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2' Band \
            $'\xC7\x84' Band $'\xC7\x86' Band
        for pass in 1 2; do
            run --soundfont="$font" --ultrastar="$dir" --overwrite=all "$top/named" </dev/null >out.txt 2>err.txt
            check "song folders, run $pass: exit status 0, no error" "0 " "$? $(grep -v '^Total' err.txt)"
            check "song folders, run $pass: six listed" 6 "$(wc -l <out.txt)"
            check "song folders, run $pass: the folders listed, each whole, no other entry" \
                "$(sed "s|^$dir/||" out.txt | sort)" \
                "$(for d in "$dir"/*/; do d=${d%/}; n=${d##*/}
                       [ "$(tail -n 1 "$d/$n.txt")" = E ] && [ -s "$d/$n.ogg" ] && echo "$n"; done | sort)"
        done
        rm -rf "$top/named" "${dir:?}"/*
    fi

    [ "$wine" = --wine ] && rm "$WINEPREFIX/dosdevices/s:"
done

# MP3+G songs on a disk that fills: a small FAT holds the first pairs, each
# whole and listed; the rest get an error with the system's reason (fusefat
# says "Operation not permitted" of a full disk), and no half pair or
# temporary folder is left.
if [ -n "$font" ] && [ "$wine" != --wine ]; then
    who="[full fat] "
    img="$top/small.img"
    dir="$top/small"
    mkdir "$dir" "$top/named"
    truncate -s 2M "$img"
    if mkfs.fat "$img" >/dev/null && fusefat -o rw+ "$img" "$dir" >/dev/null 2>&1; then
        mounts+=("$dir")
        names=()
        for i in $(seq 8); do names+=("Title $i" Band); done
        /usr/bin/python3 "$tests/named_songs.py" "$top/named" "${names[@]}"
        run --soundfont="$font" --mp3g="$dir" "$top/named" </dev/null >out.txt 2>err.txt
        check "MP3+G: exit status 1" 1 $?
        check "MP3+G: some pairs written, not all" yes \
            "$(n=$(wc -l <out.txt); [ "$n" -gt 0 ] && [ "$n" -lt 8 ] && echo yes)"
        check "MP3+G: each other song told, with the reason" "$((8 - $(wc -l <out.txt)))" \
            "$(grep -c '^ERRORE: impossibile scrivere la canzone MP3+G .*: .' err.txt)"
        check "MP3+G: the pairs listed, each whole, no other entry" \
            "$(sed "s|^$dir/||; s|\.mp3$||" out.txt | sort) $((2 * $(wc -l <out.txt)))" \
            "$(ls "$dir" | sed 's/\.\(mp3\|cdg\)$//' | sort -u) $(ls -A "$dir" | wc -l)"
    else
        check "small FAT image mounted" yes no
    fi
    rm -rf "$top/named"
fi

[ $failures -eq 0 ] && echo "all FUSE file-system checks passed"
exit $failures
