#!/usr/bin/env bash
# Two machines writing texts to one shared folder: each run in a PID, UTS and
# mount namespace of its own (unshare), so both are process 1, with host names
# alike in their first 15 letters and a machine id each, on an exFAT image
# through FUSE. One run writes a big text while the other starts in the same
# folder. Whichever of them ends first names the text; it must be whole when
# it is reported, neither run may fail, and nothing may be left behind.
# Usage: two_machines_test.sh PROGRAM
# Exits 77 (skipped, and says why) where namespaces or FUSE are not to be had.
set -u
cli=$(realpath "$1")
tests=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/check.sh
source "$tests/check.sh"
speak_italian

if [ ! -c /dev/fuse ]; then
    echo "SKIPPED: /dev/fuse is missing, so no exFAT image can be mounted through FUSE here"
    exit 77
fi
if ! unshare --pid --fork --uts --mount --mount-proc true 2>/dev/null; then
    echo "SKIPPED: this process may not make PID, UTS and mount namespaces"
    exit 77
fi

top=$(mktemp -d)
dir=$top/shared
loop=
cleanup() {
    [ -n "$loop" ] && { fusermount -u "$dir" 2>/dev/null || umount -l "$dir" 2>/dev/null; losetup -d "$loop"; }
    rm -rf "$top"
}
trap cleanup EXIT

mkdir "$dir"
truncate -s 96M "$top/exfat.img"
mkfs.exfat "$top/exfat.img" >/dev/null || { check "exFAT image made" yes no; exit 1; }
# As root, exfat-fuse wants a block device.
loop=$(losetup -f --show "$top/exfat.img") && mount.exfat-fuse "$loop" "$dir" >/dev/null 2>&1 \
    || { check "exFAT image mounted" yes no; exit 1; }

# machine NAME ID ARGS...: the program as process 1 of a machine of that host
# name and machine id, which sees the shared folder as this one does.
machine() {
    local host=$1 id=$2
    shift 2
    printf '%s\n' "$id" >"$top/$host.id"
    unshare --pid --fork --uts --mount --mount-proc -- bash -c '
        hostname "$1" && mount --bind "$2" /etc/machine-id || exit 99
        shift 2
        exec "$@"' machine "$host" "$top/$host.id" "$cli" "$@"
}
if [ ! -e /etc/machine-id ]; then
    echo "SKIPPED: /etc/machine-id is missing, so the machines cannot be given ids of their own"
    exit 77
fi

# A song of about 12 MiB of words, which takes a while to extract.
printf 'MThd' >"$dir/grande.mid"
for l in a b c d e f g h; do printf '\000\377\005\024%s\r' "$(printf "%019d" 0 | tr 0 "$l")"; done >"$top/piece"
for _ in $(seq 16); do cat "$top/piece" "$top/piece" >"$top/piece2" && mv "$top/piece2" "$top/piece"; done
cat "$top/piece" >>"$dir/grande.mid"
cd "$top"
"$cli" --print "$dir/grande.mid" >grande.txt
# Both leave a text that another program named meanwhile alone, so whichever
# ends first names it and the other one says nothing of it.
machine build-server-east-1 6f1d0c2a9b7e4d3c8a5b2e1f0d9c8b7a --overwrite=none "$dir" </dev/null >one.out 2>one.err &
one=$!
# The second machine starts once the first one's text is being written.
for _ in $(seq 6000); do
    [ -n "$(find "$dir" -name '.versaro-*' -size +0)" ] && break
    sleep 0.01
done
check "the first machine's text is being written when the second starts" 1 \
    "$(find "$dir" -name '.versaro-*' -size +0 | wc -l)"
machine build-server-east-2 0a1b2c3d4e5f60718293a4b5c6d7e8f9 --overwrite=none "$dir" </dev/null >two.out 2>two.err &
two=$!
# The text is looked at as soon as the first machine is done, while the
# second may still be writing its own.
wait "$one"
check "the first machine: exit status 0" 0 $?
if [ -s one.out ]; then
    check "the first machine: its text whole when it reports it" yes "$(cmp -s grande.txt "$dir/grande.txt" && echo yes)"
fi
wait "$two"
check "the second machine: exit status 0" 0 $?
check "one of them lists the text" grande.txt "$(cat one.out two.out)"
check "the text whole" yes "$(cmp -s grande.txt "$dir/grande.txt" && echo yes)"
check "nothing else left in the folder" "grande.mid grande.txt" "$(ls -A "$dir" | tr '\n' ' ' | sed 's/ $//')"
[ $failures -eq 0 ] || head -20 one.err two.err
[ $failures -eq 0 ] && echo "two machines on one exFAT folder: all checks passed"
exit $failures
