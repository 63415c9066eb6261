#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The packages that a packaging script makes from a folder (the Windows MSI and zip, the web page's zip), made twice
# from the same folder and commit, from copies in other places with other file times, in two time zones: each must be
# the same to the byte.
# Usage: sh reproductibles.sh PATH/TO/SCRIPT.py FOLDER VERSION
set -eu
script=$1 dossier=$2 version=$3
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
cp -r "$dossier" "$travail/premier"
cp -r "$dossier" "$travail/autre copie"
find "$travail/autre copie" -exec touch -d '2001-02-03 04:05:06' {} +
TZ=UTC /usr/bin/python3 "$script" "$travail/premier" "$version" "$travail/un" >/dev/null
TZ=Pacific/Auckland /usr/bin/python3 "$script" "$travail/autre copie" "$version" "$travail/deux/ailleurs" >/dev/null
paquets=$(ls "$travail/un")
[ -n "$paquets" ] || { echo "ÉCHEC : $script n'a rien fait" >&2; exit 1; }
for paquet in $paquets; do
    if ! cmp "$travail/un/$paquet" "$travail/deux/ailleurs/$paquet"; then
        echo "ÉCHEC : $paquet diffère d'une construction à l'autre" >&2
        exit 1
    fi
    echo "$paquet : $(wc -c < "$travail/un/$paquet") octets, $(sha256sum < "$travail/un/$paquet" | cut -c1-16)…, deux fois le même"
done
