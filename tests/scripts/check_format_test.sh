#!/usr/bin/env bash
# scripts/check-format in a small copy of the repository: a clean file passes, a badly laid out
# one fails and is named in the report.
# Usage: check_format_test.sh <source dir>
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/scripts" "$tmp/src/runtime"
cp "$src/scripts/check-format" "$tmp/scripts/"
cp "$src/.clang-format" "$tmp/"
cp "$src/src/runtime/Vector.h" "$tmp/src/runtime/"
cd "$tmp"
git init -q .
git add .

fail() { echo "FAIL: $*"; exit 1; }

scripts/check-format >out.txt 2>&1 || { cat out.txt; fail "a clean file was reported"; }

# Every line pushed right by three spaces: the layout differs, the code does not.
sed -i 's/^/   /' src/runtime/Vector.h
if scripts/check-format >out.txt 2>&1; then fail "a badly laid out file passed"; fi
grep -q '^  src/runtime/Vector.h$' out.txt || { cat out.txt; fail "the file was not named"; }
grep -q 'clang-format -i src/runtime/Vector.h' out.txt || { cat out.txt; fail "no fix was shown"; }

# The fix it shows makes the check pass again.
clang-format -i src/runtime/Vector.h
scripts/check-format >out.txt 2>&1 || { cat out.txt; fail "the shown fix did not pass"; }
echo "check-format: clean passes, badly laid out fails"
