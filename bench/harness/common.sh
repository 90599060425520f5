# Shared by the harnesses (sourced, not run): the end-to-end library for the
# X server, the sound server and the game, and the CPU time of processes.
#   harness.sh BUILD_DIR
set -euo pipefail
bench_root=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")
bench_build=$(realpath "$1")
set -- "$bench_build/zorvik-vexo" "$bench_root/assets"
source "$bench_root/tests/e2e/lib.sh"

# cpu_ns PID...: nanoseconds on a CPU of every thread of the processes.
cpu_ns() {
    local total=0 pid f run
    for pid in "$@"; do
        for f in /proc/"$pid"/task/*/schedstat; do
            read -r run _ <"$f" 2>/dev/null || continue
            total=$((total + run))
        done
    done
    echo "$total"
}
now_ns() { date +%s%N; }

# row FIGURE TARGET MEASURED REFERENCE VERDICT: one line of the table.
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

# percent NS WALL_NS: a share of one core, two decimals.
percent() { awk -v n="$1" -v w="$2" 'BEGIN { printf "%.2f", 100 * n / w }'; }
