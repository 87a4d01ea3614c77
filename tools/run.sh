#!/usr/bin/env bash
# Installs what is missing, builds the programs (with their program folders
# and the help; no test or benchmark) and starts the catalogue program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
build=${BUILD_DIR:-$root/build}
# The film database window's web view (Chromium) refuses to start as root
# with its sandbox on; the README's commands are run as root.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Kein Bildschirm gefunden (DISPLAY ist leer): das Programm läuft unter xvfb-run." >&2
  exec xvfb-run -a -s "-screen 0 1280x900x24" "$build/bin/vividReelstacker" "$@"
fi
exec "$build/bin/vividReelstacker" "$@"
