#!/bin/sh
# Peak memory (maximum resident set) of the game in its window playing the gallery scene for a
# few seconds, under a virtual display. Usage: bench/peak_memory.sh [BINARY] [SECONDS]
# (default build/release/longshot, 5 s). Prints the figure in MiB; the run's own output goes
# to the data folder's run.log.
set -eu
bin=${1:-build/release/longshot}
seconds=${2:-5}
case $seconds in ''|*[!0-9]*) echo "peak_memory: SECONDS must be a whole number" >&2; exit 2;; esac
[ -x "$bin" ] || { echo "peak_memory: no game at $bin (make build first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "peak_memory: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "peak_memory: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }

data=$(mktemp -d "${TMPDIR:-/tmp}/longshot-peak-XXXXXX")
trap 'rm -rf "$data"' EXIT
printf 'expect scene Gallery\nrun %s\nquit\n' "$seconds" > "$data/run.play"
# Scripted runs advance fixed frames as fast as they draw; the window and GL work are the same.
# time runs inside the virtual display, so the figure is the game's own, not Xvfb's.
xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -v -o "$data/time.txt" \
  "$bin" --scene Gallery --seed 1 --data-dir "$data" --script "$data/run.play" > "$data/run.log" 2>&1 || {
  echo "peak_memory: the window run failed:" >&2
  cat "$data/run.log" >&2
  exit 1
}
kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$data/time.txt")
echo "peak RSS of a ${seconds} s gallery window run: $((kb / 1024)) MiB ($kb kB)"
