#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The folder that scripts/windows makes, as it is copied onto a Windows PC: a program with windows (Windows opens no
# console for it) that carries our icon and its version information; every DLL that it or its DLLs and plugins
# import is in the folder or is Windows' own; the Comic Neue font beside it; no debug symbols.
# Usage: dossier.sh FOLDER VERSION
set -eu
dossier="$1"
version="$2"
objdump=x86_64-w64-mingw32-objdump
windows=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows  # Wine's own Windows DLLs, named as Windows has them
echec() { echo "ÉCHEC : $*" >&2; exit 1; }

exe="$dossier/nombrillon.exe"
[ -f "$exe" ] || echec "$exe manque : scripts/windows le fait"
$objdump -p "$exe" | grep -q 'Subsystem.*(Windows GUI)' || echec "nombrillon.exe n'est pas un programme à fenêtres"

ressources="$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>&1)" || echec "nombrillon.exe n'a ni icône ni version : $ressources"
printf "%s\n" "$ressources" | grep -q 'Type: group icon' || echec "nombrillon.exe n'a pas d'icône"
for valeur in "\"ProductName\", \"Nombrillon\"" "\"ProductVersion\", \"$version\"" "\"FileVersion\", \"$version\"" \
              "\"LegalCopyright\", \"GPL-3.0-or-later\"" "\"CompanyName\", L\"\\311quipe Nombrillon\""; do
    printf "%s\n" "$ressources" | grep -qF "$valeur" || echec "les informations de version n'ont pas $valeur"
done

manquants=""
for binaire in $(find "$dossier" -name '*.exe' -o -name '*.dll'); do
    for dll in $($objdump -p "$binaire" | sed -n 's/^\s*DLL Name: //p'); do
        # Windows resolves its API sets itself: they are no files.
        case "$dll" in api-ms-win-* | ext-ms-win-*) continue ;; esac
        [ -n "$(find "$dossier" -maxdepth 1 -iname "$dll")" ] && continue
        [ -n "$(find "$windows" -maxdepth 1 -iname "$dll")" ] && continue
        manquants="$manquants ${binaire#"$dossier"/}:$dll"
    done
    $objdump -h "$binaire" | grep -q '\.debug_' && echec "${binaire#"$dossier"/} garde ses symboles de débogage"
done
[ -z "$manquants" ] || echec "DLL absentes du dossier :$manquants"

for fichier in platforms/qwindows.dll styles/qwindowsvistastyle.dll polices/ComicNeue-Regular.otf LICENSE.txt; do
    [ -f "$dossier/$fichier" ] || echec "$fichier manque"
done
echo "dossier complet : $(find "$dossier" -type f | wc -l) fichiers, $(du -sh "$dossier" | cut -f1)"
