#!/usr/bin/env bash
# The release package of one build tree, as a painter gets it: made with cpack, unzipped into an
# empty folder, and that folder's plug-in run through the host program of the same width.
# A driven stroke must paint; the preset catalog (a click in the catalog panel's list chooses a
# preset spray, which ends up in the saved settings) and the help page (F1 opens it with the
# shell: for the test, ".html" files open with a command that copies them) must be found; and
# the settings must land where the README says: beside the plug-in when the host names no
# settings path, else in the folder of the path it names.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION WIDTH(win32|win64) CPACK
set -u
build=$1 source=$2 version=$3 width=$4 cpack=$5
work="$build/package-test"
fail() { echo "package test: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work/unzipped" "$work/settings" || fail "cannot make $work"
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/made" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
zip="$work/made/brushmote-$version-$width.zip"
[ -f "$zip" ] || fail "no package $zip (made: $(ls "$work/made"))"

# Exactly the plug-in, its preset catalog, its help page and the installing text, in one folder.
contents=$(cd "$work" && cmake -E tar tf "$zip" | grep -v '/$' | sort | tr '\n' ' ')
expected="Brushmote/INSTALL.txt Brushmote/brushmote.dll Brushmote/help/index.html Brushmote/preset/preset.spr "
[ "$contents" = "$expected" ] || fail "the package holds '$contents', expected '$expected'"
echo "package $(basename "$zip"): $contents"
(cd "$work/unzipped" && cmake -E tar xf "$zip") || fail "cannot unzip $zip"
plugin="$work/unzipped/Brushmote"

# Wine as the host program runs under, for the registry of its prefix.
export BRUSHMOTE_WINE_ROOT="$build/wine"
. "$source/tools/wine-env.sh"
brushmote_wine_prefix
windows() { echo "Z:$1" | sed 's#/#\\\\#g'; } # a path inside a .reg file
classes='HKEY_LOCAL_MACHINE\Software\Classes'
"$BRUSHMOTE_WINE" reg query "$classes\.html" >/dev/null 2>&1 &&
  "$BRUSHMOTE_WINE" reg export "$classes\.html" "Z:$work/saved.reg" >/dev/null 2>&1
cat >"$work/open.reg" <<REG
REGEDIT4

[$classes\.html]
@="BrushmoteTestPage"

[$classes\BrushmoteTestPage\shell\open\command]
@="C:\\\\windows\\\\system32\\\\cmd.exe /c copy \\"%1\\" \\"$(windows "$work/opened.html")\\""
REG
cat >"$work/restore.reg" <<REG
REGEDIT4

[-$classes\.html]
[-$classes\BrushmoteTestPage]
REG
restore() {
  "$BRUSHMOTE_WINE" regedit /S "Z:$work/restore.reg"
  [ -f "$work/saved.reg" ] && "$BRUSHMOTE_WINE" regedit /S "Z:$work/saved.reg"
}
trap restore EXIT
"$BRUSHMOTE_WINE" regedit /S "Z:$work/open.reg" || fail "cannot register the page opener"

host() { # script, then the host's further arguments; prints the host's output on failure
  local script=$1
  shift
  "$source/tools/wine-run.sh" "$build/bin/brushmote-host.exe" --plugin "Z:$plugin/brushmote.dll" \
    --drive "Z:$script" "$@" >"$work/host.log" 2>&1
  local status=$?
  [ $status -eq 0 ] || { cat "$work/host.log"; fail "the host ended with $status"; }
}

# A first run that only opens and closes the window, with no settings path: the defaults are
# saved beside the plug-in.
cat >"$work/close.txt" <<'SCRIPT'
wait-window
close
SCRIPT
host "$work/close.txt" "Z:$work/plain.png"
[ -f "$plugin/brushmote.ini" ] || fail "no settings file beside the plug-in"

# A run as a painter makes it, with the settings path a host names: as a first run shows it,
# with every panel. A preset chosen in the catalog list, the help page opened, then a stroke.
cat >"$work/paint.txt" <<'SCRIPT'
wait-window
sleep 300
click 1610 Spray Catalog
sleep 200
command IDM_PANEL_GENERAL
command IDM_PANEL_SPRAY
command IDM_PANEL_COLOR
command IDM_PANEL_CATALOG
key f1
sleep 1000
drag 350 250 600 400 900
wait-quiet
close
SCRIPT
host "$work/paint.txt" --settings "Z:$work/settings/painter" "Z:$work/painted.png"
[ -f "$work/settings/brushmote.ini" ] || fail "no settings file in the folder of the settings path"
[ -f "$work/settings/painter" ] && fail "the settings went into a file named like the settings path"
cmp -s "$work/plain.png" "$work/painted.png" && fail "the stroke painted nothing"
cmp -s "$work/opened.html" "$source/resources/help/index.html" ||
  fail "F1 did not open the package's help page"

# The preset spray is the one saved: its section differs from the defaults of the first run.
section() { tr -d '\r' <"$1" | sed -n '/^\[Paint\\Spray\]/,/^\[/p' | grep -v '^\['; }
[ -n "$(section "$plugin/brushmote.ini")" ] || fail "no spray settings in the first run's file"
[ "$(section "$plugin/brushmote.ini")" != "$(section "$work/settings/brushmote.ini")" ] ||
  fail "no preset spray was chosen: the preset catalog was not found"
echo "package test passed: $(basename "$zip") painted, presets and help found, settings in place"
