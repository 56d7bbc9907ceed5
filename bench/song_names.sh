#!/usr/bin/env bash
# The names of the UltraStar song folders that a collection gives: how many
# hold a mark of a credit (a "by", a copyright, an address, a "kar", "seq",
# "midi", "lyrics" or "karaoke", "words & music", a year), and how many have no
# artist. The names marked are listed, to be read by a person: the marks are
# a net, not the program's own rule.
#
#   bench/song_names.sh [BUILD_DIR] FOLDER [SOUNDFONT]   (default build/native,
#                                                         TimGM6mb)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=${1:-$repo/build/native}
songs=${2:?a folder of songs}
soundfont=${3:-/usr/share/sounds/sf2/TimGM6mb.sf2}

work=$(mktemp -d "${TMPDIR:-/tmp}/versaro-names.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/versaro-cli" --ultrastar="$work/songs" --soundfont="$soundfont" -r --overwrite=all -- "$songs" \
    >/dev/null 2>"$work/log" || true
ls "$work/songs" >"$work/names"

marks='\bby\b|\(c\)|©|copyright|@|www\.|https?:|\.(com|net|org)\b|words (&|and) music|\bkar\b|karaoke|\bseq|\bmidi\b|lyrics|\b(1[6-9]|20)[0-9]{2}\b'
total=$(wc -l <"$work/names")
unknown=$(grep -c '^Unknown Artist - ' "$work/names" || true)
grep -iE "$marks" "$work/names" >"$work/marked" || true
marked=$(wc -l <"$work/marked")
echo "song folders: $total"
awk -v n="$unknown" -v t="$total" 'BEGIN { printf "Unknown Artist: %d (%.1f%%)\n", n, t ? 100 * n / t : 0 }'
echo "names with a credit mark: $marked"
sed 's/^/    /' "$work/marked"
echo "songs without an artist:"
grep '^Unknown Artist - ' "$work/names" | sed 's/^/    /' || true
