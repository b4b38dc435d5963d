#!/usr/bin/env bash
# Runs a command in a real window system of its own: an X server (Xvfb) on a free display, a
# window manager (openbox) on it, and Qt's xcb platform for the command. Both are stopped when the
# command ends; its exit status is the script's.
#   bench/real_window.sh build/bench/bench_window --benchmark_filter=SelectAll
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 command [arguments...]" >&2; exit 2; }
for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (./build.sh installs it)" >&2; exit 2; }
done

work="$(mktemp -d)"
xvfb=""
wm=""
stop() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap stop EXIT

# The server picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "$0: the X server did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# The window manager with its own (empty) configuration folder, ready once it announces itself on
# the root window.
XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    { echo "$0: the window manager did not start" >&2; cat "$work/wm.log" >&2; exit 1; }

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit $status
