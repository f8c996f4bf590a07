#!/usr/bin/env bash
# Runs scripts/check_layers.sh on small made-up source trees: legal includes pass, and each kind of
# broken include fails with its file, line and rule.
set -euo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Writes a fresh tree: every layer with one header, and the given file with the given includes.
make_tree() {
  rm -rf "$work/src"
  for dir in shell launch launch/core console lpb installer settings settings/store widgets platform; do
    mkdir -p "$work/src/$dir"
    echo '#pragma once' >"$work/src/$dir/Piece.h"
  done
  echo '<ui/>' >"$work/src/console/Page.ui"
  local file=$1
  shift
  mkdir -p "$(dirname "$work/src/$file")"
  : >"$work/src/$file"
  for include in "$@"; do
    echo "#include \"$include\"" >>"$work/src/$file"
  done
}

expect_pass() {
  local name=$1
  shift
  make_tree "$@"
  if ! output=$(bash "$check" "$work/src" 2>&1); then
    echo "FAIL $name: expected to pass, got:"
    echo "$output"
    failures=$((failures + 1))
  fi
}

# The check must fail and name the line and the rule.
expect_failure() {
  local name=$1 message=$2
  shift 2
  make_tree "$@"
  if output=$(bash "$check" "$work/src" 2>&1); then
    echo "FAIL $name: expected a failure, the check passed"
    failures=$((failures + 1))
  elif [[ $output != *"$message"* ]]; then
    echo "FAIL $name: expected \"$message\" in:"
    echo "$output"
    failures=$((failures + 1))
  fi
}

expect_pass "downward includes" shell/Top.cpp launch/Piece.h console/Piece.h settings/Piece.h \
  widgets/Piece.h platform/Piece.h
expect_pass "own subfolder" launch/Plan.cpp launch/core/Piece.h launch/Piece.h
expect_pass "own form" console/Page.cpp ui_Page.h console/Piece.h
expect_pass "settings pages reach the store" settings/pages/Page.cpp settings/store/Piece.h settings/Piece.h
expect_failure "the launch reaching the main window" "launch includes \"shell/TForm1.h\" of the higher layer shell" \
  launch/ServerLaunch.cpp shell/TForm1.h

expect_failure "upward" "src/platform/Low.cpp:2: platform includes \"shell/Piece.h\" of the higher layer shell" \
  platform/Low.cpp platform/Piece.h shell/Piece.h
expect_failure "upward into a core folder" "settings includes \"launch/core/Piece.h\" of the higher layer launch" \
  settings/pages/Page.cpp launch/core/Piece.h
expect_failure "sideways" "src/lpb/Kicker.cpp:1: lpb includes \"launch/Piece.h\" of launch beside it" \
  lpb/Kicker.cpp launch/Piece.h
expect_failure "widgets and platform" "widgets includes \"platform/Piece.h\" of platform beside it" \
  widgets/Field.cpp platform/Piece.h
expect_failure "core reaches its folder" "launch/core reaches \"launch/Piece.h\"" \
  launch/core/Rule.cpp launch/Piece.h
expect_failure "store reaches the pages" "settings/store reaches \"settings/Piece.h\"" \
  settings/store/Store.cpp settings/Piece.h
expect_failure "another folder's form" "ui_Page.h is the form header of console, included from lpb" \
  lpb/Kicker.cpp ui_Page.h
expect_failure "unknown form" "ui_Gone.h is generated from no form" shell/Top.cpp ui_Gone.h
expect_failure "folder without a layer" "folder 'extra' has no layer" extra/Thing.cpp platform/Piece.h

if ((failures > 0)); then
  echo "$failures layer check case(s) failed"
  exit 1
fi
echo "layer check cases passed"
