#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's pictures from their SVG drawings, at 1× and at 2× (the "@2x" files that Qt picks on
# high-density screens). A maintainer's tool: the rendered PNGs are committed and the build never runs this.
# Needs rsvg-convert (Debian package librsvg2-bin) and ImageMagick's convert (imagemagick).
set -euo pipefail
cd "$(dirname "$0")"

for outil in rsvg-convert convert; do
    command -v "$outil" >/dev/null || { echo "$outil manque : apt install librsvg2-bin imagemagick" >&2; exit 1; }
done

temp="$(mktemp -d)"
trap 'rm -rf "$temp"' EXIT

# The window icon is the program icon without its dark panel.
sed '/id="panneau"/d' programme.svg >"$temp/fenetre.svg"

# Renders a drawing with all-or-nothing transparency, as classic 16-colour icons have.
rendu() { # drawing.svg size picture.png
    rsvg-convert -w "$2" -h "$2" "$1" | convert - -channel A -threshold 50% +channel "$3"
}

# The program icon and the window icon at one size, in one 16-colour palette: sharing it keeps every pixel
# outside the dark panel the same in both icons.
icones() { # size suffix
    rendu programme.svg "$1" "$temp/programme.png"
    rendu "$temp/fenetre.svg" "$1" "$temp/fenetre.png"
    convert "$temp/programme.png" -dither None -colors 16 -unique-colors "$temp/palette.png"
    local nom
    for nom in programme fenetre; do
        convert "$temp/$nom.png" -dither None -remap "$temp/palette.png" -strip \
            -define png:bit-depth=4 PNG8:"$nom$2.png"
    done
}

# A drawing in black and white only, one bit a pixel.
noir_et_blanc() { # drawing.svg size picture.png
    rsvg-convert -w "$2" -h "$2" -b white "$1" |
        convert - -colorspace Gray -threshold 50% -strip -define png:bit-depth=1 -define png:color-type=0 "$3"
}

icones 32 ""
icones 64 "@2x"
noir_et_blanc calculette.svg 80 calculette.png
noir_et_blanc calculette.svg 160 calculette@2x.png

# The web page's icons for a home screen or a list of applications, which want them large, and smooth.
for cote in 192 512; do
    rsvg-convert -w "$cote" -h "$cote" programme.svg | convert - -strip "web/programme-$cote.png"
done

# The Windows icon of the program (Explorer, the task bar), at both sizes.
convert programme.png programme@2x.png windows/nombrillon.ico
