// The desktop services that code insertion needs: top-level windows by
// title, activation, and keystrokes that are sent and waited for.
#pragma once

#include "core/keystrokes.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zandle::platform {

using WindowId = std::uint64_t;

// The desktop as the add-in sees it. The X11 implementation lives in
// desktop_x11.cpp; tests may put a fake in its place.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // The visible top-level window whose title equals the caption, case
    // included; when none does, the topmost one whose title begins with it.
    // Hidden (unmapped) windows never match, nor does an empty caption.
    virtual std::optional<WindowId> findTopLevel(const QString &caption) = 0;

    // Raises and activates the window and waits, up to the timeout, until it
    // holds the input focus. False when it did not get it in time or is gone.
    // This program's events run while it waits.
    virtual bool activate(WindowId window, std::chrono::milliseconds timeout) = 0;

    // The window that holds the input focus now (its top-level), if any.
    virtual std::optional<WindowId> activeWindow() = 0;

    // Sends the key events to whatever window has the focus, through the
    // X server's test extension, and returns once the server has them.
    // Characters that no key of the keyboard carries are sent on spare key
    // codes, which waitProcessed() gives back once the target has them.
    // A key that cannot be sent at all raises VbError 68 naming it; keys
    // are never dropped in silence.
    virtual void sendKeys(const std::vector<keys::KeyEvent> &events) = 0;

    // Waits, up to the timeout, until the target window has handled every
    // event sent so far (round trips to the target while this program's own
    // event loop keeps running, so that it can serve the target, e.g. with
    // our clipboard). A window that cannot be asked gets a short settle time.
    // False when the target did not answer in time or is gone. What the
    // target did is done; our own view of it (the clipboard's new owner)
    // arrives through our own events.
    virtual bool waitProcessed(WindowId target, std::chrono::milliseconds timeout) = 0;
    // waitProcessed(), cut short by the first sign that the target has
    // handled the keys: once `handled` holds, one more round trip that goes
    // out after it is all that is waited for. `handled` must only hold on
    // proof that the target has acted on the last key it was sent and is
    // busy with nothing after it; until then the wait is as above.
    virtual bool waitHandled(WindowId target, std::chrono::milliseconds timeout,
                             const std::function<bool()> &handled)
    {
        (void)handled;
        return waitProcessed(target, timeout);
    }
    // Waits, up to the timeout, until the target has read every event sent
    // so far (one round trip): enough before further keys, which it handles
    // in the order sent, not a sign that it has handled these.
    virtual bool waitRead(WindowId target, std::chrono::milliseconds timeout)
    {
        return waitProcessed(target, timeout);
    }

    // The title of a top-level window, empty when it has none or is gone.
    virtual QString title(WindowId window) = 0;

    // The window that owns the clipboard, as the display server has it at
    // this moment (asked, not taken from our own events): 0 when nobody
    // owns it, nullopt when the desktop cannot tell.
    virtual std::optional<WindowId> clipboardOwner() { return std::nullopt; }
    // Takes the clipboard from whoever owns it and leaves it owned by
    // nobody; false when the desktop cannot.
    virtual bool releaseClipboard() { return false; }
    // True while this program is answering a request for its clipboard
    // that comes from the program of the window; false when the desktop
    // cannot tell.
    virtual bool clipboardRequestedBy(WindowId window)
    {
        (void)window;
        return false;
    }
    // True when the clipboard is owned, as the display server has it at
    // this moment, by the program of the window.
    virtual bool clipboardHeldBy(WindowId window)
    {
        (void)window;
        return false;
    }
};

// The X11 desktop of the display the application is connected to; null when
// the application does not run on X11.
std::unique_ptr<Desktop> makeX11Desktop();

} // namespace zandle::platform
