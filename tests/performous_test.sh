#!/usr/bin/env bash
# A singing game loads the UltraStar song folders versaro-cli writes from a
# karaoke collection: karaoke_collection.py writes the .kar files (a steady
# song, one that changes tempo, one with a melisma and accented words in
# Windows-1252), versaro-cli --ultrastar turns them into song folders, each
# .txt singing the songs' own words in UTF-8; then Performous, on a virtual
# display with software rendering, scans them, lists every song, finds its
# audio and logs no warning or error for it. The duets and the backing
# vocals that the singers' tests build (TESTS) go with them: each becomes an
# UltraStar duet, P1 and P2, that Performous loads, both parts, with no warning.
#   tests/performous_test.sh PROGRAM SOUNDFONT TESTS
# Exits 77 (skipped) where Performous, Xvfb or the SoundFont is missing, or
# where Performous cannot start.
set -u
cli=$1
font=$2
tests=$3
game=/usr/games/performous
for need in "$game" /usr/bin/Xvfb "$font"; do
    [ -e "$need" ] || { echo "SKIP: $need is missing (performous, xvfb, timgm6mb-soundfont)"; exit 77; }
done
. "$(dirname "$0")/check.sh"

work=$(mktemp -d)
game_pid=
# Performous may outlive a polite request to stop (its display ends, the game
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
mkdir "$work/karaoke" "$work/home"
/usr/bin/python3 "$(dirname "$0")/karaoke_collection.py" "$work/karaoke" >"$work/words" ||
    { echo "FAIL: the karaoke collection was not written"; exit 1; }
mkdir "$work/duets"
VERSARO_SINGER_SONGS="$work/duets" "$tests" --gtest_filter='Songs/Singers.*' >"$work/singers.log" 2>&1 ||
    { echo "FAIL: the singers' songs were not written"; exit 1; }
duets=$(ls "$work/duets" | wc -l)
mv "$work/duets"/* "$work/karaoke"
"$cli" --soundfont="$font" --ultrastar="$work/songs" "$work/karaoke" >"$work/list" 2>"$work/err"
check "versaro-cli: exit status 0" 0 $?
check "versaro-cli: a song folder listed for each song" $((3 + duets)) "$(wc -l <"$work/list")"
check "versaro-cli: every duet in two parts, each named in both headers" "$duets" "$(for txt in "$work/songs"/*/*.txt; do
    grep -q -x P2 "$txt" && grep -q '^#P2:.' "$txt" && grep -q '^#DUETSINGERP2:.' "$txt" && echo "$txt"
done | wc -l)"
mapfile -t names < <(sed "s|^$work/songs/||" "$work/list")

# Each song sings its own words: the .txt whose title is the song's (in
# UTF-8) has its syllables on its notes, "~" for a melisma's further notes,
# and ends its lines where the song does.
sung() {
    LC_ALL=C awk '/^: /{ t = $0; sub(/^: [0-9]+ [0-9]+ -?[0-9]+ /, "", t); if (t == "~") t = ""; printf "%s|", t }
                  /^(- |E)/{ printf "/" }' "$1"
}
while IFS=$'\t' read -r title words; do
    who="$title: "
    txt=$(grep -lxF "#TITLE:$title" "$work/songs"/*/*.txt)
    check "the .txt of that title" 1 "$(printf '%s' "$txt" | grep -c .)"
    check "its words" "$words" "$(sung "$txt")"
done <"$work/words"
who=

# Performous scans the folders named on its command line as it starts, logs
# what it found, and waits in its menu: it is stopped once the scan is done.
# Its own home keeps its song cache and settings out of the user's.
HOME="$work/home" LIBGL_ALWAYS_SOFTWARE=1 setsid "$(dirname "$0")/on-display" \
    "$game" --log debug "$work/songs" >"$work/log" 2>&1 &
game_pid=$!
# The game's threads print into one log, and their lines may come out
# interleaved, even within a line: what is awaited and counted is read from
# the song cache it writes once the songs are loaded.
cache="$work/home/.cache/performous/Songs-Metadata.json"
cached() {
    python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))))' "$cache" 2>/dev/null
}
for _ in $(seq 600); do
    n=$(cached)
    [ -n "$n" ] && { [ "$n" -ge "${#names[@]}" ] || grep -q 'Done Caching' "$work/log"; } && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
grep -q 'Scanning' "$work/log" || { echo "SKIP: Performous did not start:"; tail -5 "$work/log"; exit 77; }

check "every song loaded" "${#names[@]}" "$(cached)"
for name in "${names[@]}"; do
    who="$name: "
    dir="$work/songs/$name"
    check "no warning or error" "" "$(grep -F "$dir" "$work/log" | grep -E '/(warning|error)')"
    # The song list as Performous keeps it, which it starts without: the song
    # found by its scan, its title and artist read, its audio found and
    # measured. (The log line that says a song was found may come out broken
    # by another thread's line.)
    check "listed with its audio" "Versaro $dir/$name.ogg" "$(python3 -c '
import json, sys
for s in json.load(open(sys.argv[1])):
    if s["TxtFile"] == sys.argv[2] and s["Duration"] > 0:
        print(s["Artist"], s["SongFile"])' "$cache" "$dir/$name.txt")"
done
who=
# The game looks in the folder for the files a .txt does not name, or names
# wrongly, and says which it took: the audio is to be found by its name.
check "no file guessed or missing" "" "$(grep -E '^ *(Autodetected|Not found):' "$work/log")"
# Performous's logger checks the lines its threads print, and reports lines of
# its own that came out interleaved ("logger/error: Invalid log prefix"): those
# are the game's, not about any song, and are left out.
check "no parser errors at all" "" "$(grep -v '^logger/' "$work/log" | grep -iE 'songparser/(warning|error)|PARSERERROR|Required|Invalid')"

[ "$failures" -eq 0 ] || exit 1
echo "Performous loaded ${#names[@]} songs"
