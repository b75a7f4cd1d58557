# Sourced by the window tests inside their virtual X server.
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
