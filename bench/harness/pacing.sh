#!/usr/bin/env bash
# Step pacing of the game's timer against a bare Qt program, in one run.
set -euo pipefail
QT_QPA_PLATFORM=offscreen "$1/bench/pacing"
