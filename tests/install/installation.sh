#!/usr/bin/env bash
# Installs the build tree into a temporary root, as a distribution would under /usr, then checks where the
# files went and runs the freedesktop and AppStream validators on them.
# installation.sh CMAKE BUILD_DIR oui|non (oui: the program itself must be installed too)
set -euo pipefail
cmake="$1" construction="$2" avec_executable="$3"
# shellcheck source-path=SCRIPTDIR source=emplacements.sh
source "$(dirname "$0")/emplacements.sh"

racine="$(mktemp -d)"
trap 'rm -rf "$racine"' EXIT

DESTDIR="$racine" "$cmake" --install "$construction" --prefix /usr >/dev/null
verifie_emplacements "$racine" "$avec_executable"

# desktop-file-validate exits 0 on mere hints: any word from it is a failure here.
avis="$(desktop-file-validate "$racine/usr/share/applications/$ID.desktop" 2>&1)" || true
[ -z "$avis" ] || echec "desktop-file-validate : $avis"

appstreamcli validate --no-net --strict --explain "$racine/usr/share/metainfo/$ID.metainfo.xml" ||
    echec "appstreamcli validate"
echo "Installation correcte."
