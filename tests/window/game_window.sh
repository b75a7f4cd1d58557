# Sourced by the window tests inside their virtual X server. Nothing here sleeps for a fixed
# time: every step waits for what the game says it has done, with a deadline generous enough for
# a machine under heavy load.
# start_game TILTWING ARGS...: starts the game in the background (pid in $pid) and waits for its
# window (id in $window) and for its first frame on screen (the log's "first frame drawn" line);
# without them the test fails.
deadline=${TILTWING_TEST_DEADLINE:-180}
start_game() {
  game=$1
  shift
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  LD_PRELOAD="${TILTWING_TEST_PRELOAD:-}" "$game" --log "$log" "$@" &
  pid=$!
  window=$(timeout "$deadline" xdotool search --sync --name "^Tiltwing$" | head -n 1)
  if [ -z "$window" ]; then echo "no game window appeared"; kill $pid; exit 1; fi
  wait_log "first frame drawn"
}

# wait_log TEXT: until a line of the game's log contains TEXT; the test fails when the game ends
# first or the deadline passes.
wait_log() {
  tries=$((deadline * 20))
  until grep -qF -- "$1" "$log"; do
    if ! kill -0 $pid 2>/dev/null; then echo "the game ended before its log said \"$1\""; exit 1; fi
    tries=$((tries - 1))
    if [ $tries -le 0 ]; then echo "the log did not say \"$1\" within $deadline s"; kill $pid; exit 1; fi
    sleep 0.05
  done
}

# click X Y PATH: a press and release of the left button at (X, Y) in the window, each let go of
# only once the game's log says it reached the button at PATH ("ui: pressed PATH"); with no PATH,
# once the full-screen ad says it kept the click from the game.
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  xdotool mousedown 1
  if [ -n "${3:-}" ]; then wait_log "ui: pressed $3"; fi
  xdotool mouseup 1
  if [ -n "${3:-}" ]; then
    wait_log "ui: released $3"
  else
    wait_log "ui: the full-screen ad kept a click from the game"
  fi
}

# wait_exit: the game's own exit status, once it has ended by itself.
wait_exit() {
  tries=$((deadline * 20))
  while kill -0 $pid 2>/dev/null; do
    tries=$((tries - 1))
    if [ $tries -le 0 ]; then echo "the game did not end within $deadline s"; kill $pid; exit 1; fi
    sleep 0.05
  done
  wait $pid
}
