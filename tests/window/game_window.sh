# Sourced by the window tests inside their virtual X server. Nothing here sleeps for a fixed
# time: every step waits for what the game says it has done, with a deadline generous enough for
# a machine under heavy load.
# start_game TILTWING ARGS...: starts the game in the background (pid in $pid) and waits for its
# window (id in $window) and for its first frame on screen (the log's "first frame drawn" line);
# without them the test fails. With GAME_OUTPUT set, the game's output goes to that file.
deadline=${TILTWING_TEST_DEADLINE:-180}
start_game() {
  game=$1
  shift
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  LD_PRELOAD="${TILTWING_TEST_PRELOAD:-}" "$game" --log "$log" "$@" >"${GAME_OUTPUT:-/dev/stdout}" &
  pid=$!
  window=$(timeout "$deadline" xdotool search --sync --name "^Tiltwing$" | head -n 1)
  if [ -z "$window" ]; then echo "no game window appeared"; kill $pid; exit 1; fi
  wait_log "first frame drawn"
}

# follow FILE: FILE from its start and as it grows, until the game ends or the deadline passes
# (tail wakes on each new line and leaves as soon as its reader has what it wanted).
follow() {
  timeout "$deadline" tail -n +1 -f --pid="$pid" "$1" 2>/dev/null
}

# awk reading each line as it comes (mawk, Debian's awk, otherwise waits for a full block).
if awk -W version 2>&1 | grep -q mawk; then
  live_awk() { awk -W interactive "$@"; }
else
  live_awk() { awk "$@"; }
fi

# wait_log TEXT [N]: until more than N (0) lines of the game's log contain TEXT; the test fails
# when the game ends first or the deadline passes.
wait_log() {
  if follow "$log" | live_awk -v t="$1" -v n="${2:-0}" 'index($0, t) && ++c > n { f = 1; exit }
      END { exit !f }'; then return 0; fi
  if ! kill -0 $pid 2>/dev/null; then echo "the game ended before its log said \"$1\""; exit 1; fi
  echo "the log did not say \"$1\" within $deadline s"; kill $pid; exit 1
}

# log_count TEXT: how many lines of the game's log contain TEXT so far.
log_count() {
  grep -cF -- "$1" "$log"
}

# wait_either TEXT1 N1 TEXT2 N2 [ENDS]: until more than N1 lines contain TEXT1 (then status 0) or
# more than N2 contain TEXT2 (status 1); with ENDS set, the game ending first is status 2 rather
# than a failure.
wait_either() {
  status=0
  follow "$log" | live_awk -v a="$1" -v na="$2" -v b="$3" -v nb="$4" '
      index($0, a) && ++ca > na { r = 0; exit }
      index($0, b) && ++cb > nb { r = 1; exit }
      BEGIN { r = 3 } END { exit r }' || status=$?
  [ $status -lt 2 ] && return $status
  if ! kill -0 $pid 2>/dev/null; then
    [ -n "${5:-}" ] && return 2
    echo "the game ended before its log said \"$1\" or \"$3\""; exit 1
  fi
  echo "the log said neither \"$1\" nor \"$3\" within $deadline s"; kill $pid; exit 1
}

# click X Y [BUTTON]: a press and release of the left button at (X, Y) in the window. With BUTTON
# (a path, or the start of one) the press is held until the game says it pressed that button
# ("ui: pressed BUTTON"); either way the test goes on once the game has taken the release: as a
# button's release, or as a click that reached no button (a press that hid its button, a panel, a
# full-screen ad), or once the game has ended.
click() {
  pressed=$(log_count "ui: pressed ${3:-}")
  released=$(log_count "ui: released")
  nothing=$(log_count "ui: a click reached no button")
  xdotool mousemove --window "$window" "$1" "$2"
  xdotool mousedown 1
  if [ -n "${3:-}" ]; then wait_log "ui: pressed $3" "$pressed"; fi
  xdotool mouseup 1
  # A click may end the game (its script's last step): the game's own status then tells.
  wait_either "ui: released" "$released" "ui: a click reached no button" "$nothing" ends || true
}

# press_key KEY BUTTON: KEY held until the game says it pressed BUTTON, then let go. A press the
# dialog in front does not take yet (it has only just come up, and says so) is let go and made
# again.
press_key() {
  while :; do
    pressed=$(log_count "ui: pressed $2")
    early=$(log_count "ui: a press came before")
    xdotool keydown "$1"
    if wait_either "ui: pressed $2" "$pressed" "ui: a press came before" "$early"; then break; fi
    xdotool keyup "$1"
  done
  released=$(log_count "ui: released $2")
  xdotool keyup "$1"
  wait_log "ui: released $2" "$released"
}

# wait_exit: the game's own exit status, once it has ended by itself (tail watches the process
# and leaves as soon as it ends).
wait_exit() {
  if ! timeout "$deadline" tail --pid="$pid" -f /dev/null; then
    echo "the game did not end within $deadline s"; kill $pid; exit 1
  fi
  wait $pid
}

# shown TEXT: waits for the game's output (GAME_OUTPUT) to hold the Text TEXT, as a play script's
# `print tree` writes it; the test fails when the game ends first or the deadline passes.
shown() {
  if follow "$GAME_OUTPUT" | grep -qF -- "<Text \"$1\">"; then return 0; fi
  if ! kill -0 $pid 2>/dev/null; then cat "$GAME_OUTPUT"; echo "the game ended before \"$1\""; exit 1; fi
  echo "\"$1\" never showed within $deadline s"; kill $pid; exit 1
}
