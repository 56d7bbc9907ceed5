#!/usr/bin/env bash
# Folder runs against their floors: versaro-cli's plain run against
# walk_read_write writing one text a song, and its run with every song form
# against walk_read_write writing three, on the 10,000-file tree and on the
# mixed tree of small files, each on a few processors (taskset).
#
#   bench/floor_bench.sh [BUILD_DIR]        (default: build/native)
#
# For each set of processors in CPU_SETS (default "2,3 2-7": 2 and 6
# processors) and each tree, PAIR_RUNS (default 11) pairs in turn after a
# warm-up pair on the big tree and MIXED_PAIR_RUNS (default 31) on the mixed
# one, whose runs take a few hundredths of a second, texts deleted before
# each run:
#   versaro-cli -r --overwrite=all TREE                        against  walk_read_write TREE
#   versaro-cli -r --overwrite=all --utf8 --lrc=words --ass TREE  against  walk_read_write --files=3 TREE
# and prints each pair's median time over the floor's with the pairs' range,
# and the processor time (user and system) of each, medians. VERSARO_CLI names
# another build of the program (default BUILD_DIR's); FILES (10000) and
# MIXED_FILES (3000) the trees' sizes; KEEP=1 keeps the trees.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=${1:-$repo/build/native}
pair_runs=${PAIR_RUNS:-11}
mixed_pair_runs=${MIXED_PAIR_RUNS:-31}
nfiles=${FILES:-10000}
nmixed=${MIXED_FILES:-3000}
cpu_sets=${CPU_SETS:-2,3 2-7}
timer=/usr/bin/time   # GNU time, for the peak RSS

cli=${VERSARO_CLI:-$build/versaro-cli}
gen=$build/versaro-gen-corpus
floor=$build/versaro-bench-walkwrite

for exe in "$cli" "$gen" "$floor" "$timer"; do
    if [[ ! -x $exe ]]; then
        echo "missing $exe: cmake --preset native && cmake --build build/native" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/versaro-floor.XXXXXX")
if [[ ${KEEP:-0} != 1 ]]; then
    trap 'rm -rf "$work"' EXIT
fi

. "$here/tree_timing.sh"

count_written() {
    find "$1" -type f \( -name '*.txt' -o -name '*.lrc' -o -name '*.ass' \) | wc -l
}

# check CPUS DIR FLOOR_ARGS -- CLI_ARGS: one run of each; stops the script
# unless both wrote the same number of files, so the floor does the run's work.
check() {
    local cpus=$1 dir=$2 floor_args=() cli_args=() floor_n cli_n
    shift 2
    while [[ $1 != -- ]]; do floor_args+=("$1"); shift; done
    shift
    cli_args=("$@")
    measure 1 0 "$dir" taskset -c "$cpus" "$floor" "${floor_args[@]}" "$dir"
    floor_n=$(count_written "$dir")
    measure 1 0 "$dir" taskset -c "$cpus" "$cli" "${cli_args[@]}" "$dir"
    cli_n=$(count_written "$dir")
    if ((floor_n != cli_n || cli_n == 0)); then
        echo "versaro-cli ${cli_args[*]} wrote $cli_n files, the floor ${floor_args[*]} $floor_n" >&2
        exit 1
    fi
    WRITTEN=$cli_n
}

tree=$work/tree
mixed=$work/mixed
echo "generating trees in $work ..."
"$gen" "$tree" "$nfiles" --tree >/dev/null
"$gen" "$mixed" "$nmixed" --tree --mixed >/dev/null
echo "versaro-cli: $cli"
echo "$pair_runs pairs in turn on the big tree, $mixed_pair_runs on the mixed one, after a warm-up pair;"
echo "seconds are medians, wall (user+system time of all threads)"
echo
printf '%-6s %5s %-6s %6s %-21s %-21s %s\n' \
    tree procs run files "versaro-cli: s (u+s)" "floor: s (u+s)" "ratio (range), goal"
for cpus in $cpu_sets; do
    nprocs=$(taskset -c "$cpus" nproc)
    for dir in "$tree" "$mixed"; do
        name=$(basename "$dir")
        npairs=$pair_runs
        [[ $dir == "$mixed" ]] && npairs=$mixed_pair_runs
        for run in plain forms; do
            if [[ $run == plain ]]; then
                floor_args=() cli_args=(-r --overwrite=all) goal=1.2
            else
                floor_args=(--files=3) cli_args=(-r --overwrite=all --utf8 --lrc=words --ass) goal=1.3
            fi
            check "$cpus" "$dir" "${floor_args[@]}" -- "${cli_args[@]}"
            pairs "$npairs" "$dir" taskset -c "$cpus" "$cli" "${cli_args[@]}" "$dir" \
                -- taskset -c "$cpus" "$floor" "${floor_args[@]}" "$dir"
            printf '%-6s %5s %-6s %6s %5.3f (%5.3f+%5.3f)  %5.3f (%5.3f+%5.3f)  %5.2f (%s), %s\n' \
                "$name" "$nprocs" "$run" "$WRITTEN" "$A_SECS" "$A_USER" "$A_SYS" "$B_SECS" "$B_USER" "$B_SYS" \
                "$RATIO" "$RANGE" "$goal"
        done
    done
done
