#!/bin/bash
# A phone may kill an app in the background without a word. The program is sent to the
# background by a script right after a change to the store (no frame has ended since, so only
# the background's own commit can save it), killed with SIGKILL as soon as it says the store and
# progress are on disk, and started again: nothing is lost and nothing reads as tampered.
#   KillAfterBackground.sh BINARY WORK_DIR
set -u
bin=$1
work=$2
rm -rf "$work"
mkdir -p "$work/data"
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$work/first.play" <<'PLAY'
until interactable Okay 15
click Okay
run 1
pref set int KilledInTheBackground 7
app background
# Far longer than any test: only the kill ends this run.
run 1000000
PLAY
cat >"$work/second.play" <<'PLAY'
expect pref int KilledInTheBackground 7
until log "Game Load Successful" 5
PLAY

mkfifo "$work/stderr"
"$bin" --headless --scene GamePlay --mission 1 --data-dir "$work/data" --script "$work/first.play" \
    >"$work/first.out" 2>"$work/stderr" &
pid=$!
committed=0
while IFS= read -r line; do
    printf '%s\n' "$line" >>"$work/first.err"
    case "$line" in
        *"Store and progress committed (background)"*)
            kill -KILL "$pid"
            committed=1
            break
            ;;
    esac
done <"$work/stderr"
wait "$pid"
status=$?
[ "$committed" = 1 ] || fail "the run ended (status $status) without committing on background: $(tail -5 "$work/first.err")"
[ "$status" = 137 ] || fail "the run was not killed by SIGKILL (status $status)"
[ -s "$work/data/SavedGame.json" ] || fail "no progress file after the kill"

"$bin" --headless --scene GamePlay --mission 1 --data-dir "$work/data" --script "$work/second.play" \
    >"$work/second.out" 2>"$work/second.err"
status=$?
[ "$status" = 0 ] || fail "the run after the kill lost something (status $status): $(tail -5 "$work/second.err")"
if grep -q "modification detected" "$work/second.err"; then fail "the progress file reads as tampered after the kill"; fi
if grep -q "moved aside\|damaged" "$work/second.err"; then fail "a file was damaged by the kill: $(grep -m1 "moved aside\|damaged" "$work/second.err")"; fi
echo "killed after background, nothing lost"
