#!/usr/bin/python3
# The host program's hand inside LibreOffice: connects to soffice over its
# URP socket, follows the Basic IDE's frame, keeps the Add-Ins menu in its
# menu bar, and reports the menu's clicks. It speaks JSON, one object a line:
# commands on stdin, answers and events on stdout.
#
# Nothing of this process is left inside soffice when it ends: the menu calls
# a user macro (not a dispatch interceptor of ours), the clipboard is never
# used from here, and no module is ever inserted while the IDE is open.
import json
import os
import select
import socket
import sys
import tempfile
import threading
import time

import uno
import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.datatransfer import DataFlavor, XTransferable

IDE_SERVICE = "com.sun.star.script.BasicIDE"
MENUBAR = "private:resource/menubar/menubar"
SYSTEM_XWINDOW = 6
MACRO_FILE = "zandle_menu.py"
ADDINS_URL = "vnd.zandle:AddIns"

out_lock = threading.Lock()


def emit(obj):
    with out_lock:
        sys.stdout.write(json.dumps(obj) + "\n")
        sys.stdout.flush()


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def insert(container, index, props):
    uno.invoke(container, "insertByIndex",
               (index, uno.Any("[]com.sun.star.beans.PropertyValue", props)))


class PlainText(unohelper.Base, XTransferable):
    def __init__(self, text):
        self.text = text

    def getTransferData(self, flavor):
        return self.text

    def getTransferDataFlavors(self):
        flavor = DataFlavor()
        flavor.MimeType = "text/plain;charset=utf-16"
        flavor.HumanPresentableName = "Unicode-Text"
        flavor.DataType = uno.getTypeByName("string")
        return (flavor,)

    def isDataFlavorSupported(self, flavor):
        return flavor.MimeType.startswith("text/plain")


class Bridge:
    def __init__(self, port, library, module):
        self.port = port
        self.library = library
        self.module = module
        self.items = []  # [number, caption, enabled]
        self.frame = None
        self.applied = None
        self.click_socket = None

    def connect(self, bound):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        url = "uno:socket,host=localhost,port=%d;urp;StarOffice.ComponentContext" % self.port
        end = time.monotonic() + bound
        while True:
            try:
                self.ctx = resolver.resolve(url)
                break
            except Exception:
                if time.monotonic() > end:
                    raise
                emit({"event": "alive"})
                time.sleep(0.1)
        self.smgr = self.ctx.ServiceManager
        self.desktop = self.smgr.createInstanceWithContext("com.sun.star.frame.Desktop", self.ctx)
        self.dispatcher = self.smgr.createInstanceWithContext(
            "com.sun.star.frame.DispatchHelper", self.ctx)
        self.libraries = self.smgr.createInstanceWithContext(
            "com.sun.star.script.ApplicationScriptLibraryContainer", self.ctx)

    # The user macro that the menu's items call: it tells this process over
    # a socket of the user's own, and does nothing when nobody listens.
    def install_macro(self):
        subst = self.smgr.createInstanceWithContext(
            "com.sun.star.util.PathSubstitution", self.ctx)
        user = uno.fileUrlToSystemPath(subst.substituteVariables("$(user)", True))
        folder = os.path.join(user, "Scripts", "python")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, MACRO_FILE)
        # In a folder of the user's own, of a fixed name, that a sandboxed
        # LibreOffice can be given (xdg-run/zandle-lohost).
        runtime = os.environ.get("XDG_RUNTIME_DIR")
        if runtime:
            sockets = os.path.join(runtime, "zandle-lohost")
            os.makedirs(sockets, mode=0o700, exist_ok=True)
        else:
            sockets = tempfile.mkdtemp(prefix="zandle-lohost-")
        self.socket_path = os.path.join(sockets, "%d.sock" % os.getpid())
        text = (
            "# Written by the host program of The Zandle: the Add-Ins menu's clicks.\n"
            "import socket\n"
            "def _tell(n):\n"
            "    s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)\n"
            "    try:\n"
            "        s.sendto(str(n).encode(), %r)\n"
            "    except OSError:\n"
            "        pass\n"
            "    finally:\n"
            "        s.close()\n" % self.socket_path)
        for n in range(1, 33):
            text += "def item%d(*args):\n    _tell(%d)\n" % (n, n)
        text += "g_exportedScripts = (%s)\n" % ", ".join("item%d" % n for n in range(1, 33))
        with open(path + ".new", "w") as f:
            f.write(text)
        os.replace(path + ".new", path)
        try:
            os.unlink(self.socket_path)
        except FileNotFoundError:
            pass
        self.click_socket = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        self.click_socket.bind(self.socket_path)

    def ide_frame(self):
        frames = self.desktop.getFrames()
        for i in range(frames.getCount()):
            try:
                frame = frames.getByIndex(i)
                controller = frame.getController()
                model = controller.getModel() if controller else None
                if model is not None and model.supportsService(IDE_SERVICE):
                    return frame
            except Exception:
                pass  # a frame closing as it is asked
        return None

    def appear(self):
        args = (prop("Document", ""), prop("LibName", self.library), prop("Name", self.module),
                prop("Type", "Module"))
        self.dispatcher.executeDispatch(self.desktop, ".uno:BasicIDEAppear", "", 0, args)

    def ensure_module(self):
        # Only while no IDE is open: a module inserted into an open IDE's
        # library brings soffice down.
        if self.ide_frame() is not None:
            return
        if not self.libraries.hasByName(self.library):
            self.libraries.createLibrary(self.library)
        self.libraries.loadLibrary(self.library)
        lib = self.libraries.getByName(self.library)
        if not lib.hasByName(self.module):
            lib.insertByName(self.module, "")
            self.libraries.storeLibraries()

    def module_text(self):
        frame = self.ide_frame()
        if frame is None:
            return None
        self.dispatcher.executeDispatch(frame, ".uno:StoreAllModuleSources", "", 0, ())
        self.libraries.loadLibrary(self.library)
        lib = self.libraries.getByName(self.library)
        return lib.getByName(self.module) if lib.hasByName(self.module) else None

    # The whole text replaced as an edit that the IDE can undo: pasted over
    # everything, then the IDE's own copy of it put on the clipboard, so that
    # nothing of this process stays on LibreOffice's clipboard.
    def set_module_text(self, text):
        frame = self.ide_frame()
        if frame is None:
            return False
        clipboard = self.smgr.createInstanceWithContext(
            "com.sun.star.datatransfer.clipboard.SystemClipboard", self.ctx)
        clipboard.setContents(PlainText(text), None)
        for command in (".uno:SelectAll", ".uno:Paste", ".uno:SelectAll", ".uno:Copy"):
            self.dispatcher.executeDispatch(frame, command, "", 0, ())
        return True

    def apply_menu(self, frame):
        manager = frame.LayoutManager
        bar = manager.getElement(MENUBAR)
        if bar is None:
            return
        settings = bar.getSettings(True)
        for i in range(settings.getCount()):
            entry = {p.Name: p.Value for p in settings.getByIndex(i)}
            if entry.get("CommandURL") == ADDINS_URL:
                settings.removeByIndex(i)
                break
        if self.items:
            sub = settings.createInstanceWithContext(self.ctx)
            for number, caption, enabled in self.items:
                url = ("vnd.sun.star.script:%s$item%d?language=Python&location=user"
                       % (MACRO_FILE, number))
                insert(sub, sub.getCount(), (
                    prop("CommandURL", url), prop("Label", caption.replace("&", "~")),
                    prop("Type", 0), prop("Style", 0), prop("IsVisible", True)))
            at = max(settings.getCount() - 2, 0)  # before Window and Help
            insert(settings, at, (
                prop("CommandURL", ADDINS_URL), prop("Label", "~Add-Ins"),
                prop("Type", 0), prop("ItemDescriptorContainer", sub)))
        bar.setSettings(settings)

    def poll(self):
        try:
            self.follow(self.ide_frame())
        except Exception:
            # The IDE's frame closed while it was asked ("Frame disposed"):
            # soffice itself still answers, or this raises too.
            self.desktop.getFrames()

    def follow(self, frame):
        if frame is None:
            if self.frame is not None:
                self.frame = None
                self.applied = None
                emit({"event": "ide", "open": False})
            return
        key = json.dumps(self.items)
        handle = frame.getContainerWindow().getWindowHandle(tuple([0] * 16), SYSTEM_XWINDOW)
        handle = getattr(handle, "WindowHandle", handle)
        handle = int(handle) if isinstance(handle, int) else 0
        if self.frame != handle:  # a new IDE frame: the menu goes in again
            self.frame = handle
            self.applied = None
            emit({"event": "ide", "open": True, "title": frame.Title, "window": handle})
        if self.applied != key:
            self.apply_menu(frame)
            self.applied = key
        title = frame.Title
        if title != getattr(self, "title", None):
            self.title = title
            emit({"event": "title", "title": title})

    def handle(self, line):
        request = json.loads(line)
        command = request.get("cmd")
        answer = {"answer": request.get("id")}
        if command == "menu":
            self.items = request["items"]
            self.applied = None
        elif command == "appear":
            self.ensure_module()
            self.appear()
        elif command in ("settext", "text"):
            try:
                if command == "settext":
                    answer["done"] = self.set_module_text(request["text"])
                else:
                    answer["text"] = self.module_text()
            except Exception:
                # The IDE closed meanwhile: no text; soffice itself answers.
                self.desktop.getFrames()
        elif command == "terminate":
            # Our own soffice: it ends as the user's File > Exit ends it.
            emit(answer)
            try:
                self.desktop.terminate()
            except Exception:
                pass
            raise SystemExit(0)
        elif command == "quit":
            emit(answer)
            raise SystemExit(0)
        emit(answer)


def main():
    port = int(sys.argv[1])
    library = sys.argv[2] if len(sys.argv) > 2 else "Standard"
    module = sys.argv[3] if len(sys.argv) > 3 else "Module1"
    bridge = Bridge(port, library, module)
    try:
        bridge.connect(60)
        bridge.install_macro()
    except Exception as error:  # soffice never answered
        emit({"event": "gone", "reason": str(error)})
        return 1
    emit({"event": "connected"})
    stdin = sys.stdin.fileno()
    alive = time.monotonic()
    try:
        while True:
            ready, _, _ = select.select([stdin, bridge.click_socket], [], [], 0.25)
            if bridge.click_socket in ready:
                data = bridge.click_socket.recv(64)
                emit({"event": "click", "item": int(data.decode() or 0)})
            if stdin in ready:
                line = sys.stdin.readline()
                if not line:
                    return 0
                bridge.handle(line)
            bridge.poll()
            # soffice has answered: said at least once a second, so that a
            # call that hangs in a soffice that stopped is known by silence.
            if time.monotonic() - alive >= 1:
                alive = time.monotonic()
                emit({"event": "alive"})
    except SystemExit:
        return 0
    except Exception as error:  # soffice went or stopped answering
        emit({"event": "gone", "reason": str(error)})
        return 1
    finally:
        try:
            os.unlink(bridge.socket_path)
        except (OSError, AttributeError):
            pass


if __name__ == "__main__":
    sys.exit(main())
