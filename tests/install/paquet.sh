#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Unpacks a built Debian package of the program and checks its files and its control fields.
# paquet.sh PATH/TO/nombrillon_VERSION_ARCH.deb VERSION
set -euo pipefail
deb="$1" version="$2"
# shellcheck source-path=SCRIPTDIR source=emplacements.sh
source "$(dirname "$0")/emplacements.sh"

temp="$(mktemp -d)"
trap 'rm -rf "$temp"' EXIT

dpkg-deb -x "$deb" "$temp/racine"
verifie_emplacements "$temp/racine" "$version"

# Nothing but the program and its data: no headers, libraries or build leftovers.
etrangers="$(cd "$temp/racine" && find . -type f ! -path './usr/bin/*' ! -path './usr/share/*')"
[ -z "$etrangers" ] || echec "fichiers hors de usr/bin et usr/share : $etrangers"
[ -f "$temp/racine/usr/share/doc/nombrillon/copyright" ] || echec "pas de fichier copyright"

champ() { dpkg-deb -f "$deb" "$1"; }
[ "$(champ Package)" = nombrillon ] || echec "nom du paquet : $(champ Package)"
[ "$(champ Version)" = "$version" ] || echec "version du paquet : $(champ Version), du programme : $version"
[ "$(champ Section)" = education ] || echec "section : $(champ Section)"

# Depends is a list of clauses separated by commas; a clause may offer alternatives with |.
dependances="$(champ Depends)"
echo "Depends: $dependances"
paquets_requis="$(tr ',|' '\n' <<<"$dependances" | sed 's/(.*)//; s/ //g')"
contient() {
    grep -Eqx "$1" <<<"$paquets_requis" || echec "Depends sans $1"
}
# The program draws with Comic Neue and needs Qt's platform plug-ins to open a window: neither shows
# among the libraries that the executable links.
contient fonts-comic-neue
contient qt6-qpa-plugins
contient 'libqt6widgets6(t64)?'
echo "Paquet correct : $(basename "$deb")"
