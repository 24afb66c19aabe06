#!/usr/bin/env bash
# scripts/soak-records over small record sets: seats that agree, a place one seat did not hear, a
# disagreement (named), and a room number reused by a later match or by other accounts.
# Usage: soak_records_test.sh <source dir>
set -euo pipefail
check="$1/scripts/soak-records"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# expect NAME "MATCHES DISAGREEING TWO FOUR" < records
expect() {
  cat >"$tmp/records"
  got=$("$check" "$tmp/records" 2>"$tmp/err")
  [ "$got" = "$2" ] || fail "$1: got '$got', want '$2' ($(cat "$tmp/err"))"
}

expect "two seats agree" "1 0 1 0" <<'R'
100200 1000 7,9 2,1 0
100200 1004 7,9 2,1 1
R
expect "a rejoined seat did not hear a place" "1 0 0 1" <<'R'
100200 1000 1,2,3,4 1,2,3,0 0
100200 1001 1,2,3,4 ?,2,3,0 1
100200 1001 1,2,3,4 1,2,?,0 2
R
expect "seats disagree" "1 1 0 1" <<'R'
100200 1000 1,2,3,4 1,2,3,0 0
100200 1001 1,2,3,4 1,3,2,0 1
R
grep -q "room 100200 1,2,3,4" "$tmp/err" || fail "the disagreeing match is not named: $(cat "$tmp/err")"
expect "a room number reused later by the same accounts" "2 0 2 0" <<'R'
100200 1000 7,9 2,1 0
100200 1002 7,9 2,1 1
100200 200000 7,9 1,2 0
100200 200003 7,9 1,2 1
R
expect "a room number reused by other accounts" "2 0 2 0" <<'R'
100200 1000 7,9 2,1 0
100200 1001 8,9 1,2 0
R
expect "no records" "0 0 0 0" </dev/null
echo "soak-records: all cases pass"
