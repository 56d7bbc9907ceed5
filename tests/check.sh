# Sourced by the shell tests: check NAME EXPECTED ACTUAL prints one line,
# prefixed with $who when it is set, and counts the failures; and the songs
# the tests write.
failures=0

check() {
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s%s\n  expected: %q\n  actual:   %q\n' "${who:-}" "$1" "$2" "$3"
        failures=$((failures + 1))
    else
        printf 'ok   %s%s\n' "${who:-}" "$1"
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

# The program speaks the language of LC_ALL, LC_MESSAGES or LANG, the first set.
# Italian for the checks that read it so: only the messages' locale changes,
# and the code the tools and Wine read names in stays the caller's (an Italian
# locale need not be installed; bash's warning that it is not is dropped).
speak_italian() {
    export LC_CTYPE="${LC_ALL:-${LC_CTYPE:-${LANG:-}}}"
    unset LC_ALL
    { export LC_MESSAGES=it_IT.UTF-8; } 2>/dev/null
}
