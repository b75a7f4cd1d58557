# Sourced by the window tests inside their virtual X server.
# start_game TILTWING ARGS...: starts the game in the background (pid in $pid) and waits for its
# window (id in $window); without a window the test fails at once.
start_game() {
  game=$1
  shift
  LD_PRELOAD="${TILTWING_TEST_PRELOAD:-}" "$game" "$@" &
  pid=$!
  window=$(timeout 60 xdotool search --sync --name "^Tiltwing$" | head -n 1)
  if [ -z "$window" ]; then echo "no game window appeared"; kill $pid; exit 1; fi
  sleep 2
}
