# Debian package of the program: `cpack -G DEB` in the build folder makes nombrillon_<version>_<arch>.deb.
# It holds what `cmake --install` puts under /usr: the program, its desktop entry, icons and metainfo.

set(NOMBRILLON_MAINTENEUR "Équipe Nombrillon <nombrillon@example.org>" CACHE STRING
    "Responsable du paquet Debian : Nom <adresse>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nombrillon)
set(CPACK_PACKAGE_VENDOR "Nombrillon")
set(CPACK_PACKAGE_CONTACT "${NOMBRILLON_MAINTENEUR}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${NOMBRILLON_SITE_WEB}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rendre une fraction irréductible avec l'algorithme d'Euclide")
set(CPACK_PACKAGE_DESCRIPTION [[
Nombrillon est un petit logiciel pour le collège. Il tire une fraction dont le
numérateur et le dénominateur ont un diviseur commun, puis guide l'élève : écrire
les divisions euclidiennes successives jusqu'au reste nul qui donne le PGCD,
écrire le numérateur et le dénominateur à l'aide du PGCD, enfin écrire la
fraction irréductible. Chaque réponse est vérifiée et commentée en français.
Une petite calculette aide à poser les divisions.]])
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NOMBRILLON_MAINTENEUR}")

# The program draws with Comic Neue (for Comic Sans MS) and needs Qt's platform plug-ins to open a window;
# neither shows up among the libraries that the executable links.
set(nombrillon_dependances "qt6-qpa-plugins, fonts-comic-neue")
find_program(NOMBRILLON_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOMBRILLON_DPKG_SHLIBDEPS)
    # The libraries themselves, with their versions, from the executable (Debian package dpkg-dev).
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    message(STATUS "dpkg-shlibdeps introuvable (paquet dpkg-dev) : dépendance Qt du paquet Debian écrite à la main")
    # libqt6widgets6t64 is the name since Debian 13 and Ubuntu 24.04.
    string(PREPEND nombrillon_dependances "libqt6widgets6 (>= 6.2) | libqt6widgets6t64, ")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${nombrillon_dependances}")

include(CPack)
