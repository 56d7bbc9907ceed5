#!/usr/bin/env bash
# A singing game loads the UltraStar song folders Versaro writes: Performous,
# on a virtual display with software rendering, scans a collection made by
# ultrastar_collection (a steady song, one that changes tempo, one with a
# melisma and accented words), lists every song, finds its audio and logs no
# warning or error for it.
#   tests/performous_test.sh ULTRASTAR_COLLECTION SOUNDFONT
# Exits 77 (skipped) where Performous, Xvfb or the SoundFont is missing, or
# where Performous cannot start.
set -u
collection=$1
font=$2
game=/usr/games/performous
for need in "$game" /usr/bin/xvfb-run "$font"; do
    [ -e "$need" ] || { echo "SKIP: $need is missing (performous, xvfb, timgm6mb-soundfont)"; exit 77; }
done
. "$(dirname "$0")/check.sh"

work=$(mktemp -d)
game_pid=
# Performous may outlive a polite request to stop (xvfb-run ends, the game
# stays), so what is left of its process group is killed after a moment.
cleanup() {
    if [ -n "$game_pid" ]; then
        kill -- -"$game_pid" 2>/dev/null
        for _ in $(seq 20); do
            kill -0 -- -"$game_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- -"$game_pid" 2>/dev/null
    fi
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/songs" "$work/home"
"$collection" "$work/songs" "$font" >"$work/names" || { echo "FAIL: the collection was not written"; exit 1; }
mapfile -t names <"$work/names"

# Performous scans the folders named on its command line as it starts, logs
# what it found, and waits in its menu: it is stopped once the scan is done.
# Its own home keeps its song cache and settings out of the user's.
HOME="$work/home" LIBGL_ALWAYS_SOFTWARE=1 setsid xvfb-run -a -s "-screen 0 1024x768x24" \
    "$game" --log debug "$work/songs" >"$work/log" 2>&1 &
game_pid=$!
for _ in $(seq 600); do
    grep -q 'Done Loading' "$work/log" && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
grep -q 'Scanning' "$work/log" || { echo "SKIP: Performous did not start:"; tail -5 "$work/log"; exit 77; }

check "every song loaded" "Loaded ${#names[@]} Songs." "$(grep -o 'Loaded [0-9]* Songs\.' "$work/log")"
cache="$work/home/.cache/performous/Songs-Metadata.json"
for name in "${names[@]}"; do
    who="$name: "
    dir="$work/songs/$name"
    check "found" 1 "$(grep -cF "Found song not which was not in the cache: $dir/$name.txt" "$work/log")"
    check "no warning or error" "" "$(grep -F "$dir" "$work/log" | grep -E '/(warning|error)')"
    # The song list as Performous keeps it: the title and artist read, the
    # audio found and measured.
    check "listed with its audio" "Versaro $dir/$name.ogg" "$(python3 -c '
import json, sys
for s in json.load(open(sys.argv[1])):
    if s["TxtFile"] == sys.argv[2] and s["Duration"] > 0:
        print(s["Artist"], s["SongFile"])' "$cache" "$dir/$name.txt")"
done
who=
# Performous's logger checks the lines its threads print, and reports lines of
# its own that came out interleaved ("logger/error: Invalid log prefix"): those
# are the game's, not about any song, and are left out.
check "no parser errors at all" "" "$(grep -v '^logger/' "$work/log" | grep -iE 'songparser/(warning|error)|PARSERERROR|Required|Invalid')"

[ "$failures" -eq 0 ] || exit 1
echo "Performous loaded ${#names[@]} songs"
