#!/bin/sh
# Runs a command under an X server of its own. The server chooses a free
# display itself (-displayfd), so window tests started side by side, here or
# in another checkout on the same machine, never race for one. The screen is
# 1920 x 1080 unless ZELMOR_XVFB_SCREEN gives another (WIDTHxHEIGHTxDEPTH).
set -u
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${ZELMOR_XVFB_SCREEN:-1920x1080x24}" -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$ready"' EXIT
waited=0
while [ ! -s "$ready" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$waited" -ge 400 ]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  waited=$((waited + 1))
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$ready")"
export DISPLAY
code=0
"$@" || code=$?
exit "$code"
