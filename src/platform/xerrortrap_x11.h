// Scoped recording of X errors, so that a window that is gone cannot end the process.
//
// Include this only from *_x11.cpp files and only after every Qt header.
#pragma once

#include <X11/Xlib.h>

namespace zandle::platform {

// Records the X errors of our own displays instead of letting Xlib end the
// process; errors of other displays (Qt's) go on to the handler that was in
// place. Scoped and nestable: every trap syncs its display when it ends, so
// that the errors of its requests arrive while it is there; the outermost
// one installs the handler and puts the old one back.
class XErrorTrap
{
public:
    explicit XErrorTrap(Display *display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap &) = delete;
    XErrorTrap &operator=(const XErrorTrap &) = delete;

    // Forgets the errors recorded so far.
    void clear();
    // Syncs with the server and tells whether an error arrived since the
    // trap began or since the last clear().
    bool failed();

    // Our displays: errors of these are recorded, never fatal.
    static void watch(Display *display);
    static void unwatch(Display *display);

private:
    Display *m_display;
    unsigned long m_baseline = 0;
};

} // namespace zandle::platform
