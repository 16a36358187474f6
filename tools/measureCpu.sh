#!/usr/bin/env bash
# Starts the game under a virtual X display (Xvfb, software rendering only),
# lets it settle in the main menu, and prints the share of one core it used
# over the measured seconds, read from /proc.
#
#   tools/measureCpu.sh [--build DIR] [--seconds N] [--settle N] [--wm openbox]
#                       [--windowed] [--size WxH] [--screenshot FILE] [--play]
#
# --play measures play instead: it clicks Single Player and New Game and
# starts the first level with the right arrow key (full screen only), then
# leaves the player standing while the enemies come.
#
# Needs Xvfb (Debian package xvfb); --wm needs that window manager installed,
# --screenshot needs ImageMagick's import, --play needs xdotool.
set -euo pipefail

build=build
seconds=10
settle=3
wm=""
windowed=""
size=1920x1080
screenshot=""
play=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --wm) wm=$2; shift 2 ;;
    --windowed) windowed=1; shift ;;
    --size) size=$2; shift 2 ;;
    --screenshot) screenshot=$2; shift 2 ;;
    --play) play=1; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

game=$(cd "$build" && pwd)/orevault
run=$(cd "$build/run" && pwd)
[ -x "$game" ] || { echo "no game at $game: build it first (make build)" >&2; exit 1; }
command -v Xvfb > /dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2> /dev/null || true; done
  wait 2> /dev/null || true
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the pipe.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 "${size}x24" -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
read -r -t 10 number <&"$displayfd" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

if [ -n "$wm" ]; then
  "$wm" > /dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi

# No sound device here; the dummy audio driver keeps the sound code running.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ -n "$windowed" ]; then export OREVAULT_WINDOWED=1; fi
(cd "$run" && exec "$game") &
game_pid=$!
pids+=("$game_pid")

sleep "$settle"
kill -0 "$game_pid" 2> /dev/null || { echo "the game ended before it was measured" >&2; exit 1; }

if [ -n "$play" ]; then
  [ -z "$windowed" ] || { echo "--play measures full screen only" >&2; exit 2; }
  # Full screen the mouse moves the game's cursor relatively, by window
  # pixels scaled to the picture's: park it in the corner, then move it to
  # the first menu button (picture 400, 237).
  width=${size%x*}
  height=${size#*x}
  picture=$((width < height * 4 / 3 ? width : height * 4 / 3))
  xdotool mousemove_relative -- -4000 -4000
  sleep 0.2
  xdotool mousemove_relative $((400 * picture / 800)) $((237 * picture / 800))
  sleep 0.3
  xdotool click 1   # Single Player
  sleep 1.5
  xdotool click 1   # New Game
  sleep 2
  xdotool keydown Right
  sleep 0.1
  xdotool keyup Right
  sleep "$settle"
  kill -0 "$game_pid" 2> /dev/null || { echo "the game ended before it was measured" >&2; exit 1; }
fi

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
start_ticks=$(ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
end_ticks=$(ticks)
end_ns=$(date +%s%N)

if [ -n "$screenshot" ]; then import -window root "$screenshot"; fi

awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v ns=$((end_ns - start_ns)) \
    -v wm="${wm:-none}" -v mode="${windowed:+windowed}" -v size="$size" \
    -v what="${play:+play}" 'BEGIN {
  if (what == "") what = "idle menu"
  printf "%s CPU: %.1f%% of one core over %.1f s (screen %s, window manager %s%s)\n",
         what, 100 * t / hz / (ns / 1e9), ns / 1e9, size, wm, mode == "" ? ", full screen" : ", windowed"
}'
