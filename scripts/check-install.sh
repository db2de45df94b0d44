#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a distribution would ship: the
# files are there, the desktop entry and the AppStream metadata validate, and the installed
# program answers --help and --version, refuses an unknown option and shows a picture on a
# display of its own (Xvfb), with a home and XDG folders of its own.
#
#   check-install.sh BUILD_DIR PROBE
# PROBE is the build's zindora_screen_probe (tests/support/ScreenProbe.cpp), which makes and
# measures the pictures: the machine's image tools may claim picture types of the desktop.
set -euo pipefail

usage="usage: check-install.sh BUILD_DIR PROBE"
build=$(cd "${1:?$usage}" && pwd)
probe=${2:?$usage}
work=$(mktemp -d "${TMPDIR:-/tmp}/zindora-install.XXXXXX")
prefix=$work/prefix
xvfb_pid=""
app_pid=""

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "check-install: $*" >&2; exit 1; }
# What a sanitizer build leaves at exit is not this check's business.
export ASAN_OPTIONS=detect_leaks=0

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }

share=$prefix/share
desktop=$share/applications/zindora.desktop
metainfo=$share/metainfo/org.example.zindora.metainfo.xml
for f in "$prefix/bin/zindora" "$desktop" "$metainfo" "$share/man/man1/zindora.1" \
         "$share/doc/zindora/LICENSE" "$share/icons/hicolor/scalable/apps/zindora.svg"; do
  [ -s "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
for side in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${side}x${side}/apps/zindora.png
  [ -s "$png" ] || fail "not installed: ${png#"$prefix"/}"
  [ "$("$probe" size "$png")" = "${side}x${side}" ] || fail "$png is not ${side}x${side}"
done
grep -q '^MimeType=.*image/png;.*' "$desktop" || fail "the desktop entry names no picture types"
grep -q '^MimeType=.*image/jpeg;' "$desktop" || fail "the desktop entry does not name JPEG"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<release version=\"$("$prefix/bin/zindora" --version | cut -d' ' -f2)\"" "$metainfo" \
  || fail "the metadata's release is not the program's version"

# The program's own sandbox: nothing of the machine's settings or desktop.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime XDG_DATA_DIRS=$share
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# --help and --version need no display at all.
out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/zindora" --version) || fail "--version failed"
[[ $out =~ ^Zindora\ [0-9]+(\.[0-9]+)+$ ]] || fail "--version printed: $out"
out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/zindora" --help) || fail "--help failed"
[[ $out == "Usage: zindora "* ]] || fail "--help printed: $out"
set +e
QT_QPA_PLATFORM=offscreen "$prefix/bin/zindora" --no-such-option >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" -eq 2 ] || fail "an unknown option ended with $status, not 2"
[ ! -s "$work/out" ] && grep -q "unknown option '--no-such-option'" "$work/err" || fail "an unknown option: $(cat "$work/err")"

# Shows a picture: a flat colour the program's own pictures never have must fill a good
# part of the screen once the program has opened it.
colour=(13 201 97)
"$probe" picture "$work/flat.png" "${colour[@]}"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")
QT_QPA_PLATFORM=xcb "$prefix/bin/zindora" "$work/flat.png" >"$work/app.log" 2>&1 &
app_pid=$!
shown=0
for _ in $(seq 1 120); do
  kill -0 "$app_pid" 2>/dev/null || fail "the installed program ended: $(cat "$work/app.log")"
  shown=$("$probe" count "${colour[@]}" 2>/dev/null) || shown=0
  [ "$shown" -ge 3072 ] && break
  sleep 0.5
done
[ "$shown" -ge 3072 ] || fail "the picture was not shown ($shown of its pixels on the screen): $(cat "$work/app.log")"
echo "check-install: installed, validated, and the installed program showed the picture ($shown pixels)"
