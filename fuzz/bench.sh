#!/bin/sh
# Runs every fuzzer in BIN_DIR for SECONDS on a scratch copy of its seed corpus and prints how
# many inputs a second it tried. A fuzzer that finds a fault leaves its folder (with the input
# that did it) and makes the run fail. Usage: bench.sh BIN_DIR CORPUS_DIR SECONDS
set -u
bin_dir=$1
corpus_dir=$2
seconds=$3
status=0
printf '%-18s %12s %10s\n' fuzzer inputs/s inputs
for fuzzer in "$bin_dir"/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  work=$(mktemp -d "${TMPDIR:-/tmp}/longshot-$name-XXXXXX")
  mkdir -p "$work/corpus"
  [ -d "$corpus_dir/$name" ] && cp "$corpus_dir/$name"/* "$work/corpus/" 2>/dev/null
  if "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
      "$work/corpus" >"$work/log" 2>&1; then
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
    printf '%-18s %12s %10s\n' "$name" "${rate:-?}" "${runs:-?}"
    rm -rf "$work"
  else
    printf '%-18s found a fault: see %s/log\n' "$name" "$work"
    status=1
  fi
done
exit $status
