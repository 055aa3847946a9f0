#!/usr/bin/env bash
# Runs bench/engine_outputs.sh with the engine and run options given and
# compares what it prints with the record, byte for byte; on a difference it
# shows the first lines that differ and fails.
#
#   bench/check_engine_outputs.sh path/to/zelmor-engine [run options...]
set -euo pipefail
here=$(dirname "$0")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$here/engine_outputs.sh" "$@" > "$out"
if ! cmp -s "$here/engine_outputs.expected" "$out"; then
  echo "the engine's outputs differ from bench/engine_outputs.expected:"
  diff -u "$here/engine_outputs.expected" "$out" | head -n 40 || true
  exit 1
fi
echo "the engine's outputs match bench/engine_outputs.expected"
