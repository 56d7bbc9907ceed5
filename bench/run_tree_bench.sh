#!/usr/bin/env bash
# End-to-end folder run: versaro-cli over a generated tree, against a bare
# read of the same files (the floor) and two extractors built on general MIDI
# libraries (portSMF, and mido on a small sample since it is slow).
#
#   bench/run_tree_bench.sh [BUILD_DIR]        (default: build/native)
#
# RUNS (default 5) timed runs per command after one warm-up, median kept;
# PAIR_RUNS (default 11) pairs taken in turn after a warm-up pair, each
# pair's ratio kept: versaro-cli against walk_read on the big tree and on a
# mixed tree of small files (MIXED_FILES, default 3000: songs of 2 to 16 KB,
# most without words, among other files), and the plain run against the run
# with every song form (--utf8 --lrc=words --ass: three files per song), and
# --json against --lrc=words; with REF_CLI (another build of versaro-cli, such
# as the one before a change), --lrc=words --ass of this build against it;
# MIDO_RUNS (default 3, no warm-up: a run takes half a minute); FILES
# (default 10000); KEEP=1 keeps the generated trees.
# Every .txt, .lrc, .ass and .json is deleted before each run, so each run does the same work.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=${1:-$repo/build/native}
runs=${RUNS:-5}
pair_runs=${PAIR_RUNS:-11}
mido_runs=${MIDO_RUNS:-3}
nfiles=${FILES:-10000}
nmixed=${MIXED_FILES:-3000}
python=/usr/bin/python3   # Debian's, which has python3-mido
timer=/usr/bin/time       # GNU time, for the peak RSS

cli=$build/versaro-cli
gen=$build/versaro-gen-corpus
walk=$build/versaro-bench-walkread
psmf=$build/versaro-bench-portsmf

# The yardsticks come from Debian's archive: GNU time, portSMF, mido.
missing=()
for p in time libportsmf-dev python3-mido; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    cmake --build "$build"
fi

for exe in "$cli" "$gen" "$walk"; do
    if [[ ! -x $exe ]]; then
        echo "missing $exe: cmake --preset native && cmake --build build/native" >&2
        exit 1
    fi
done
if [[ ! -x $timer ]]; then
    echo "missing $timer: apt-get install time" >&2
    exit 1
fi
have_psmf=0
if [[ -x $psmf ]]; then have_psmf=1; fi
have_mido=0
if "$python" -c 'import mido' 2>/dev/null; then have_mido=1; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/versaro-bench.XXXXXX")
if [[ ${KEEP:-0} != 1 ]]; then
    trap 'rm -rf "$work"' EXIT
fi

. "$here/tree_timing.sh"

rate() { awk -v n="$1" -v s="$2" 'BEGIN {printf "%.1f", n / s}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
row() { printf '%-28s %9s %11s %11s\n' "$1" "$2" "$3" "$4"; }

tree=$work/tree
small=$work/tree1k
sample=$work/tree200
mixed=$work/mixed
echo "generating trees in $work ..."
"$gen" "$tree" "$nfiles" --tree >/dev/null
"$gen" "$small" 1000 --tree >/dev/null
"$gen" "$sample" 200 --tree >/dev/null
"$gen" "$mixed" "$nmixed" --tree --mixed >/dev/null
n=$(count_midi "$tree")
mb=$(du -sm "$tree" | cut -f1)
folders=$(find "$tree" -type d | wc -l)
echo "$n files, about $mb MiB in $folders folders; median of $runs runs after a warm-up"
echo
row "" seconds files/s "peak RSS KB"

measure "$runs" 1 "$tree" "$walk" "$tree"
walk_s=$SECS
row "walk_read (floor)" "$walk_s" "$(rate "$n" "$walk_s")" "$PEAK_KB"

# The plain run and the run with every song form take turns, so that
# both meet the same drift of the machine's speed; their ratio is the median
# of the ratios of each pair.
plain_times=() forms_times=() ratios=() cli_kb=0 forms_kb=0
for ((i = 0; i <= pair_runs; i++)); do
    measure 1 0 "$tree" "$cli" -r --overwrite=all "$tree"
    plain=$SECS
    ((PEAK_KB > cli_kb)) && cli_kb=$PEAK_KB
    # The last run's output stays until the next clean: check it did the work.
    written=$(find "$tree" -type f -name '*.txt' | wc -l)
    measure 1 0 "$tree" "$cli" -r --overwrite=all --utf8 --lrc=words --ass "$tree"
    ((PEAK_KB > forms_kb)) && forms_kb=$PEAK_KB
    timed=$(find "$tree" -type f -name '*.lrc' | wc -l)
    subtitled=$(find "$tree" -type f -name '*.ass' | wc -l)
    ((i == 0)) && continue   # the warm-up pair
    plain_times+=("$plain") forms_times+=("$SECS") ratios+=("$(awk -v a="$SECS" -v b="$plain" 'BEGIN {printf "%.3f", a / b}')")
done
cli_s=$(median "${plain_times[@]}")
forms_s=$(median "${forms_times[@]}")
forms_ratio=$(median "${ratios[@]}")
row "versaro-cli -r" "$cli_s" "$(rate "$n" "$cli_s")" "$cli_kb"
row "versaro-cli -r, all forms" "$forms_s" "$(rate "$n" "$forms_s")" "$forms_kb"

if ((have_psmf)); then
    measure "$runs" 1 "$tree" "$psmf" "$tree"
    psmf_s=$SECS
    row "portsmf_extract" "$psmf_s" "$(rate "$n" "$psmf_s")" "$PEAK_KB"
fi

if ((have_mido)); then
    n_sample=$(count_midi "$sample")
    measure "$mido_runs" 0 "$sample" "$python" "$here/mido_extract.py" "$sample"
    mido_s=$SECS
    row "mido_extract ($n_sample files)" "$mido_s" "$(rate "$n_sample" "$mido_s")" "$PEAK_KB"
fi

measure 3 1 "$small" "$cli" -r --overwrite=all "$small"
small_kb=$PEAK_KB

# Against the floor, in turn: the big tree, and the mixed tree of small files.
pairs "$pair_runs" "$tree" "$cli" -r --overwrite=all "$tree" -- "$walk" "$tree"
tree_ratio=$RATIO tree_range=$RANGE
n_mixed=$(count_midi "$mixed")
all_mixed=$(find "$mixed" -type f | wc -l)
pairs "$pair_runs" "$mixed" "$cli" -r --overwrite=all "$mixed" -- "$walk" "$mixed"
mixed_ratio=$RATIO mixed_range=$RANGE mixed_cli=$A_SECS mixed_walk=$B_SECS
# The song for programs against the word-by-word timed lyrics, and the timed
# forms against another build's.
pairs "$pair_runs" "$tree" "$cli" -r --overwrite=all --json "$tree" -- "$cli" -r --overwrite=all --lrc=words "$tree"
json_ratio=$RATIO json_range=$RANGE
if [ -n "${REF_CLI:-}" ]; then
    pairs "$pair_runs" "$tree" "$cli" -r --overwrite=all --lrc=words --ass "$tree" \
        -- "$REF_CLI" -r --overwrite=all --lrc=words --ass "$tree"
    ref_ratio=$RATIO ref_range=$RANGE
fi
# walk_read ran last, after a clean: one more run tells how many texts a run writes.
measure 1 0 "$mixed" "$cli" -r --overwrite=all "$mixed"
mixed_written=$(find "$mixed" -type f -name '*.txt' | wc -l)

echo
echo "versaro-cli wrote $written .txt for $n files"
if ((written == 0)); then
    echo "warning: no .txt written; its times above are not a folder run" >&2
fi
echo "versaro-cli time / walk_read time       = $tree_ratio, median of $pair_runs pairs in turn (from $tree_range)"
echo "  mixed tree ($all_mixed files, $n_mixed songs, $mixed_written with text): versaro-cli ${mixed_cli} s, walk_read ${mixed_walk} s"
echo "  versaro-cli time / walk_read time     = $mixed_ratio, median of $pair_runs pairs in turn (from $mixed_range)"
echo "all forms time / plain time            = $forms_ratio, median of $pair_runs pairs (from $(min_max "${ratios[@]}"); $timed .lrc and $subtitled .ass written)"
echo "--json time / --lrc=words time         = $json_ratio, median of $pair_runs pairs (from $json_range)"
if [ -n "${REF_CLI:-}" ]; then
    echo "--lrc=words --ass / REF_CLI's          = $ref_ratio, median of $pair_runs pairs (from $ref_range)"
fi
if ((have_psmf)); then
    echo "versaro-cli files/s / portsmf files/s   = $(ratio "$psmf_s" "$cli_s")"
else
    echo "portsmf_extract not built (libportsmf-dev missing)"
fi
if ((have_mido)); then
    echo "versaro-cli files/s / mido files/s      = $(ratio "$(rate "$n" "$cli_s")" "$(rate "$n_sample" "$mido_s")")"
else
    echo "mido_extract skipped ($python has no mido: apt-get install python3-mido)"
fi
echo "versaro-cli peak RSS: $cli_kb KB on $n files, $small_kb KB on 1000 files"
