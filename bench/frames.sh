#!/usr/bin/env bash
# The Google Benchmark programs as table rows: each frame against a memcpy of
# one 400 x 400 frame measured in the same run (medians of CPU time; the save
# in wall time, its fsyncs included).
#   bench/frames.sh BUILD_DIR
set -euo pipefail
csv=$("$1/bench/benchmarks" --benchmark_filter=-History --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null | grep '_median"\?,')
median() { # NAME [COLUMN]: the median CPU time (4) or wall time (3) in microseconds
    echo "$csv" | awk -F, -v n="\"$1_median\"" -v b="$1_median" -v c="${2:-4}" \
        '$1 == n || $1 == b { t = $c; u = $5; gsub(/"/, "", u);
          if (u == "ns") t /= 1000; else if (u == "ms") t *= 1000; printf "%.1f", t }'
}
reference=$(median BM_FrameMemcpy)
frame() { # NAME FIGURE [LIMIT]: without a limit the ratio is for reference only
    local t ratio target=— verdict=""
    t=$(median "$1")
    ratio=$(awk -v t="$t" -v r="$reference" 'BEGIN { printf "%.1f", t / r }')
    if [ $# -ge 3 ]; then
        target="≤ $3 ×"
        verdict=$(awk -v x="$ratio" -v l="$3" 'BEGIN { print (x <= l) ? ", met" : ", missed" }')
    fi
    printf '| %s (%s) | %s | %s µs | memcpy %s µs | %s ×%s |\n' "$2" "$1" "$target" "$t" \
        "$reference" "$ratio" "$verdict"
}
frame BM_PlayfieldFrame "one game frame: 26 letters, marker, time, needle" 5
frame BM_PlayfieldFrameWithExplosions "one game frame with 13 explosions, the clock running" 5
frame BM_ResultsFrame "one results frame with 26 rows" 5
frame BM_RecordFrame "the finished record screen with 10 lines" 5
frame BM_SystemInfoFrame "the system information screen, queries included" 5
printf '| SavePlayer with 256 players, wall time (BM_SavePlayer256) | one read and one write | %s µs | — | see the data file |\n' \
    "$(median BM_SavePlayer256/real_time 3)"
# The history: wall time (syncs and drawing are what costs), size per run.
history() { # FILTER: CSV lines "name,median wall ms,bytes per run or quick_check ms" of the matching benchmarks
    local out
    out=$("$build/bench/benchmarks" --benchmark_filter="$1" --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null) ||
        echo "frames.sh: the benchmarks $1 ended with status $?" >&2
    echo "$out" | awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i ~ /bytes_per_run|quick_check_ms/) b = i; next }
        $1 ~ /_median"?$/ { n = $1; gsub(/"/, "", n); sub(/\/(iterations|real_time).*/, "", n)
          t = $3; u = $5; gsub(/"/, "", u)
          if (u == "us") t /= 1000; else if (u == "ns") t /= 1000000; else if (u == "s") t *= 1000
          printf "%s,%.1f,%s\n", n, t, (b ? $b : "") }'
}
field() { # NAME COLUMN: one field of the history line of benchmark NAME
    echo "$histories" | awk -F, -v n="$1" -v c="$2" '$1 == n { print $c }'
}
build=$1
# Apart: the CSV report wants the same counters in every benchmark of a run.
histories=$(history 'BM_HistoryAppendRun/'; history 'BM_HistoryOpenWindow/'; history 'BM_HistoryOpenFile/')
append=$(field BM_HistoryAppendRun 2)
printf '| writing one run to history.db, syncs included, wall time (BM_HistoryAppendRun) | ≤ 5 ms | %s ms | — | %s |\n' \
    "${append:-?}" "$(awk -v t="${append:-1e9}" 'BEGIN { print (t <= 5) ? "met" : "missed" }')"
opened=$(field BM_HistoryOpenFile/100000 2)
printf '| opening history.db of 100,000 runs, its schema and every page checked, wall time (BM_HistoryOpenFile/100000) | ≤ 100 ms | %s ms | PRAGMA quick_check %s ms | %s |\n' \
    "${opened:-?}" "$(awk -v s="$(field BM_HistoryOpenFile/100000 3)" 'BEGIN { printf (s == "" ? "?" : "%.0f"), s }')" \
    "$(awk -v t="${opened:-1e9}" 'BEGIN { print (t <= 100) ? "met" : "missed" }')"
limits=(150 300 1000)
counts=(100 10000 100000)
shown=(100 "10,000" "100,000")
for i in 0 1 2; do
    name=BM_HistoryOpenWindow/${counts[$i]}
    opened=$(field "$name" 2)
    size=$(field "$name" 3)
    printf '| opening 成績グラフ on %s runs, first chart drawn, wall time (%s) | ≤ %s ms | %s ms | history.db %s bytes a run | %s |\n' \
        "${shown[$i]}" "$name" "${limits[$i]}" "${opened:-?}" \
        "$(awk -v s="$size" 'BEGIN { printf (s == "" ? "?" : "%.0f"), s }')" \
        "$(awk -v t="${opened:-1e9}" -v l="${limits[$i]}" 'BEGIN { print (t <= l) ? "met" : "missed" }')"
done
