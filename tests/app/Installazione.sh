#!/usr/bin/env bash
# An installed copy, started from "/" and from a folder it cannot write to,
# with a fresh home, on the offscreen platform: it finds its own files under
# the prefix, makes its archive under the user's data folder, and leaves
# the working directory as it found it.
# Usage: Installazione.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
prefix=$scratch/prefisso
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/vestro" ] || fail "no executable under bin"
[ -x "$prefix/bin/vestro-lettore-jet" ] || fail "no reader of the Windows program's files beside the executable"
[ -f "$prefix/share/vestro/iconaRiv.ico" ] || fail "no icon under share/vestro"
[ -f "$prefix/share/vestro/Modelli/Riepilogo.dot" ] || fail "no templates under share/vestro/Modelli"
[ -f "$prefix/share/icons/hicolor/128x128/apps/vestro.png" ] || fail "no desktop icon"
voce=$prefix/share/applications/vestro.desktop
[ -f "$voce" ] || fail "no desktop entry"
grep -qx "Exec=\"$prefix/bin/vestro\"" "$voce" || fail "desktop entry does not start the installed program: $(grep Exec "$voce")"
grep -qx "Icon=vestro" "$voce" || fail "desktop entry without its icon"
# Nothing the program runs may write under the prefix (root ignores the
# permissions, so the listing is compared as well).
chmod -R a-w "$prefix"
installati=$(cd "$prefix" && find . | sort)

avvia() { # working directory, home
  (cd "$1" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u VESTRO_SETTINGS_FILE HOME="$2" \
     XDG_RUNTIME_DIR="$2/run" QT_QPA_PLATFORM=offscreen VESTRO_NO_DIALOGS=1 \
     timeout 120 "$prefix/bin/vestro" >"$2/uscita.txt" 2>&1)
}
controlla() { # home
  local dati=$1/VestroDati
  [ -f "$dati/VestroInteressiDati/VestroRiv.mdb" ] || fail "no archive in $dati ($(cat "$1/uscita.txt"))"
  [ ! -e "$dati/Errore_Vestro_Interessi.txt" ] || fail "fatal error: $(cat "$dati/Errore_Vestro_Interessi.txt")"
  # Under the home, only the data folder and the program's settings file
  # (besides what this script made there).
  local altro
  altro=$(cd "$1" && find . -mindepth 1 -not -path ./VestroDati -not -path './VestroDati/*' \
            -not -path ./.config -not -path ./.config/Vestro -not -path './.config/Vestro/*.ini' \
            -not -path ./run -not -path './run/*' -not -path ./uscita.txt | sort)
  [ -z "$altro" ] || fail "written outside the data folder: $altro"
}

# From "/".
casa=$scratch/casa1
mkdir -p "$casa/run" && chmod 700 "$casa/run"
prima=$(ls -A /)
avvia / "$casa" || fail "exit code $? from /: $(cat "$casa/uscita.txt")"
controlla "$casa"
[ "$(ls -A /)" = "$prima" ] || fail "the start from / wrote into /"

# From a folder without write permission.
sola=$scratch/solalettura
mkdir "$sola" && chmod 555 "$sola"
casa=$scratch/casa2
mkdir -p "$casa/run" && chmod 700 "$casa/run"
avvia "$sola" "$casa" || fail "exit code $? from a read-only folder: $(cat "$casa/uscita.txt")"
controlla "$casa"
[ -z "$(ls -A "$sola")" ] || fail "the start wrote into its working directory: $(ls -A "$sola")"
[ "$(cd "$prefix" && find . | sort)" = "$installati" ] || fail "the program wrote under its installation prefix"
echo "installed copy starts from / and from a read-only folder"
