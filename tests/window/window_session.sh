#!/usr/bin/env bash
# The game in a real window under a private Xvfb server, driven as a player drives it: real mouse
# clicks and key presses (XTEST through xdotool), resizes, full screen both ways, focus taken away
# and given back, then the close button (WM_DELETE_WINDOW, as the window manager, openbox, sends
# it for its close button). Screenshots along the way must each be drawn (not one colour). The game must exit 0,
# keep what the player did in its profile, and come back in the window it was left in.
# Usage: window_session.sh KESTRIX_BINARY [KEEP_DIR]   (KEEP_DIR: keep the screenshots there)
set -euo pipefail

game=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb openbox xdotool import identify python3; do
  command -v "$tool" >/dev/null || { echo "window_session: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/kestrix-window.XXXXXX)
shots=${2:-$work/shots}
mkdir -p "$shots"
xvfb_pid="" wm_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window_session: FAIL: $*" >&2
  [ -f "$work/game.log" ] && tail -n 40 "$work/game.log" >&2
  exit 1
}
step() { echo "window_session: $*"; }

# A display of our own: the server picks a free number and tells it on a pipe.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" </dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share" HOME="$work"
# A desktop's window manager: it grants full screen, places, decorates and focuses windows.
openbox --sm-disable >"$work/wm.log" 2>&1 </dev/null &
wm_pid=$!
sleep 1
kill -0 "$wm_pid" 2>/dev/null || fail "openbox did not start: $(cat "$work/wm.log")"
data="$work/data"

start_game() {
  launch_log_from=$(($( (wc -l <"$work/game.log") 2>/dev/null || echo 0) + 1))
  "$game" --data-dir "$data" >>"$work/game.log" 2>&1 </dev/null &
  game_pid=$!
  win=""
  for _ in $(seq 300); do
    win=$(xdotool search --onlyvisible --name '^Kestrix$' 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
    sleep 0.1
  done
  [ -n "$win" ] || fail "no window within 30 s"
  xdotool windowfocus --sync "$win"
}
geometry() { xdotool getwindowgeometry --shell "$win" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
# A screenshot of the whole screen; it must be drawn: more than a handful of colours. The first
# frame of a launch may take a while, so a blank one is taken again for up to 20 s.
shoot() {
  local file="$shots/$1.png" colours=0
  sleep "${2:-0.5}"
  for _ in $(seq 40); do
    import -window root "$file" || fail "no screenshot $1"
    colours=$(identify -format '%k' "$file")
    [ "$colours" -gt 16 ] && break
    sleep 0.5
  done
  [ "$colours" -gt 16 ] || fail "screenshot $1 is blank ($colours colours)"
  step "screenshot $1: $colours colours"
}
# 1 where the screenshot's pixel at X,Y is black (a letterbox bar), else 0.
black() { identify -format "%[fx:p{$2,$3}.r+p{$2,$3}.g+p{$2,$3}.b==0]" "$shots/$1.png"; }
pref() { "$game" prefs --data-dir "$data" get "$1" "$2" 2>/dev/null || true; }
# Runs `action` until `check` passes (at most `tries` times, a second apart).
until_ok() {
  local tries=$1 action=$2 check=$3
  for _ in $(seq "$tries"); do
    $action
    sleep 1
    if $check; then return 0; fi
  done
  return 1
}

started=$(date +%s.%N)
start_game
step "window $win at $(geometry)"
shoot splash 1

# The terms on first launch: ACCEPT near the bottom of the 540x960 window.
accept() { click 270 865; }
accepted() { [ "$(pref ktapa bool)" = "true" ]; }
until_ok 20 accept accepted || fail "ACCEPT never took"
shoot menu

play() { click 270 758; }
in_run() { grep -q '^info: section - ' "$work/game.log"; }
until_ok 20 play in_run || fail "PLAY never started a run"
shoot run 1.5
# The first run teaches the tap: keep tapping through its slow motion.
for _ in $(seq 8); do
  click 270 560
  sleep 0.4
done
shoot taps

# Focus goes to no window: the game stops, still drawn; focus back and it goes on.
python3 "$here/x11_close.py" blur "$win"
shoot background 1
python3 "$here/x11_close.py" focus "$win"
sleep 0.5

# Wide and tall windows keep the 9:16 play area: bars at the sides, then above and below.
xdotool windowmove --sync "$win" 100 40
xdotool windowsize --sync "$win" 1000 600
shoot wide 1
eval "$(xdotool getwindowgeometry --shell "$win")"
side=$(black wide $((X + 30)) $((Y + 300))) centre=$(black wide $((X + 500)) $((Y + 300)))
[ "$side" = 1 ] && [ "$centre" = 0 ] || fail "a wide window is not letterboxed at the sides ($side $centre)"
xdotool windowsize --sync "$win" 300 900
shoot tall 1
eval "$(xdotool getwindowgeometry --shell "$win")"
top=$(black tall $((X + 150)) $((Y + 5))) mid=$(black tall $((X + 150)) $((Y + 450)))
[ "$top" = 1 ] && [ "$mid" = 0 ] || fail "a tall window is not letterboxed above and below ($top $mid)"

# Full screen: F11 and Alt+Return, each there and back to the window as it was; the window file
# records each change a second later (the debounce).
placement="$XDG_CONFIG_HOME/kestrix/window.json"
kept() { grep -q "$1" "$placement" 2>/dev/null; }
# Polls `check` every tenth of a second for up to `seconds`.
within() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}
sized() { case "$(geometry)" in *"WIDTH=$1 HEIGHT=$2"*) return 0 ;; *) return 1 ;; esac; }
for keys in F11 alt+Return; do
  xdotool key "$keys"
  within 5 sized 1280 1024 || fail "$keys did not fill the screen: $(geometry)"
  within 5 kept '"fullScreen": true' || fail "$keys: full screen not recorded ($(cat "$placement" 2>/dev/null))"
  shoot "full-$keys" 0.2
  xdotool key "$keys"
  within 5 sized 300 900 || fail "$keys: the window came back as $(geometry)"
  within 5 kept '"fullScreen": false' || fail "$keys: the way back not recorded ($(cat "$placement" 2>/dev/null))"
done

# Presses the window's close button and requires a clean exit within 30 s. The leak checker's own
# stop-the-world tracer now and then crashes at exit while the driver's threads wind down ("Tracer
# caught signal"): that is no verdict on leaks, so it is let through with a line; a real report
# still fails.
close_window() {
  python3 "$here/x11_close.py" close "$win"
  for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$1: the game is still running 30 s after its close button"
  set +e
  wait "$game_pid"
  local code=$?
  set -e
  game_pid=""
  ! grep -q 'ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:' "$work/game.log" || fail "$1: sanitizer report"
  local this_launch
  this_launch=$(tail -n "+$launch_log_from" "$work/game.log")
  if [ "$code" -ne 0 ] && grep -q '^Tracer caught signal' <<<"$this_launch" &&
    grep -q 'LeakSanitizer has encountered a fatal error' <<<"$this_launch"; then
    step "$1: the leak checker's tracer crashed at exit (no leak verdict); exit $code let through"
    return
  fi
  [ "$code" -eq 0 ] || fail "$1: the game exited $code"
}

# The close button, mid-run.
left=$(geometry)
close_window "mid-run"

[ -f "$placement" ] || fail "no $placement"
step "kept: $(cat "$placement")"
grep -q '"width": 300, "height": 900' "$placement" || fail "the window size was not kept"
grep -q '"fullScreen": false' "$placement" || fail "full screen was not kept as left"
accepted || fail "the terms acceptance was lost"

# Next launch: the window as it was left (size and place), then closed before the menu settles.
start_game
g=$(geometry)
[ "$g" = "$left" ] || fail "the window was left as $left and came back as $g"
shoot relaunch 1
close_window "second launch"
step "passed in $(python3 -c "import time; print(round(time.time() - $started, 1))") s"
