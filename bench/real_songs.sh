#!/usr/bin/env bash
# The melody's notes paired with real songs' syllables, checked against mido
# (bench/pairing_check.py):
#
#   bench/real_songs.sh [BUILD_DIR] [SONG_OR_FOLDER...]    (default: build/native)
#
# Given songs or folders, it checks those: a collection of your own. Without,
# it checks the karaoke songs that Debian's archive holds: the one made by a
# person ("Tage wie diese", a Yamaha XF file among libextractor's test data,
# fetched from its source package) and the songs among mma's examples, which
# mma made. The source package is fetched through the machine's own Debian
# sources, taken as source lines for this alone; the system's are not touched.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=${1:-$repo/build/native}
shift || true
python=/usr/bin/python3   # Debian's, which has python3-mido

if ! "$python" -c 'import mido' 2>/dev/null; then
    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends python3-mido
fi
if [[ $# -gt 0 ]]; then
    exec "$python" "$here/pairing_check.py" --cli "$build/versaro-cli" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/versaro-real.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/songs"
for f in /etc/apt/sources.list.d/*.sources; do
    [[ -e $f ]] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/parts/$(basename "$f")"
done
if [[ -e /etc/apt/sources.list ]]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/parts/sources.list"
fi
apt=(-q -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/parts" -o "Dir::State::Lists=$work/lists")
apt-get "${apt[@]}" update >"$work/apt.log" 2>&1
(cd "$work" && apt-get "${apt[@]}" source --download-only libextractor >>"$work/apt.log" 2>&1 && apt-get download mma >>"$work/apt.log" 2>&1)
tar -xzf "$work"/libextractor_*.orig.tar.gz -C "$work" --wildcards '*/src/plugins/testdata/midi_dth.mid'
find "$work" -name midi_dth.mid -exec cp {} "$work/songs/tage-wie-diese.mid" \;
dpkg-deb -x "$work"/mma_*.deb "$work/mma"
# twinkle3.mid sings chord names, not words.
cp "$work"/mma/usr/share/doc/mma/examples/lyrics/twinkle{-kar.kar,.mid,1.mid,2.mid} "$work/songs/"
"$python" "$here/pairing_check.py" --cli "$build/versaro-cli" "$work/songs"
