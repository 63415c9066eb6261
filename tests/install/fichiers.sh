#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree into a temporary root, as a distribution would under /usr, then checks where the
# files went and runs the freedesktop and AppStream validators on them.
# fichiers.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake="$1" construction="$2" version="$3"
# shellcheck source-path=SCRIPTDIR source=emplacements.sh
source "$(dirname "$0")/emplacements.sh"

racine="$(mktemp -d)"
trap 'rm -rf "$racine"' EXIT

DESTDIR="$racine" "$cmake" --install "$construction" --prefix /usr >/dev/null
verifie_emplacements "$racine" "$version"

# desktop-file-validate exits 0 on mere hints: any word from it is a failure here.
avis="$(desktop-file-validate "$racine/usr/share/applications/$ID.desktop" 2>&1)" || true
[ -z "$avis" ] || echec "desktop-file-validate : $avis"

# Every remark of appstreamcli fails, even a pedantic one, but two: no home page yet (none exists; a
# distributor adds it), and <developer>, which AppStream 1.0 (Debian 13) requires and AppStream 0.16
# (Debian 12) does not know.
remarques="$(remarques_appstream "$racine/usr/share/metainfo/$ID.metainfo.xml")"
remarques="$(grep -Ev '^[WIP]: [^ ]+ (url-homepage-missing|unknown-tag developer)$' <<<"$remarques" || true)"
[ -z "$remarques" ] || echec "appstreamcli validate : $remarques"
echo "Installation correcte."
