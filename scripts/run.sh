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
  . scripts/sample_year.sh
  year=$(sample_church_year "$(date +%F)")
  build/bin/pewsetup -C demo init --church "FIRST CHURCH OF THE VALLEY" --year "$year"
  if build/bin/pewsetup help 2>/dev/null | grep -q '^  demo'; then
    build/bin/pewsetup -C demo demo
  fi
fi
cd demo
exec ../build/bin/PEWS
