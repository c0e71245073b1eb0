#!/usr/bin/env bash
# Runs a test program against a private X server with the X.Org dummy
# driver, whose monitor offers several modes; without Xorg (or when it cannot
# start) the program runs without a display and skips its cases.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
if command -v Xorg >/dev/null && [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
  log="$(mktemp -d)"
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xorg ":$n" -noreset -nolisten tcp -config "$here/x_dummy.conf" -logfile "$log/xorg.log" \
      >/dev/null 2>&1 &
    xorg=$!
    for _ in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xorg" 2>/dev/null || break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ]; then
      DISPLAY=":$n" "$@"
      rc=$?
      kill "$xorg" 2>/dev/null
      wait "$xorg" 2>/dev/null
      rm -rf "$log"
      exit $rc
    fi
    kill "$xorg" 2>/dev/null
    break
  done
  rm -rf "$log"
fi
env -u DISPLAY "$@"
