# SPDX-License-Identifier: GPL-3.0-or-later
"""A private desktop without a screen: an X server (Xvfb), a session bus and, on request, the
accessibility bus, plus the programs started on it. Everything is ended by fermer(), also after a
failure: each process runs in its own process group, which is killed whole.

Used by the AT-SPI tests, the screen-reader test (which also asks for a window manager) and the
start-up benchmark (which runs without the accessibility bus). Nothing here imports pyatspi: its
library reads DISPLAY and the bus address when it is loaded.
"""

import ctypes
import glob
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

XVFB = "/usr/bin/Xvfb"
DBUS_DAEMON = "/usr/bin/dbus-daemon"
LANCEUR_ATSPI = "/usr/libexec/at-spi-bus-launcher"
XPROP = "/usr/bin/xprop"

# The window managers of the pupils' desktops, as Debian starts them on an X server of their own.
GESTIONNAIRES = {
    "openbox": ["/usr/bin/openbox", "--sm-disable"],
    "mutter": ["/usr/bin/mutter", "--x11", "--replace", "--sm-disable"],
    "kwin": ["/usr/bin/kwin_x11", "--replace"],
    "xfwm4": ["/usr/bin/xfwm4", "--replace", "--sm-client-disable"],
}
# A GNOME Wayland session as a program without Wayland support sees it: mutter, headless, with
# its own X server (XWayland) for such programs.
XWAYLAND = "mutter-xwayland"
MUTTER_XWAYLAND = ["/usr/bin/mutter", "--headless", "--wayland", "--virtual-monitor", "{taille}",
                   "--wayland-display", "wayland-nombrillon", "--sm-disable"]
# The Wayland compositors of the schools' desktops, headless, with a screen of {largeur} x {hauteur}
# and their socket named {socket}. /usr/bin/kwin_wayland carries a file capability that makes it
# fail where a process may not raise its limits: a copy of it, which has none, is run instead.
SOCKET = "wayland-nombrillon"
COMPOSITEURS = {
    "kwin": ["/usr/bin/kwin_wayland", "--virtual", "--width", "{largeur}", "--height", "{hauteur}",
             "--socket", "{socket}"],
    "mutter": ["/usr/bin/mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
               "{largeur}x{hauteur}", "--wayland-display", "{socket}", "--sm-disable"],
    "weston": ["/usr/bin/weston", "--backend=headless-backend.so", "--width={largeur}",
               "--height={hauteur}", "--socket={socket}", "--idle-time=0", "--no-config"],
}
# The same compositors drawing into a window of an X server of our own, whose pixels can be read:
# they place and draw windows as they do on a screen.
IMBRIQUES = {
    "mutter": ["/usr/bin/mutter", "--nested", "--wayland", "--no-x11", "--wayland-display", "{socket}",
               "--sm-disable"],
    "weston": ["/usr/bin/weston", "--backend=x11-backend.so", "--width={largeur}", "--height={hauteur}",
               "--socket={socket}", "--idle-time=0", "--no-config"],
}

# A session bus that starts nothing by activation: what runs on it is only what we start. With
# the usual configuration a program asking for a desktop service (KDE's global shortcuts, the
# accessibility bus itself) would have it started behind our back.
CONFIG_BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dossier}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _meurtAvecLeParent():
    # Runs in the child between fork and exec: should the driver itself be killed outright
    # (no finally block runs then), its direct children go with it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


class EchecBureau(RuntimeError):
    pass


class Indisponible(EchecBureau):
    """A desktop that cannot start on this machine: the test is skipped, in the desktop's own
    words, rather than passed or failed."""


CODE_IGNORE = 77  # what a test returns when it is skipped (CTest's SKIP_RETURN_CODE)


def journal(chemin, lignes=6):
    """The last lines of a log file, on one line."""
    try:
        with open(chemin, encoding="utf-8", errors="replace") as f:
            return " | ".join(l.strip() for l in f.read().splitlines()[-lignes:] if l.strip())
    except OSError:
        return ""


def _litLigne(fd, delai, quoi):
    """Reads one line from fd, waiting at most delai seconds."""
    limite = time.monotonic() + delai
    recu = b""
    while not recu.endswith(b"\n"):
        reste = limite - time.monotonic()
        if reste <= 0 or not select.select([fd], [], [], reste)[0]:
            raise EchecBureau(f"{quoi} n'a pas répondu en {delai} s")
        morceau = os.read(fd, 256)
        if not morceau:
            raise EchecBureau(f"{quoi} s'est arrêté au démarrage")
        recu += morceau
    return recu.decode().strip()


class Bureau:
    """with Bureau(accessibilite=True) as b: b.lance([...]) ..."""

    def __init__(self, accessibilite=True, delaiDemarrage=30.0, ecran="1366x768x24", fenetres=False,
                 compositeur=None, imbrique=False):
        """fenetres: also start a window manager, as on the pupils' desktops (True or a name of
        GESTIONNAIRES, or XWAYLAND: then mutter is the X server as well), with a private HOME for
        what it and the programs started later would read or write there. compositeur: a name
        of COMPOSITEURS, a Wayland desktop with no X server for the programs; with imbrique, a
        compositor of IMBRIQUES drawing into an X server of its own (affichageX)."""
        self.accessibilite = accessibilite
        self.fenetres = fenetres
        self.ecran = ecran  # width x height x depth of the virtual screen
        self.delai = delaiDemarrage
        self._processus = []  # (description, Popen), in order of start
        self._lecteurs = []  # pipe ends that must stay open while their writer runs
        self.dossier = tempfile.mkdtemp(prefix="bureau-")
        self.env = {}
        self.gestionnaire = "openbox" if fenetres is True else fenetres or None
        self.compositeur = compositeur
        self.imbrique = imbrique
        self.affichageX = None
        self.journalCompositeur = None

    # -- start-up ---------------------------------------------------------------------------

    def __enter__(self):
        try:
            self._demarre()
        except BaseException:
            self.fermer()
            raise
        return self

    def __exit__(self, *exc):
        self.fermer()
        return False

    def _demarre(self):
        runtime = os.path.join(self.dossier, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {"XDG_RUNTIME_DIR": runtime}
        if self.fenetres:
            maison = os.path.join(self.dossier, "maison")
            os.mkdir(maison, 0o700)
            self.env["HOME"] = maison
        else:
            # The program starts at the zoom kept there: every desktop starts from none.
            self.env["XDG_CONFIG_HOME"] = os.path.join(self.dossier, "config")
        if self.compositeur:
            if self.imbrique:
                self._demarreX()
                # The programs see the Wayland display alone.
                self.affichageX = self.env.pop("DISPLAY")
            self._demarreBus()
            self._demarreCompositeur()
        elif self.gestionnaire == XWAYLAND:
            self._demarreBus()
            self._demarreXwayland()
        else:
            self._demarreX()
            self._demarreBus()
        if self.accessibilite:
            self._demarreBusAccessibilite()
        if self.gestionnaire in GESTIONNAIRES:
            self._demarreGestionnaire()

    def _demarreX(self):
        lecture, ecriture = os.pipe()
        try:
            self._ajoute("Xvfb", [XVFB, "-displayfd", str(ecriture), "-screen", "0", self.ecran,
                                  "-nolisten", "tcp", "-noreset"],
                         pass_fds=(ecriture,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(ecriture)
        # Xvfb writes the display number once it accepts connections; closing our end early
        # would kill it with SIGPIPE, so the pipe stays open as long as the server runs.
        self._lecteurs.append(lecture)
        self.env["DISPLAY"] = ":" + _litLigne(lecture, self.delai, "Xvfb")

    def _demarreBus(self):
        config = os.path.join(self.dossier, "session.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(CONFIG_BUS.format(dossier=self.dossier))
        p = self._ajoute("dbus-daemon", [DBUS_DAEMON, "--config-file=" + config, "--nofork",
                                         "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = _litLigne(p.stdout.fileno(), self.delai, "dbus-daemon")

    def _demarreBusAccessibilite(self):
        # The launcher starts the accessibility bus and its registry in its own process group.
        self._ajoute("at-spi-bus-launcher", [LANCEUR_ATSPI, "--launch-immediately"],
                     env=self.environnement(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A program started before the launcher owns its name would find no accessibility bus.
        attendsQue(lambda: self._nomPossede("org.a11y.Bus"), self.delai,
                   "le bus d'accessibilité (org.a11y.Bus)")

    def _demarreGestionnaire(self):
        nom = self.gestionnaire
        argv = GESTIONNAIRES[nom]
        if not os.access(argv[0], os.X_OK):
            raise Indisponible(f"{argv[0]} n'est pas installé")
        chemin = os.path.join(self.dossier, nom + ".log")
        with open(chemin, "wb") as log:
            p = self._ajoute(nom, argv, env=self.environnement(), stdout=log, stderr=subprocess.STDOUT)

        # A window manager marks the root window once it manages windows: a window mapped before
        # that would be neither framed nor given the focus.
        self._attendsPret(p, nom, chemin, self._gestionnaireActif, f"le gestionnaire de fenêtres ({nom})")

    def _attendsPret(self, p, nom, chemin, pret, quoi):
        """Waits until pret() gives something true for the server p just started, and returns it.
        A server that stops, or is not ready in time, makes the test skipped: Indisponible, with
        the end of its log chemin."""
        def essai():
            if p.poll() is not None:
                raise Indisponible(f"{nom} s'est arrêté au démarrage (code {p.returncode}) : {journal(chemin)}")
            return pret()
        try:
            return attendsQue(essai, self.delai, quoi, pas=0.05)
        except Indisponible:
            raise
        except EchecBureau as e:
            raise Indisponible(f"{e} : {journal(chemin)}") from None

    def _demarreCompositeur(self):
        nom = self.compositeur
        largeur, hauteur = self.ecran.split("x")[:2]
        argv = [a.format(largeur=largeur, hauteur=hauteur, socket=SOCKET)
                for a in (IMBRIQUES if self.imbrique else COMPOSITEURS)[nom]]
        if not os.access(argv[0], os.X_OK):
            raise Indisponible(f"{argv[0]} n'est pas installé")
        if nom == "kwin":
            copie = os.path.join(self.dossier, "kwin_wayland")
            shutil.copyfile(argv[0], copie)  # the file capability is not copied
            os.chmod(copie, 0o755)
            argv[0] = copie
        self.journalCompositeur = os.path.join(self.dossier, nom + ".log")
        # KWin is a Qt program: the platform the tests give their own Qt programs is not its.
        env = self.environnement()
        env.pop("QT_QPA_PLATFORM", None)
        if self.imbrique:
            env.update(DISPLAY=self.affichageX, MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{largeur}x{hauteur}")
        with open(self.journalCompositeur, "wb") as log:
            p = self._ajoute(nom, argv, env=env, stdout=log, stderr=subprocess.STDOUT)
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], SOCKET)
        self._attendsPret(p, nom, self.journalCompositeur, lambda: os.path.exists(socket),
                          f"le compositeur ({nom})")
        self.env["WAYLAND_DISPLAY"] = SOCKET

    def _demarreXwayland(self):
        argv = [a.format(taille="x".join(self.ecran.split("x")[:2])) for a in MUTTER_XWAYLAND]
        if not os.access(argv[0], os.X_OK) or not os.access("/usr/bin/Xwayland", os.X_OK):
            raise Indisponible("mutter ou Xwayland n'est pas installé")
        chemin = os.path.join(self.dossier, "mutter.log")
        with open(chemin, "wb") as log:
            p = self._ajoute("mutter", argv, env=self.environnement(), stdout=log, stderr=subprocess.STDOUT)

        # mutter names the X display it serves in its log, and lets in only the clients that
        # hold its key.
        def affichage():
            with open(chemin, encoding="utf-8", errors="replace") as f:
                trouve = re.search(r"Using public X11 display (:[0-9]+)", f.read())
            return trouve and trouve.group(1)
        self.env["DISPLAY"] = self._attendsPret(p, "mutter", chemin, affichage, "le serveur X de mutter")
        cles = glob.glob(os.path.join(self.env["XDG_RUNTIME_DIR"], ".mutter-Xwaylandauth.*"))
        if cles:
            self.env["XAUTHORITY"] = cles[0]
        attendsQue(self._gestionnaireActif, self.delai, "le gestionnaire de fenêtres (mutter)", pas=0.05)

    def _gestionnaireActif(self):
        r = subprocess.run([XPROP, "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.environnement(),
                           capture_output=True, text=True, timeout=10, check=False)
        return r.returncode == 0 and "window id #" in r.stdout

    def _nomPossede(self, nom):
        r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                            "string:" + nom],
                           env=self.environnement(), capture_output=True, text=True, timeout=10,
                           check=False)
        return r.returncode == 0 and "boolean true" in r.stdout

    def _ajoute(self, description, argv, **options):
        options.setdefault("stdin", subprocess.DEVNULL)
        p = subprocess.Popen(argv, start_new_session=True, preexec_fn=_meurtAvecLeParent, **options)
        self._processus.append((description, p))
        return p

    # -- use --------------------------------------------------------------------------------

    def environnement(self, **supplement):
        """The process environment of a program on this desktop, with the given additions."""
        env = dict(os.environ)
        for variable in (("DISPLAY",) if self.compositeur else ()) + ("WAYLAND_DISPLAY", "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                         "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER"):
            env.pop(variable, None)
        if "HOME" in self.env:
            # The private HOME holds every user folder: none may point elsewhere.
            for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
                env.pop(variable, None)
        env.update(self.env)
        env.update(supplement)
        return env

    def lance(self, argv, description=None, erreurs=None, **supplement):
        """Starts a program on this desktop, in its own process group; returns its Popen. erreurs:
        a file that takes its standard error."""
        return self._ajoute(description or os.path.basename(argv[0]), argv, stderr=erreurs,
                            env=self.environnement(**supplement))

    def arrete(self, p, delai=5.0):
        """Ends one started process and its group: SIGTERM, then SIGKILL after delai."""
        for sig, attente in ((signal.SIGTERM, delai), (signal.SIGKILL, delai)):
            try:
                os.killpg(p.pid, sig)
            except ProcessLookupError:
                pass
            try:
                p.wait(timeout=attente)
                break
            except subprocess.TimeoutExpired:
                continue
        # Whatever the group leader left behind goes too.
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self._processus = [(d, q) for d, q in self._processus if q is not p]
        for flux in (p.stdout, p.stderr):
            if flux:
                flux.close()

    def fermer(self):
        """Ends every process, the latest started first, and removes the private folder."""
        while self._processus:
            self.arrete(self._processus[-1][1])
        for fd in self._lecteurs:
            os.close(fd)
        self._lecteurs = []
        shutil.rmtree(self.dossier, ignore_errors=True)


def attendsQue(condition, delai, quoi, pas=0.02):
    """Polls condition() until it returns a true value, which it returns; fails after delai s."""
    limite = time.monotonic() + delai
    while True:
        resultat = condition()
        if resultat:
            return resultat
        if time.monotonic() >= limite:
            raise EchecBureau(f"délai dépassé ({delai} s) en attendant {quoi}")
        time.sleep(pas)
