# SPDX-License-Identifier: GPL-3.0-or-later
# Run by `cmake --install`: stamps the page, its service worker and its manifest with the version, a digest of
# everything the page loads, so that each build's files have names of their own.
# SOURCE: this folder; PROGRAMME: the folder the program was linked into.

set(dossier "${CMAKE_INSTALL_PREFIX}")
set(charges nombrillon.js qtloader.js nombrillon.wasm programme.png programme@2x.png programme-192.png
    programme-512.png)
set(sources "${PROGRAMME}/nombrillon.js" "${PROGRAMME}/qtloader.js" "${PROGRAMME}/nombrillon.wasm"
    "${SOURCE}/../programme.png" "${SOURCE}/../programme@2x.png" "${SOURCE}/programme-192.png"
    "${SOURCE}/programme-512.png" "${SOURCE}/nombrillon.html" "${SOURCE}/nombrillon-sw.js"
    "${SOURCE}/nombrillon.webmanifest")
set(empreintes "")
foreach(fichier IN LISTS sources)
    file(SHA256 "${fichier}" empreinte)
    string(APPEND empreintes "${empreinte}\n")
endforeach()
string(SHA256 VERSION "${empreintes}")
string(SUBSTRING "${VERSION}" 0 12 VERSION)

# What the service worker keeps: every file the page loads, under this version's name.
set(FICHIERS "")
foreach(fichier IN LISTS charges ITEMS nombrillon.webmanifest)
    list(APPEND FICHIERS "'${fichier}?v=${VERSION}'")
endforeach()
list(JOIN FICHIERS ", " FICHIERS)

foreach(fichier nombrillon.html nombrillon-sw.js nombrillon.webmanifest)
    configure_file("${SOURCE}/${fichier}" "${dossier}/${fichier}" @ONLY)
endforeach()
message(STATUS "La page, version ${VERSION}")
