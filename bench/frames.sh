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
real_median() { # NAME: the median wall time in milliseconds
    "$1/bench/benchmarks" --benchmark_filter="$2" --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
        awk -F, '/_median/ { t = $3; u = $5; gsub(/"/, "", u);
          if (u == "us") t /= 1000; else if (u == "ns") t /= 1000000; printf "%.1f ", t }'
}
append=$(real_median "$1" 'BM_HistoryAppendRun/')
printf '| writing one run to history.db, syncs included (BM_HistoryAppendRun) | ≤ 5 ms | %s ms | — | %s |\n' \
    "${append:-?}" "$(awk -v t="${append:-1e9}" 'BEGIN { print (t <= 5) ? "met" : "missed" }')"
opened=($(real_median "$1" 'BM_HistoryOpenWindow'))
limits=(150 300 1000)
counts=(100 "10,000" "100,000")
for i in 0 1 2; do
    printf '| opening 成績グラフ on %s runs, first chart drawn (BM_HistoryOpenWindow) | ≤ %s ms | %s ms | — | %s |\n' \
        "${counts[$i]}" "${limits[$i]}" "${opened[$i]:-?}" \
        "$(awk -v t="${opened[$i]:-1e9}" -v l="${limits[$i]}" 'BEGIN { print (t <= l) ? "met" : "missed" }')"
done
