# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by fichiers.sh and paquet.sh: where an installation under /usr must have put each file.

ID=fr.nombrillon.nombrillon

echec() {
    echo "ÉCHEC : $*" >&2
    exit 1
}

# Width and height of a PNG, read from its header.
taille_png() {
    od -An -tu4 --endian=big -j16 -N8 "$1" | xargs | tr ' ' x
}

# The remarks of appstreamcli validate, pedantic ones included, on a metainfo file: one a line
# ("W: ID:~: tag"), none when it is valid. Fails when the validator gives no verdict at all.
remarques_appstream() {
    local rapport
    rapport="$(appstreamcli validate --no-net --pedantic "$1" 2>&1)" || true
    grep -Eq '^(✔|✘) ' <<<"$rapport" || echec "appstreamcli validate n'a rien dit : $rapport"
    grep -E '^[EWIP]: ' <<<"$rapport" || true
}

# verifie_emplacements ROOT VERSION: ROOT is the folder that stands for /.
verifie_emplacements() {
    local racine="$1" version="$2"
    local usr="$racine/usr" icones="$racine/usr/share/icons/hicolor"
    local bureau="$usr/share/applications/$ID.desktop" metainfo="$usr/share/metainfo/$ID.metainfo.xml"

    [[ -f "$usr/bin/nombrillon" && -x "$usr/bin/nombrillon" ]] || echec "pas d'exécutable usr/bin/nombrillon"
    [ -f "$bureau" ] || echec "pas d'entrée de bureau $bureau"
    [ -f "$metainfo" ] || echec "pas de metainfo $metainfo"

    [ -f "$icones/32x32/apps/$ID.png" ] || echec "pas d'icône 32x32"
    [ -f "$icones/64x64/apps/$ID.png" ] || echec "pas d'icône 64x64"
    [ "$(taille_png "$icones/32x32/apps/$ID.png")" = 32x32 ] || echec "l'icône 32x32 n'a pas cette taille"
    [ "$(taille_png "$icones/64x64/apps/$ID.png")" = 64x64 ] || echec "l'icône 64x64 n'a pas cette taille"
    grep -q '<svg' "$icones/scalable/apps/$ID.svg" 2>/dev/null || echec "pas d'icône SVG dans scalable/apps"

    # The manual page, in English where man looks first, and in French; a package compresses them.
    local page
    lis_page() { zcat -f "$usr/share/man/$1/nombrillon.1"* 2>/dev/null; }
    for page in man1 fr/man1; do
        lis_page "$page" | grep -q '^\.TH NOMBRILLON 1 ' || echec "pas de page de manuel $page/nombrillon.1"
    done
    lis_page fr/man1 | grep -q '^\.SH NOM$' || echec "la page de manuel fr/man1 n'est pas en français"
    # Both pages as clean as Debian's checkers want them: neither mandoc's linter nor groff's warnings,
    # as man itself formats the page, say anything.
    local fichier avis
    for fichier in "$usr"/share/man/man1/nombrillon.1* "$usr"/share/man/fr/man1/nombrillon.1*; do
        avis="$(mandoc -T lint "$fichier" 2>&1)" || true
        [ -z "$avis" ] || echec "mandoc -T lint : $avis"
        avis="$(LC_ALL=C.UTF-8 man --warnings -l "$fichier" 2>&1 >/dev/null)" || echec "man -l $fichier : $avis"
        [ -z "$avis" ] || echec "man --warnings : $avis"
    done

    # The files must name each other: the desktop entry the icon and the program, the metainfo the entry.
    grep -qx "Icon=$ID" "$bureau" || echec "l'entrée de bureau ne nomme pas l'icône $ID"
    grep -qx "Exec=nombrillon" "$bureau" || echec "l'entrée de bureau ne lance pas nombrillon"
    grep -q "<id>$ID</id>" "$metainfo" || echec "la metainfo ne porte pas l'identifiant $ID"
    grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$metainfo" ||
        echec "la metainfo ne désigne pas l'entrée de bureau"
    grep -q "<binary>nombrillon</binary>" "$metainfo" || echec "la metainfo ne désigne pas l'exécutable"

    # A French desktop shows French texts.
    local cle
    for cle in 'Name\[fr\]' 'Comment\[fr\]'; do
        grep -Eq "^$cle=.+" "$bureau" || echec "l'entrée de bureau n'a pas de $cle"
    done
    for cle in name summary; do
        grep -q "<$cle xml:lang=\"fr\">" "$metainfo" || echec "la metainfo n'a pas de <$cle> en français"
    done

    # A release entry, with its date, describes the version installed.
    grep -Eq "<release version=\"${version//./\\.}\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" "$metainfo" ||
        echec "la metainfo ne décrit pas la version $version"

    # Nothing points to an address that does not exist.
    local factices
    factices="$(grep -rIlE '\.(example|invalid)\b|example\.(org|com|net)' "$usr/share/applications" \
        "$usr/share/metainfo" "$usr/share/man" || true)"
    [ -z "$factices" ] || echec "adresse factice dans : $factices"
}
