# Sourced by the Wine scripts: the environment for running the Windows build under Wine with a
# prefix kept inside the build tree (nothing is written to the user's home).
# Needs BRUSHMOTE_WINE_ROOT, the folder "wine" of the build tree.
#
# Slots: tools/with-wine.sh runs a build's tests side by side in slots, each with an X display,
# a Wine prefix (so a wineserver, with its own focus, foreground window and pointer state) and a
# copy of the build's program folder of its own. CTest hands a test its slot as a resource group
# ("wine" or "smallscreen"); a test run in slot ID finds everything of it under
# BRUSHMOTE_WINE_ROOT/slot-ID. Slot 0 is the build's own environment: BRUSHMOTE_WINE_ROOT itself,
# the display that tools/with-wine.sh exports and the build's own program folder, which is also
# what every run outside CTest uses.

# The slot folder of slot ID.
brushmote_wine_slot_root() {
  if [ "$1" = 0 ]; then echo "$BRUSHMOTE_WINE_ROOT"; else echo "$BRUSHMOTE_WINE_ROOT/slot-$1"; fi
}

BRUSHMOTE_WINE_SLOT=
if [ -n "${CTEST_RESOURCE_GROUP_0:-}" ]; then
  brushmote_group="CTEST_RESOURCE_GROUP_0_$(printf %s "$CTEST_RESOURCE_GROUP_0" | tr a-z A-Z)"
  brushmote_group="${!brushmote_group:-}" # id:ID,slots:1
  BRUSHMOTE_WINE_SLOT=${brushmote_group#id:}
  BRUSHMOTE_WINE_SLOT=${BRUSHMOTE_WINE_SLOT%%,*}
  BRUSHMOTE_WINE_ROOT=$(brushmote_wine_slot_root "$BRUSHMOTE_WINE_SLOT")
  if [ -f "$BRUSHMOTE_WINE_ROOT/display" ]; then
    DISPLAY=$(cat "$BRUSHMOTE_WINE_ROOT/display")
    export DISPLAY
  fi
  unset brushmote_group
fi

export WINEPREFIX="$BRUSHMOTE_WINE_ROOT/prefix"
export HOME="$BRUSHMOTE_WINE_ROOT/home"
export WINEDEBUG="${BRUSHMOTE_WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
export XDG_CACHE_HOME="$HOME/.cache" XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
BRUSHMOTE_WINE=/usr/lib/wine/wine64
[ -x "$BRUSHMOTE_WINE" ] || BRUSHMOTE_WINE=wine

# The path of a program of the build (BUILD/bin/...) as the test's slot sees it: slots other than
# 0 run the programs from their own copy of the program folder, so that the files the programs
# keep beside themselves (the settings files, the preset folder's switch file and catalogs) are
# the slot's own.
brushmote_wine_program() { # build folder, program path
  local build=$1 prog=$2
  case "$BRUSHMOTE_WINE_SLOT" in
    "" | 0) echo "$prog" ;;
    *)
      prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
      case "$prog" in
        "$build/bin/"*) echo "$BRUSHMOTE_WINE_ROOT/bin/${prog#"$build/bin/"}" ;;
        *) echo "$prog" ;;
      esac
      ;;
  esac
}

# Creates the prefix once, without prompts, with the settings that keep Wine from hanging under a
# bare X server: unmanaged windows (no 2 s wait on each destroy) and no crash dialog.
brushmote_wine_prefix() {
  mkdir -p "$HOME"
  [ -f "$WINEPREFIX/.brushmote-ready" ] && return 0
  (
    flock 9
    [ -f "$WINEPREFIX/.brushmote-ready" ] && exit 0
    "$BRUSHMOTE_WINE" wineboot -i >/dev/null 2>&1
    "$BRUSHMOTE_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    "$BRUSHMOTE_WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    touch "$WINEPREFIX/.brushmote-ready"
  ) 9>"$BRUSHMOTE_WINE_ROOT/.prefix.lock"
}
