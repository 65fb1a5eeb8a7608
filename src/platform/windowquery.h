// The windows of the screen as the window inspector asks about them: the one
// under the pointer, its parent or owner, its class name and its text.
#pragma once

#include "desktop.h"

#include <QString>

#include <memory>

namespace zandle::platform {

// The characters of a window's text that the window inspector shows, at
// most: what it reads into its 64-character buffer.
inline constexpr int shownTextLength = 63;

// Questions about any window of the screen, whichever program owns it. A
// window that is gone, or 0, has no parent, no class and no text. The X11
// implementation lives in windowquery_x11.cpp; tests put a fake in its place.
class WindowQuery
{
public:
    virtual ~WindowQuery() = default;

    // The window under the pointer: the deepest child window there, or the
    // top-level itself where its frame or title bar is under the pointer (a
    // window manager's frame is no window of the programmer's), the root
    // window over the bare desktop, 0 when the pointer is on another screen.
    virtual WindowId windowAtPointer() = 0;

    // The parent as a program sees it: the parent window of a child window,
    // the owner of a top-level that has one (a dialog's or a pop-up menu's),
    // 0 for any other top-level and for the root window.
    virtual WindowId parentOf(WindowId window) = 0;

    // The class of a top-level (the class half of its WM_CLASS); empty for
    // a window that has none.
    virtual QString classNameOf(WindowId window) = 0;

    // The window's title, or at least its first shownTextLength characters
    // (an implementation reads no more of a long title than that); empty
    // when it has none.
    virtual QString textOf(WindowId window) = 0;
};

// The windows of the X display the application runs on; null when it does
// not run on X11.
std::unique_ptr<WindowQuery> makeX11WindowQuery();

} // namespace zandle::platform
