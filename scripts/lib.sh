# SPDX-License-Identifier: GPL-3.0-or-later
# Shared set-up of scripts/run, scripts/test and .ci/run: sourced, not run.
# Installs the Debian packages that are missing, then configures and builds with CMake and Ninja.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# What the program needs to build and run.
PAQUETS_PROGRAMME=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev fonts-comic-neue)
# What the tests need on top: a virtual screen, the accessibility bus, the window managers and
# compositors of the schools' desktops and what reads them, Qt's Wayland platform, the packaging
# checks, and Orca with a speech server and synthesiser for the screen-reader test.
PAQUETS_TESTS=(xvfb xauth dbus dbus-x11 at-spi2-core python3 python3-pyatspi openbox python3-xlib x11-utils xdotool
               xclip mutter kwin-x11 kwin-style-breeze xfwm4 xwayland kwin-wayland weston qt6-wayland
               desktop-file-utils appstream mandoc man-db dpkg-dev file imagemagick orca speech-dispatcher
               speech-dispatcher-espeak-ng espeak-ng)

installe_paquets() {
    local manquants=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || manquants+=("$p")
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    echo "Installation des paquets manquants : ${manquants[*]}"
    # Another apt or dpkg at work on the machine is waited for, not a failure.
    en_root apt-get -o DPkg::Lock::Timeout=600 update -qq
    en_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "${manquants[@]}"
}

# en_root COMMAND...: runs a command that changes the system, through sudo when not root.
en_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Cette étape demande les droits d'administrateur, et ni root ni sudo ne sont disponibles." >&2
        echo "Demandez à l'administrateur de lancer : $*" >&2
        exit 1
    fi
}

# configure_et_construit [cmake options...]; with CIBLE set, builds that target alone.
configure_et_construit() {
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
    elif [ $# -gt 0 ]; then
        cmake "$BUILD_DIR" "$@"
    fi
    cmake --build "$BUILD_DIR" ${CIBLE:+--target "$CIBLE"}
}

# The program's version, as CMakeLists.txt's project() gives it: the packages are named after it.
version_programme() {
    sed -n 's/^project(nombrillon VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt"
}

# copie_sources FOLDER: the sources as they stand, uncommitted changes included, none of the build
# folders, copied into FOLDER, which is made.
copie_sources() {
    mkdir -p "$1"
    tar -C "$ROOT" --exclude-vcs --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$1" -xf -
}
