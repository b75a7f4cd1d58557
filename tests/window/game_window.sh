# Sourced by the window tests inside their virtual X server: starting the game, waiting for what
# its script prints, clicking.
# start_game TILTWING ARGS...: starts the game in the background (pid in $pid) and waits for its
# window (id in $window) and for its first frame on screen (the log's "first frame drawn" line);
# without them the test fails at once. With GAME_OUTPUT set, the game's output goes to that file.
start_game() {
  game=$1
  shift
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  LD_PRELOAD="${TILTWING_TEST_PRELOAD:-}" "$game" --log "$log" "$@" >"${GAME_OUTPUT:-/dev/stdout}" &
  pid=$!
  window=$(timeout 60 xdotool search --sync --name "^Tiltwing$" | head -n 1)
  if [ -z "$window" ]; then echo "no game window appeared"; kill $pid; exit 1; fi
  for i in $(seq 1 600); do
    grep -q "first frame drawn" "$log" && return 0
    if ! kill -0 $pid 2>/dev/null; then echo "the game ended before its first frame"; exit 1; fi
    sleep 0.1
  done
  echo "no first frame drawn within 60 s"; kill $pid; exit 1
}

# shown TEXT: waits (up to 120 s) for the game's output (GAME_OUTPUT) to hold the Text TEXT, as a
# play script's `print tree` writes it; the test fails when the game ends or it never comes.
shown() {
  for i in $(seq 1 1200); do
    grep -q "<Text \"$1\">" "$GAME_OUTPUT" && return 0
    if ! kill -0 $pid 2>/dev/null; then cat "$GAME_OUTPUT"; echo "the game ended before \"$1\""; exit 1; fi
    sleep 0.1
  done
  echo "\"$1\" never showed"; kill $pid; exit 1
}

# click X Y: as a hand does it, onto the point of the window, a moment still, down, up.
click() {
  xdotool mousemove --window "$window" $1 $2
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
}
