#!/usr/bin/env bash
# The open year of the sample church over the days of the turn of the year. Weekdays of January 1:
# 2023 a Sunday (Sundays 1, 8, 15, 22), 2024 a Monday (7, 14, 21, 28; a leap year), 2027 a Friday
# (3, 10, 17, 24), 2028 a Saturday (2, 9, 16, 23).
set -euo pipefail
. "$(dirname "$0")/../../scripts/sample_year.sh"
failed=0
while read -r day expected why; do
  got=$(sample_church_year "$day")
  if [ "$got" != "$expected" ]; then
    echo "$day ($why): $got, expected $expected"
    failed=1
  fi
done <<'TABLE'
2023-01-01 2022 January 1 a Sunday, the first of the year
2023-01-15 2022 the third Sunday
2023-01-21 2022 the day before the fourth Sunday
2023-01-22 2023 the fourth Sunday
2024-01-01 2023 January 1 a Monday, no Sunday yet
2024-01-08 2023 one Sunday, the day written 08
2024-01-21 2023 the third Sunday
2024-01-27 2023 the day before the fourth Sunday
2024-01-28 2024 the fourth Sunday, the latest it can fall
2024-02-29 2024 the leap day
2027-01-01 2026 January 1 a Friday
2027-01-09 2026 one Sunday, the day written 09
2027-01-17 2026 the third Sunday
2027-01-24 2027 the fourth Sunday
2027-01-31 2027 January 31
2027-02-01 2027 February 1
2026-12-31 2026 December 31
2028-01-01 2027 January 1 a Saturday
2028-01-22 2027 the day before the fourth Sunday
2028-01-23 2028 the fourth Sunday
TABLE
exit "$failed"
