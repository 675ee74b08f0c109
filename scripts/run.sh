#!/usr/bin/env bash
# Installs what is missing, builds, makes a sample church in demo/ when there is none and opens
# the master menu there. In January, until the new year has four Sundays, the sample church's
# open year is the year just ended, complete, as an office keeps it open for its statements.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEWS_TESTS=OFF -DPEWS_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -f demo/PEWS.INI ]; then
  mkdir -p demo
  year=$(date +%Y)
  if [ "$(date +%m)" = 01 ]; then
    day=$((10#$(date +%d)))
    first_sunday=$((1 + (7 - $(date -d "$year-01-01" +%w)) % 7))
    sundays=0
    if [ "$day" -ge "$first_sunday" ]; then sundays=$(((day - first_sunday) / 7 + 1)); fi
    if [ "$sundays" -lt 4 ]; then year=$((year - 1)); fi
  fi
  build/bin/pewsetup -C demo init --church "FIRST CHURCH OF THE VALLEY" --year "$year"
  if build/bin/pewsetup help 2>/dev/null | grep -q '^  demo'; then
    build/bin/pewsetup -C demo demo
  fi
fi
cd demo
exec ../build/bin/PEWS
