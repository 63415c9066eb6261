# SPDX-License-Identifier: GPL-3.0-or-later
"""A private desktop without a screen: an X server (Xvfb), a session bus and, on request, the
accessibility bus, plus the programs started on it. Everything is ended by fermer(), also after a
failure: each process runs in its own process group, which is killed whole.

Used by the AT-SPI tests, the screen-reader test (which also asks for a window manager) and the
start-up benchmark (which runs without the accessibility bus). Nothing here imports pyatspi: its
library reads DISPLAY and the bus address when it is loaded.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

XVFB = "/usr/bin/Xvfb"
DBUS_DAEMON = "/usr/bin/dbus-daemon"
LANCEUR_ATSPI = "/usr/libexec/at-spi-bus-launcher"
OPENBOX = "/usr/bin/openbox"
XPROP = "/usr/bin/xprop"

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

    def __init__(self, accessibilite=True, delaiDemarrage=30.0, ecran="1366x768x24", fenetres=False):
        """fenetres: also start a window manager (openbox), as on the pupils' desktops, with a
        private HOME for what it and the programs started later would read or write there."""
        self.accessibilite = accessibilite
        self.fenetres = fenetres
        self.ecran = ecran  # width x height x depth of the virtual screen
        self.delai = delaiDemarrage
        self._processus = []  # (description, Popen), in order of start
        self._lecteurs = []  # pipe ends that must stay open while their writer runs
        self.dossier = tempfile.mkdtemp(prefix="bureau-")
        self.env = {}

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
        self._demarreX()
        self._demarreBus()
        if self.accessibilite:
            self._demarreBusAccessibilite()
        if self.fenetres:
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
        self._ajoute("openbox", [OPENBOX, "--sm-disable"], env=self.environnement(),
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Openbox marks the root window once it manages windows: a window mapped before that
        # would be neither framed nor given the focus.
        attendsQue(self._gestionnaireActif, self.delai, "le gestionnaire de fenêtres (openbox)", pas=0.05)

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
        for variable in ("WAYLAND_DISPLAY", "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                         "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER"):
            env.pop(variable, None)
        if "HOME" in self.env:
            # The private HOME holds every user folder: none may point elsewhere.
            for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
                env.pop(variable, None)
        env.update(self.env)
        env.update(supplement)
        return env

    def lance(self, argv, description=None, **supplement):
        """Starts a program on this desktop, in its own process group; returns its Popen."""
        return self._ajoute(description or os.path.basename(argv[0]), argv,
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
