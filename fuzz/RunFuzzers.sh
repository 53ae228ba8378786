#!/usr/bin/env bash
# RunFuzzers.sh LIST SECONDS WORKDIR [FILTER] [JOBS]
# Runs every fuzz target of LIST (written by the fuzz build, one
# "name|program|seeds|regressions|dictionary" a line) for SECONDS each, JOBS
# at a time, keeping each target's grown corpus and its findings under
# WORKDIR/<name>/, and prints one line a target: executions, coverage, findings.
# Each target runs in its own WORKDIR/<name>/, so whatever libFuzzer writes
# beside it (slow units, crashes of the fork's children) stays there too.
# FILTER, an extended regular expression, picks targets by name.
set -u
list=$1
seconds=$2
work=$3
filter=${4:-}
jobs=${5:-1}
mkdir -p "$work" && work=$(cd "$work" && pwd) || exit 1

run_one() {
    local name=$1 program=$2 seeds=$3 regressions=$4 dict=$5
    local dir=$work/$name
    mkdir -p "$dir/corpus" "$dir/findings"
    local args=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
                -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512
                -artifact_prefix="$dir/findings/" -print_final_stats=1)
    [ -n "$dict" ] && args+=(-dict="$dict")
    local inputs=("$dir/corpus" "$seeds")
    [ -d "$regressions" ] && inputs+=("$regressions")
    (cd "$dir" && "$program" "${args[@]}" "${inputs[@]}" >"$dir/log.txt" 2>&1)
    local stats execs cov
    stats=$(grep -E '^#[0-9]+: cov: ' "$dir/log.txt" | tail -n 1)
    execs=$(sed -n 's/^#\([0-9]*\): .*/\1/p' <<<"$stats")
    cov=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' <<<"$stats")
    local findings
    findings=$(find "$dir" -path "$dir/corpus" -prune -o -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) -print | wc -l)
    printf '%-22s executions %10s  coverage %6s  findings %3d  (%s)\n' \
        "$name" "${execs:-?}" "${cov:-?}" "$findings" "$dir"
}
export -f run_one
export work seconds

status=0
while IFS='|' read -r name program seeds regressions dict; do
    [ -z "$name" ] && continue
    if [ -n "$filter" ] && ! grep -Eq "$filter" <<<"$name"; then continue; fi
    printf '%s\0%s\0%s\0%s\0%s\0' "$name" "$program" "$seeds" "$regressions" "$dict"
done <"$list" | xargs -0 -n 5 -P "$jobs" bash -c 'run_one "$@"' _ || status=$?
exit $status
