# Timing whole runs over a tree, sourced by run_tree_bench.sh and
# floor_bench.sh. The caller sets `work` (a scratch folder) and `timer` (GNU
# time, for the peak RSS).

# The deletion is written out before the next run starts, so that a run is
# not charged with the file system's work for the previous run's texts.
clean_txt() {
    find "$1" -type f \( -name '*.txt' -o -name '*.lrc' -o -name '*.ass' -o -name '*.json' \) -delete
    sync -f "$1"
}

count_midi() {
    find "$1" -type f \( -iname '*.mid' -o -iname '*.kar' \) | wc -l
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.15g\n", m}'; }
min_max() { printf '%s\n' "$@" | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {print lo " to " hi}'; }

# measure NRUNS WARMUPS DIR CMD...: sets SECS (median wall seconds),
# USER_SECS and SYS_SECS (median processor seconds, the process's threads
# together) and PEAK_KB (largest peak RSS of the runs). Wall time comes from
# the clock around the command, processor time from bash's `time` (to the
# millisecond); GNU time only reports the memory.
measure() {
    local nruns=$1 warmups=$2 dir=$3
    shift 3
    local times=() users=() syss=() peak=0 i t0 t1 kb status cpu TIMEFORMAT='%3U %3S'
    for ((i = 0; i < warmups + nruns; i++)); do
        clean_txt "$dir"
        t0=$(date +%s%N)
        status=0
        { time "$timer" -f %M -o "$work/rss" "$@" </dev/null >/dev/null 2>"$work/stderr"; } 2>"$work/cpu" || status=$?
        t1=$(date +%s%N)
        if [[ $status -ne 0 ]]; then
            echo "warning: $* exited with $status:" >&2
            head -5 "$work/stderr" >&2
        fi
        if ((i < warmups)); then continue; fi
        times+=($((t1 - t0)))
        read -r -a cpu <"$work/cpu"
        users+=("${cpu[0]}") syss+=("${cpu[1]}")
        kb=$(tail -1 "$work/rss")
        if ((kb > peak)); then peak=$kb; fi
    done
    SECS=$(awk -v ns="$(median "${times[@]}")" 'BEGIN {printf "%.3f", ns / 1e9}')
    USER_SECS=$(median "${users[@]}")
    SYS_SECS=$(median "${syss[@]}")
    PEAK_KB=$peak
}

# pairs NPAIRS DIR CMD_A... -- CMD_B...: A and B in turn, NPAIRS times after a
# warm-up pair; sets A_SECS and B_SECS (medians), A_USER, A_SYS, B_USER and
# B_SYS (medians of the processor seconds), RATIO (the median of the pairs'
# A/B) and RANGE (their lowest and highest). Taking turns keeps a drift of
# the machine's speed out of the ratio.
pairs() {
    local npairs=$1 dir=$2
    shift 2
    local a=() b=() i rs=() wall_a=() wall_b=() user_a=() user_b=() sys_a=() sys_b=()
    while [[ $1 != -- ]]; do a+=("$1"); shift; done
    shift
    b=("$@")
    for ((i = 0; i <= npairs; i++)); do
        measure 1 0 "$dir" "${a[@]}"
        local secs=$SECS user=$USER_SECS sys=$SYS_SECS
        measure 1 0 "$dir" "${b[@]}"
        ((i == 0)) && continue
        rs+=("$(awk -v a="$secs" -v b="$SECS" 'BEGIN {printf "%.3f", a / b}')")
        wall_a+=("$secs") user_a+=("$user") sys_a+=("$sys")
        wall_b+=("$SECS") user_b+=("$USER_SECS") sys_b+=("$SYS_SECS")
    done
    A_SECS=$(median "${wall_a[@]}") A_USER=$(median "${user_a[@]}") A_SYS=$(median "${sys_a[@]}")
    B_SECS=$(median "${wall_b[@]}") B_USER=$(median "${user_b[@]}") B_SYS=$(median "${sys_b[@]}")
    RATIO=$(median "${rs[@]}")
    RANGE=$(min_max "${rs[@]}")
}
