# Sourced by the shell tests: check NAME EXPECTED ACTUAL prints one line,
# prefixed with $who when it is set, and counts the failures.
failures=0

check() {
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s%s\n  expected: %q\n  actual:   %q\n' "${who:-}" "$1" "$2" "$3"
        failures=$((failures + 1))
    else
        printf 'ok   %s%s\n' "${who:-}" "$1"
    fi
}
