# Wine for running the Windows build here, sourced by the Windows CI steps.
# One prefix and one persistent server for the whole run, with Wine's background
# services started once, detached from any pipe: a service started by a test run
# inherits that run's output pipe and holds it open until the server exits, which
# makes every run under ctest or $(...) take seconds longer, or hang outright.

# The prefix outlives the run: creating one takes 15 to 25 seconds here.
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-tagloom}"
# -all: no debug chatter, and no hint from Debian's wrapper about a missing 32-bit
# Wine on the standard error of every run, where output comparisons would see it.
export WINEDEBUG=-all

tagloom_wine_started=0

wine_up() {
  mkdir -p "$WINEPREFIX"
  # Exit status 2: a server already runs for this prefix (someone else's: leave it up).
  if wineserver -p 2>/dev/null; then tagloom_wine_started=1; fi
  if [ ! -d "$WINEPREFIX/drive_c/windows/system32" ]; then
    # No Mono or Gecko: Debian ships neither and nothing here needs them.
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init </dev/null >/dev/null 2>&1
  fi
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

# Stops the server only if wine_up started it; saving the registry on the way out.
wine_down() {
  if [ "$tagloom_wine_started" = 1 ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    tagloom_wine_started=0
  fi
}
