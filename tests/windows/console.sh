#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# nombrillon.exe --help reaches the console it is started from with its accents (Wine's console, on the terminal that
# script gives it), and a file it is sent to, in UTF-8; both name the registry keys of the settings.
# Usage: console.sh PATH/TO/nombrillon.exe
set -eu
exe="$1"
# A Wine prefix of its own, made and removed here.
dossier="$(mktemp -d)"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$dossier"' EXIT
export WINEPREFIX="$dossier/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine writes a console to the terminal in the Unix locale's character set.
export LC_ALL=C.UTF-8
wine wineboot -i >/dev/null 2>&1
echec() { echo "ÉCHEC : $*" >&2; exit 1; }
[ -f "$exe" ] || echec "$exe manque : scripts/windows le fait"

verifie() { # where text
    for dit in "Rendre une fraction irréductible avec l'algorithme d'Euclide." \
               'HKEY_CURRENT_USER\Software\nombrillon\nombrillon' 'Ctrl+0 revient à la taille'; do
        printf '%s\n' "$2" | grep -qF "$dit" || echec "$1 : « $dit » manque ou est mal écrit dans : $(printf '%s\n' "$2" | head -n 3)"
    done
}

# The terminal's control sequences and carriage returns aside, the console shows the help as it is.
console="$(script -qec "wine '$exe' --help" /dev/null | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r')"
verifie "la console" "$console"
verifie "un fichier" "$(wine "$exe" --help | tr -d '\r')"
echo "l'aide arrive entière dans la console et dans un fichier"
