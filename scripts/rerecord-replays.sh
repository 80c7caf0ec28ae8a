#!/usr/bin/env bash
# Re-records the golden replays under tests/replays/ with this build, after a change of the
# game's rules or tuning that changes how recorded matches play (the golden replay tests name
# this script when they fail). For each kind of match it plays seeded headless matches until one
# of that kind turns up and keeps the first (shortest search, so the files are the same for the
# same build):
#   win.jsonl           the player wins before the time runs out
#   drowning.jsonl      the player is drowned within the first minute
#   time-out.jsonl      the time runs out without the player leading ("try again")
#   larger-board.jsonl  a 20 x 20 board with eight opponents
#   gallons.jsonl       a short match on an 8 x 8 board in which the player picks up a gallon
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target hexgrove >/dev/null
hexgrove=build/release/app/hexgrove
out=tests/replays
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
max_seed=300

# The end line's field, e.g. field FILE gameTime.
field() { tail -n 1 "$1" | sed -n "s/.*\"$2\":\\(\"[^\"]*\"\\|[0-9.]*\\).*/\\1/p" | tr -d '"'; }

# record NAME TEST [SIM OPTIONS...]: the first seed whose match passes TEST (a shell function
# given the file) is kept as NAME.jsonl.
record() {
  local name=$1 test=$2
  shift 2
  for seed in $(seq 1 "$max_seed"); do
    rm -rf "$work/try"
    "$hexgrove" sim --seed "$seed" --record "$work/try" "$@" >/dev/null
    local file=("$work"/try/*.jsonl)
    if "$test" "${file[0]}"; then
      cp "${file[0]}" "$out/$name.jsonl"
      echo "$name: seed $seed $* ($(field "${file[0]}" end), $(field "${file[0]}" gameTime) s)"
      return
    fi
  done
  echo "rerecord-replays: no seed up to $max_seed gave a '$name' match" >&2
  exit 1
}

early_win() { [[ $(field "$1" end) == win ]] && awk -v t="$(field "$1" timeLeft)" 'BEGIN{exit !(t > 0)}'; }
drowned() { [[ $(field "$1" end) == lose ]] && awk -v t="$(field "$1" gameTime)" 'BEGIN{exit !(t < 60)}'; }
timed_out() { [[ $(field "$1" end) == "try again" ]]; }
any() { true; }
picked_up() { [[ $(field "$1" playerRefills) -ge 1 ]] && awk -v t="$(field "$1" gameTime)" 'BEGIN{exit !(t < 60)}'; }

mkdir -p "$out"
rm -f "$out"/*.jsonl
record win early_win
record drowning drowned
record time-out timed_out
record larger-board any --board 20 --opponents 8
record gallons picked_up --board 8 --opponents 3
for file in "$out"/*.jsonl; do
  "$hexgrove" replay "$file" >/dev/null || { echo "rerecord-replays: $file does not verify" >&2; exit 1; }
done
echo "rerecord-replays: $(ls "$out"/*.jsonl | wc -l) golden replays in $out; commit them with the change"
