#!/usr/bin/env bash
# Shows once that one entry of more than 2^31 letters goes through the reader
# and the writers: builds a small driver over the core (bench/big_entry.cpp),
# makes the input on the fly in a temporary folder, converts it EMBL-style and
# to FASTA, reads both back and checks every letter; then deletes it all.
# Needs about 5 GB of memory and 7 GB of free disk. Not part of ./test.
#   bench/big_entry.sh [LETTERS]     (default 2200000017)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
work="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-big-XXXXXX")"
trap 'rm -rf "$work"' EXIT

g++ -std=c++17 -O2 -DNDEBUG -Wall -Wextra -Wpedantic -I"$root/src" \
  "$here/big_entry.cpp" "$root"/src/io/*.cpp "$root"/src/seq/*.cpp -o "$work/big_entry"
"$work/big_entry" "$work" "$@"
