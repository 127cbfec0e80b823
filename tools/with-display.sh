#!/usr/bin/env bash
# Runs a command with a display: the current one, else a private Xvfb when xvfb-run is
# installed, else as it is (window tests then skip).
set -euo pipefail
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
fi
exec "$@"
