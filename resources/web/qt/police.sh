#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the font that Qt for WebAssembly builds into the page, source/src/3rdparty/wasm/DejaVuSans.ttf, from Qt's own
# DejaVu Sans: the message boxes' font, cut down to the European scripts, punctuation, currency, arrows, mathematical
# operators and box drawing (a third of its weight). A maintainer's tool: the font is committed and the build never
# runs this. Needs python3-fonttools.
# Usage: sh police.sh PATH/TO/qtbase-source/src/3rdparty/wasm/DejaVuSans.ttf
set -eu
cd "$(dirname "$0")"
/usr/bin/python3 -m fontTools.subset "$1" --output-file=source/src/3rdparty/wasm/DejaVuSans.ttf \
    --unicodes='U+0020-007E,U+00A0-024F,U+02B0-02FF,U+0300-036F,U+0370-03FF,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2200-22FF,U+2500-257F,U+25A0-25FF,U+FB00-FB06,U+FFFD' \
    --layout-features='*' --name-IDs='*' --name-languages='*' --notdef-outline --glyph-names
