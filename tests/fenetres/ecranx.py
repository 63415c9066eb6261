# SPDX-License-Identifier: GPL-3.0-or-later
"""What the X server and the window manager report of a program's windows, read with python-xlib:
the client list, states, window types, transient parents, frame extents, and pixels."""

from collections import Counter

from Xlib import X, Xutil, display, error, protocol

AJOUTE, ENLEVE = 1, 0  # _NET_WM_STATE client message actions
MAXIMISE = ("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ")


class EcranX:
    def __init__(self, nom):
        self.d = display.Display(nom)
        self.racine = self.d.screen().root
        ecran = self.d.screen()
        self.taille = (ecran.width_in_pixels, ecran.height_in_pixels)

    def fermer(self):
        self.d.close()

    def atome(self, nom):
        return self.d.intern_atom(nom)

    def fenetre(self, identifiant):
        return self.d.create_resource_object("window", identifiant)

    def valeurs(self, identifiant, nom):
        """The values of a property of a window, [] when it has none."""
        try:
            p = self.fenetre(identifiant).get_full_property(self.atome(nom), X.AnyPropertyType)
        except Exception:  # pylint: disable=broad-except
            return []  # the window went meanwhile
        return list(p.value) if p is not None else []

    def noms(self, identifiant, nom):
        return {self.d.get_atom_name(a) for a in self.valeurs(identifiant, nom)}

    def titre(self, identifiant):
        v = self.valeurs(identifiant, "_NET_WM_NAME")
        return bytes(v).decode("utf-8", "replace") if v else None

    # -- the program's windows, as the window manager lists them ------------------------------

    def clients(self, pid):
        """The windows of the process that the window manager manages. xfwm4 leaves the stacking
        list unset until the stacking first changes: its plain list then stands in."""
        liste = (self.valeurs(self.racine.id, "_NET_CLIENT_LIST_STACKING")
                 or self.valeurs(self.racine.id, "_NET_CLIENT_LIST"))
        return [w for w in liste if self.valeurs(w, "_NET_WM_PID") == [pid]]

    def pile(self, pid):
        """The mapped windows of the process, bottom to top, as the X server stacks the frames
        the window manager put them in."""
        ordre = [f.id for f in self.racine.query_tree().children]
        rangs = {w: ordre.index(self.sommet(w)) for w in self.clients(pid) if self.montree(w)}
        return sorted(rangs, key=rangs.get)

    def sommet(self, identifiant):
        """The child of the root window that holds the window: the window manager's frame."""
        f = self.fenetre(identifiant)
        while True:
            parent = f.query_tree().parent
            if parent.id == self.racine.id:
                return f.id
            f = parent

    def client(self, pid, titre=None, genre=None):
        """The first managed and mapped window of pid with that caption or window type."""
        for w in self.clients(pid):
            if titre is not None and self.titre(w) != titre:
                continue
            if genre is not None and "_NET_WM_WINDOW_TYPE_" + genre not in self.types(w):
                continue
            if self.montree(w):
                return w
        return None

    def menus(self, pid):
        """The pop-up windows of the process on screen (menus, tooltips): the mapped windows that
        no window manager frames (override-redirect)."""
        return [f.id for f in self.racine.query_tree().children
                if self.valeurs(f.id, "_NET_WM_PID") == [pid] and self.montree(f.id)
                and f.get_attributes().override_redirect]

    def montree(self, identifiant):
        try:
            return self.fenetre(identifiant).get_attributes().map_state == X.IsViewable
        except Exception:  # pylint: disable=broad-except
            return False

    def etats(self, identifiant):
        return self.noms(identifiant, "_NET_WM_STATE")

    def types(self, identifiant):
        return self.noms(identifiant, "_NET_WM_WINDOW_TYPE")

    def parent(self, identifiant):
        """The window it is transient for (WM_TRANSIENT_FOR), or None."""
        v = self.valeurs(identifiant, "WM_TRANSIENT_FOR")
        return v[0] if v else None

    def active(self):
        v = self.valeurs(self.racine.id, "_NET_ACTIVE_WINDOW")
        return v[0] if v else None

    def entreesTaches(self, pid):
        """The program's task-bar entries, counted as task lists do: every mapped window, unless
        it skips the task bar or is a dialog or utility window transient for another mapped
        window of the program."""
        fenetres = [w for w in self.clients(pid) if self.montree(w)]
        entrees = []
        for w in fenetres:
            if "_NET_WM_STATE_SKIP_TASKBAR" in self.etats(w):
                continue
            secondaire = self.types(w) & {"_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_UTILITY"}
            if secondaire and self.parent(w) in fenetres and self.parent(w) != w:
                continue
            entrees.append(w)
        return entrees

    # -- geometry -----------------------------------------------------------------------------

    def extents(self, identifiant):
        """The frame's left, right, top and bottom widths, as the window manager reports them."""
        v = self.valeurs(identifiant, "_NET_FRAME_EXTENTS")
        return tuple(v) if len(v) == 4 else None

    def cadre(self, identifiant):
        """The outer frame (x, y, width, height): the client area grown by the frame extents."""
        e = self.extents(identifiant)
        if e is None:
            return None
        f = self.fenetre(identifiant)
        g = f.get_geometry()
        t = f.translate_coords(self.racine, 0, 0)
        gauche, droite, haut, bas = e
        return (-t.x - gauche, -t.y - haut, g.width + gauche + droite, g.height + haut + bas)

    # -- asking the window manager ------------------------------------------------------------

    def demandeEtat(self, identifiant, action, *etats):
        atomes = [self.atome(e) for e in etats] + [0, 0]
        message = protocol.event.ClientMessage(window=self.fenetre(identifiant),
                                               client_type=self.atome("_NET_WM_STATE"),
                                               data=(32, [action, atomes[0], atomes[1], 1, 0]))
        self.racine.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.flush()

    def demandeActive(self, identifiant):
        """Asks the window manager to activate the window, as a task bar does: a window manager
        that prevents focus stealing (mutter) leaves a window mapped by another client inactive."""
        message = protocol.event.ClientMessage(window=self.fenetre(identifiant),
                                               client_type=self.atome("_NET_ACTIVE_WINDOW"),
                                               data=(32, [2, X.CurrentTime, 0, 0, 0]))
        self.racine.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.flush()

    def demandeFermeture(self, identifiant):
        """Asks the window manager to close the window, as a task bar's menu does."""
        message = protocol.event.ClientMessage(window=self.fenetre(identifiant),
                                               client_type=self.atome("_NET_CLOSE_WINDOW"),
                                               data=(32, [X.CurrentTime, 2, 0, 0, 0]))
        self.racine.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.flush()

    # -- the title bar ------------------------------------------------------------------------

    def encreTitre(self, identifiant):
        """How many pixel columns of the title bar hold something drawn (the window menu icon,
        the caption, the buttons) rather than the bar's background."""
        x, y, largeur, _ = self.cadre(identifiant)
        gauche, droite, haut, _ = self.extents(identifiant)
        hauteur = haut - 2  # the title bar, inside the frame's top border
        try:
            image = self.racine.get_image(x + gauche, y + 1, largeur - gauche - droite, hauteur,
                                          X.ZPixmap, 0xFFFFFFFF).data
        except error.BadMatch:
            # XWayland has no picture of its root window: the frame window the window manager
            # draws into has the title bar.
            cadre = self.fenetre(self.sommet(identifiant))
            g = cadre.get_geometry()
            image = cadre.get_image(x + gauche - g.x, y + 1 - g.y, largeur - gauche - droite, hauteur,
                                    X.ZPixmap, 0xFFFFFFFF).data
        pas = len(image) // (hauteur * (largeur - gauche - droite))
        colonnes = set()
        n = largeur - gauche - droite
        for r in range(hauteur):
            ligne = [image[(r * n + c) * pas:(r * n + c) * pas + 3] for c in range(n)]
            fond = Counter(ligne).most_common(1)[0][0]
            colonnes.update(c for c, p in enumerate(ligne) if p != fond)
        return len(colonnes)

    def copie(self, modele, largeur, hauteur):
        """A window of our own dressed as modele (caption, type, icon, hints, parent, states such as
        modal, by which KWin chooses its buttons) but of the given client size, fixed; mapped.
        Returns its id; detruis() it afterwards."""
        f = self.racine.create_window(0, 0, largeur, hauteur, 0, X.CopyFromParent, X.InputOutput,
                                      X.CopyFromParent, background_pixel=self.d.screen().white_pixel)
        for nom in ("_NET_WM_NAME", "_NET_WM_WINDOW_TYPE", "_NET_WM_ICON", "_MOTIF_WM_HINTS",
                    "WM_TRANSIENT_FOR", "_NET_WM_STATE"):
            p = self.fenetre(modele).get_full_property(self.atome(nom), X.AnyPropertyType)
            if p is not None:
                valeur = p.value
                if nom == "_NET_WM_NAME":
                    # KWin numbers a caption that another window shows ("nom <2>"): a
                    # combining grapheme joiner, which draws nothing and which KWin keeps (it drops
                    # characters it deems unprintable), makes the copy's caption its own.
                    valeur = bytes(valeur) + "\u034f".encode()
                f.change_property(self.atome(nom), p.property_type, p.format, valeur)
        f.set_wm_normal_hints(flags=Xutil.PMinSize | Xutil.PMaxSize, min_width=largeur,
                              min_height=hauteur, max_width=largeur, max_height=hauteur)
        f.map()
        self.d.flush()
        return f.id

    def detruis(self, identifiant):
        self.fenetre(identifiant).destroy()
        self.d.flush()

