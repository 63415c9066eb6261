#!/usr/bin/env bash
# Makes the Debian package from the build tree in a temporary folder, unpacks it and checks its files
# and its control fields.
# paquet.sh CPACK BUILD_DIR oui|non (oui: the program itself must be in the package)
set -euo pipefail
cpack="$1" construction="$2" avec_executable="$3"
# shellcheck source-path=SCRIPTDIR source=emplacements.sh
source "$(dirname "$0")/emplacements.sh"

temp="$(mktemp -d)"
trap 'rm -rf "$temp"' EXIT

"$cpack" -G DEB --config "$construction/CPackConfig.cmake" -B "$temp/paquets" >"$temp/cpack.log" 2>&1 ||
    { cat "$temp/cpack.log" >&2; echec "cpack -G DEB"; }
paquets=("$temp"/paquets/nombrillon_*.deb)
[[ ${#paquets[@]} -eq 1 && -f "${paquets[0]}" ]] || echec "cpack n'a pas fait un seul nombrillon_*.deb"
deb="${paquets[0]}"

dpkg-deb -x "$deb" "$temp/racine"
verifie_emplacements "$temp/racine" "$avec_executable"

# Nothing but the program and its data: no headers, libraries or build leftovers.
etrangers="$(cd "$temp/racine" && find . -type f ! -path './usr/bin/*' ! -path './usr/share/*')"
[ -z "$etrangers" ] || echec "fichiers hors de usr/bin et usr/share : $etrangers"

champ() { dpkg-deb -f "$deb" "$1"; }
[ "$(champ Package)" = nombrillon ] || echec "nom du paquet : $(champ Package)"
[ "$(champ Section)" = education ] || echec "section : $(champ Section)"
[ -n "$(champ Maintainer)" ] || echec "pas de responsable"
description="$(champ Description)"
[[ "$description" == *"fraction irréductible"* ]] || echec "description : $description"

# Depends is a list of clauses separated by commas; a clause may offer alternatives with |.
dependances="$(champ Depends)"
echo "Depends: $dependances"
paquets_requis="$(tr ',|' '\n' <<<"$dependances" | sed 's/(.*)//; s/ //g')"
contient() {
    grep -Eqx "$1" <<<"$paquets_requis" || echec "Depends sans $1"
}
contient fonts-comic-neue
contient qt6-qpa-plugins
if [ "$avec_executable" = oui ]; then
    contient 'libqt6widgets6(t64)?'
fi
echo "Paquet correct : $(basename "$deb")"
