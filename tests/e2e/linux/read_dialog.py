#!/usr/bin/python3
# Prints the texts of the window titled TITLE of process PID, read through the accessibility bus,
# once it shows; exit status 1 when none shows within SECONDS. With "icons", also a line
# "icon: NAME WxH" for each image, NAME being GTK's name for the icon it shows.
#   read_dialog.py PID TITLE [SECONDS [icons]]
import sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib

def texts(node, out, depth=0):
    if depth > 30: return
    try:
        role = node.get_role()
    except Exception:
        return
    if role == Atspi.Role.LABEL:
        name = node.get_name()
        if name: out.append(name)
    elif role == Atspi.Role.ICON and with_icons:
        # GTK names an image after the icon it shows ("dialog-information" is "Information").
        size = node.get_image_size()
        out.append("icon: %s %dx%d" % (node.get_image_description() or node.get_name() or "?", size.x, size.y))
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None: texts(child, out, depth + 1)

pid, title, seconds = int(sys.argv[1]), sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 20
with_icons = len(sys.argv) > 4 and sys.argv[4] == "icons"
end = time.time() + seconds
while time.time() < end:
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None: continue
        try:
            if app.get_process_id() != pid: continue
        except Exception:
            continue
        # A window can go between two calls (the progress dialog closes as the box opens): look again.
        try:
            for j in range(app.get_child_count()):
                win = app.get_child_at_index(j)
                if win is not None and win.get_name() == title:
                    out = []
                    texts(win, out)
                    if out:
                        print("\n".join(out))
                        sys.exit(0)
        except GLib.Error:
            pass
    time.sleep(0.2)
sys.exit(1)
