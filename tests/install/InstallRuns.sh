#!/bin/sh
# Installs the build tree into a temporary prefix and starts the installed program offscreen, with
# no data folder given: it must find its own data beside it and open one of the installed examples.
# Usage: InstallRuns.sh <cmake> <build tree>
set -eu
cmake=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/pw-install.XXXXXX")
pid=
cleanup() {
    status=$?
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
fail() { echo "install test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
prefix=$work/prefix
[ -x "$prefix/bin/panelwright" ] || fail "no program in bin"
[ -f "$prefix/share/applications/panelwright.desktop" ] || fail "no desktop entry"
grep -q '^Exec=panelwright' "$prefix/share/applications/panelwright.desktop" || fail "the desktop entry does not start the program"
[ -d "$prefix/share/panelwright/Board Defs" ] || fail "no board definitions in the data folder"

# A copy of an installed example, opened by the installed program with a user and runtime folder
# of its own; the project reaching the recent-projects list shows the window opened it.
mkdir -p "$work/projects" "$work/user" "$work/run"
chmod 700 "$work/run"
cp -r "$prefix/share/panelwright/Examples/Thermostat" "$work/projects/"
project=$work/projects/Thermostat/Thermostat.pnwrt
env -u PANELWRIGHT_DATA_DIR QT_QPA_PLATFORM=offscreen PANELWRIGHT_USER_DIR="$work/user" \
    XDG_RUNTIME_DIR="$work/run" "$prefix/bin/panelwright" "$project" >"$work/run.log" 2>&1 &
pid=$!
tries=0
until grep -qF "$project" "$work/user/Settings.ini" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/run.log"; fail "the installed program stopped"; }
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || { cat "$work/run.log"; fail "the installed program did not open the example in 60 s"; }
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null || fail "the installed program stopped after opening the example"
# A write past the file-size limit must end in a message, not in SIGXFSZ (25 on Linux): the
# program ignores the signal.
ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$pid/status")
[ $(( (0x$ignored >> 24) & 1 )) -eq 1 ] || fail "the program does not ignore SIGXFSZ"
echo "install test: the installed program opened $project"
