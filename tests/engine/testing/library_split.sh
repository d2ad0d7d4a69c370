#!/bin/bash
# Usage: library_split.sh ENGINE_LIBRARY TESTING_LIBRARY
# The shipping engine library defines none of the script-driving code; the testing library does.
set -euo pipefail
pattern='engine::(ScriptDriver|GameDriver|SceneDump|SoundDump|JsonOutput)::'
engine_symbols=$(nm -C --defined-only "$1")
testing_symbols=$(nm -C --defined-only "$2")
if grep -qE "$pattern" <<<"$engine_symbols"; then
  echo "the engine library carries script-driving code:"
  grep -E "$pattern" <<<"$engine_symbols" | head
  exit 1
fi
if ! grep -qE "$pattern" <<<"$testing_symbols"; then
  echo "the testing library lacks the script-driving code"
  exit 1
fi
