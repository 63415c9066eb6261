# shellcheck shell=bash
# Sourced by installation.sh and paquet.sh: where an installation under /usr must have put each file.

ID=fr.nombrillon.Nombrillon

echec() {
    echo "ÉCHEC : $*" >&2
    exit 1
}

# Width and height of a PNG, read from its header.
taille_png() {
    od -An -tu4 --endian=big -j16 -N8 "$1" | xargs | tr ' ' x
}

# verifie_emplacements ROOT WITH_EXECUTABLE(oui|non): ROOT is the folder that stands for /.
verifie_emplacements() {
    local racine="$1" avec_executable="$2"
    local usr="$racine/usr" icones="$racine/usr/share/icons/hicolor"
    local bureau="$usr/share/applications/$ID.desktop" metainfo="$usr/share/metainfo/$ID.metainfo.xml"

    if [ "$avec_executable" = oui ]; then
        [[ -f "$usr/bin/nombrillon" && -x "$usr/bin/nombrillon" ]] || echec "pas d'exécutable usr/bin/nombrillon"
    fi
    [ -f "$bureau" ] || echec "pas d'entrée de bureau $bureau"
    [ -f "$metainfo" ] || echec "pas de metainfo $metainfo"

    [ -f "$icones/32x32/apps/$ID.png" ] || echec "pas d'icône 32x32"
    [ -f "$icones/64x64/apps/$ID.png" ] || echec "pas d'icône 64x64"
    [ "$(taille_png "$icones/32x32/apps/$ID.png")" = 32x32 ] || echec "l'icône 32x32 n'a pas cette taille"
    [ "$(taille_png "$icones/64x64/apps/$ID.png")" = 64x64 ] || echec "l'icône 64x64 n'a pas cette taille"
    grep -q '<svg' "$icones/scalable/apps/$ID.svg" 2>/dev/null || echec "pas d'icône SVG dans scalable/apps"

    # The files must name each other: the desktop entry the icon and the program, the metainfo the entry.
    grep -qx "Icon=$ID" "$bureau" || echec "l'entrée de bureau ne nomme pas l'icône $ID"
    grep -qx "Exec=nombrillon" "$bureau" || echec "l'entrée de bureau ne lance pas nombrillon"
    grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$metainfo" ||
        echec "la metainfo ne désigne pas l'entrée de bureau"
    grep -q "<binary>nombrillon</binary>" "$metainfo" || echec "la metainfo ne désigne pas l'exécutable"
    if grep -Eq '@[A-Z_]+@' "$metainfo"; then echec "variable non remplacée dans la metainfo"; fi
    grep -Eq '<image>https?://[^<]+/docs/exercice\.png</image>' "$metainfo" ||
        echec "la capture docs/exercice.png n'a pas d'adresse http(s)"
}
