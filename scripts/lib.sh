# SPDX-License-Identifier: GPL-3.0-or-later
# Shared set-up of scripts/run, scripts/test and .ci/run: sourced, not run.
# Installs the Debian packages that are missing, then configures and builds with CMake and Ninja.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
# What is built once and kept between builds and CI runs: Qt for Windows and for the browser, the Debian 13 root,
# the throwaway Debian of the package's tests.
CACHE="${NOMBRILLON_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/nombrillon}"

# What neither the program nor its tests use of Qt, left out of the Qt built for Windows and for the browser (the Linux
# program uses Debian's): fewer files to compile, and a smaller page. Image formats but PNG; rich text other than a
# label's; style sheets; every widget but labels, line edits, buttons, tool buttons, menus, scroll areas and message
# boxes, with the views behind them; MIME types, processes, shared memory, calendars but the Gregorian; the file
# system's watcher. The Qt for the browser leaves out the main window and the menu bar too, which Qt 6.4's widgets
# include whatever the features; the one for Windows keeps some widgets that its native style needs.
QT_SANS=(-no-feature-gif -no-feature-ico -no-libjpeg
    -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-pdf
    -no-feature-movie -no-feature-picture -no-feature-standarditemmodel -no-feature-filesystemmodel
    -no-feature-undocommand -no-feature-systemtrayicon -no-feature-sessionmanager -no-feature-desktopservices
    -no-feature-whatsthis -no-feature-statustip -no-feature-cssparser -no-feature-style-stylesheet
    -no-feature-itemviews -no-feature-graphicsview -no-feature-mdiarea -no-feature-dockwidget -no-feature-statusbar
    -no-feature-splitter -no-feature-splashscreen -no-feature-lcdnumber -no-feature-dial
    -no-feature-progressbar -no-feature-spinbox -no-feature-tabbar -no-feature-toolbox -no-feature-stackedwidget
    -no-feature-textedit -no-feature-rubberband -no-feature-sizegrip -no-feature-keysequenceedit
    -no-feature-colordialog -no-feature-fontdialog -no-feature-progressdialog -no-feature-wizard
    -no-feature-commandlinkbutton -no-feature-radiobutton -no-feature-formlayout -no-feature-combobox
    -no-feature-calendarwidget -no-feature-datetimeedit
    -no-feature-mimetype -no-feature-sharedmemory -no-feature-systemsemaphore -no-feature-process
    -no-feature-jalalicalendar -no-feature-islamiccivilcalendar -no-feature-hijricalendar
    -no-feature-filesystemwatcher)

# What the program needs to build and run.
PAQUETS_PROGRAMME=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev fonts-comic-neue)
# The screen-reader tests, of the program and of the page: a virtual screen with a window manager, the accessibility
# bus, and Orca with a speech server and synthesiser.
PAQUETS_LECTEUR=(xvfb xauth dbus at-spi2-core python3 python3-pyatspi openbox x11-utils xdotool orca speech-dispatcher
                 speech-dispatcher-espeak-ng espeak-ng)
# What the tests need on top: the screen reader's, the window managers and compositors of the schools' desktops and
# what reads them, Qt's Wayland platform, and the packaging checks.
PAQUETS_TESTS=("${PAQUETS_LECTEUR[@]}" dbus-x11 python3-xlib xclip mutter kwin-x11 kwin-style-breeze xfwm4 xwayland
               kwin-wayland weston qt6-wayland desktop-file-utils appstream mandoc man-db dpkg-dev file imagemagick)
# The Debian packages (scripts/paquet) and their as-installed tests (scripts/autopkgtest).
PAQUETS_EMPAQUETAGE=(build-essential dpkg-dev debhelper lintian appstream mandoc man-db)
PAQUETS_AUTOPKGTEST=(autopkgtest mmdebstrap uidmap dpkg-dev)
# The Windows build (scripts/windows): MinGW-w64, with Debian's Qt tools (moc, rcc, uic) of the same version as the
# host Qt.
PAQUETS_WINDOWS=(cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools qt6-base-dev qt6-base-dev-tools
                 qt6-svg-dev dpkg-dev xz-utils fonts-comic-neue)
# The MSI (Debian's wixl, and libmsi to date it) and the zip.
PAQUETS_INSTALLEURS=(wixl wixl-data msitools gir1.2-libmsi-1.0 python3 python3-gi)
# The tests under Wine: the offscreen font folder, and for the real window a private X server with a session bus,
# openbox, and what drives and reads it (the driven tests' shared helpers import GLib).
PAQUETS_WINE=(wine wine64 fonts-dejavu-core xvfb xauth dbus openbox xdotool x11-utils imagemagick python3 python3-xlib
              python3-gi "${PAQUETS_INSTALLEURS[@]}")
# The web page (scripts/web): its Debian 13 root is made with debootstrap, its files are compressed beside themselves
# with Brotli. The browser tests drive Debian's Chromium (its DevTools protocol) and Firefox ESR (WebDriver BiDi) with
# a WebSocket client, and WebKitGTK, Safari's engine, through its WebDriver on a private X server; they import GLib
# (the tests' shared helpers) and read the screenshots with PIL.
PAQUETS_WEB=(debootstrap brotli)
PAQUETS_NAVIGATEUR=(chromium firefox-esr webkit2gtk-driver xvfb python3 python3-websocket python3-pil python3-gi)

installe_paquets() {
    local manquants=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || manquants+=("$p")
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    echo "Installation des paquets manquants : ${manquants[*]}"
    # Another apt or dpkg at work on the machine is waited for, not a failure. apt-get update does not wait for the
    # lock of the package lists: two of our scripts at once (scripts/caches starts two) take turns instead.
    sous_verrou "$CACHE/paquets.verrou" apt_installe "${manquants[@]}"
}

apt_installe() {
    en_root apt-get -o DPkg::Lock::Timeout=600 update -qq
    en_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "$@"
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

# sous_verrou FILE COMMAND...: runs COMMAND holding FILE's lock, so that two scripts never fill one cache at once
# (a warm-up in the background and a build that needs its result); the second waits for the first.
sous_verrou() {
    local verrou="$1"
    shift
    mkdir -p "$(dirname "$verrou")"
    {
        if ! flock -n 9; then
            echo "(attente de $(basename "$verrou" .verrou), en cours ailleurs)"
            flock 9
        fi
        "$@"
    } 9>"$verrou"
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
