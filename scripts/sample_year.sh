# shellcheck shell=bash
# Sourced by run.sh. sample_church_year YYYY-MM-DD prints the open contribution year of a sample
# church made on that day: the day's year, except in January while the new year has fewer than
# four Sundays up to that day; then the year just ended, as an office keeps it open in January
# for the statements.
sample_church_year() {
  local year=$((10#${1:0:4})) month=${1:5:2} day=$((10#${1:8:2}))
  if [ "$month" = 01 ]; then
    local first_sunday sundays=0
    first_sunday=$((1 + (7 - $(date -d "$year-01-01" +%w)) % 7))
    if [ "$day" -ge "$first_sunday" ]; then sundays=$(((day - first_sunday) / 7 + 1)); fi
    if [ "$sundays" -lt 4 ]; then year=$((year - 1)); fi
  fi
  echo "$year"
}
