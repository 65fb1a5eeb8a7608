// Every window of the program comes up in front of the others when shown.
#pragma once

class QCoreApplication;

namespace zandle::platform {

// From now on, each top-level window of the application is put on top of
// the stack of windows as it is shown, the second time as the first. A
// window keeps its place in the stack while it is hidden; without a window
// manager nobody raises it when it is mapped again, and a window raised in
// the meantime (the host, activated for a paste) would cover it. Popups and
// tooltips are left to the toolkit.
void raiseWindowsWhenShown(QCoreApplication &application);

} // namespace zandle::platform
