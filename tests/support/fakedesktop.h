// A desktop of windows that exist only in the test, behind the platform's desktop interface.
#pragma once

#include "platform/desktop.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zandle::testing {

// Stands in for the X11 desktop so that code insertion and the tools run
// without a display server. Its windows are records: a title, whether they
// take the focus and answer round trips, and, for a host window, what its
// Edit menu does with the keys sent to it: its paste keys fetch our clipboard
// text and add it to the window's text, its copy keys put the window's
// selection on the clipboard (and, with nothing selected, leave the
// clipboard alone). Keys are handled when waitProcessed() is called for the
// window, as a real host handles them while we wait. The clipboard's owner
// is the host window that copied last, this program when it put something
// there since, or nobody.
class FakeDesktop : public platform::Desktop
{
public:
    struct Window
    {
        QString title;
        bool mapped = true;
        bool takesFocus = true;      // activate() succeeds
        bool answers = true;         // waitProcessed() gets its answer
        bool handlesEditMenu = true; // pastes and copies as a host does
        QString text;                // the code the host holds
        QString selection;           // what its Edit > Copy copies
        // The keys of its Edit menu. Keys that cut take the selection out
        // of the text onto the clipboard (a host whose menu access keys
        // mean another command than ours).
        QString pasteKeys = QStringLiteral("%(EP)");
        QString copyKeys = QStringLiteral("%(EC)");
        QString cutKeys = {};
    };

    FakeDesktop();
    ~FakeDesktop() override;

    platform::WindowId add(Window window);
    Window &window(platform::WindowId id) { return m_windows.at(id); }
    // The window is destroyed: it has no title and is found no more.
    void destroy(platform::WindowId id);
    // Another program's window takes the focus.
    void focusElsewhere() { m_active = foreignWindow; }
    // A desktop that cannot say who owns the clipboard, nor take it.
    void hideClipboardOwner() { m_tellsClipboardOwner = false; }

    // Runs once, at the next waitProcessed(), before the keys are handled:
    // the program lets events run while it waits, so a click delivered
    // again (or any other event) comes in here.
    std::function<void()> whileWaiting;

    // What the code under test did.
    const std::vector<std::chrono::milliseconds> &activationTimeouts() const
    {
        return m_activationTimeouts;
    }
    const std::vector<std::chrono::milliseconds> &waitTimeouts() const { return m_waitTimeouts; }
    // Every batch of keys sent, in order, and the window that had the focus.
    struct Sent
    {
        platform::WindowId to;
        std::vector<keys::KeyEvent> events;
    };
    const std::vector<Sent> &sent() const { return m_sent; }

    std::optional<platform::WindowId> findTopLevel(const QString &caption) override;
    bool activate(platform::WindowId window, std::chrono::milliseconds timeout) override;
    std::optional<platform::WindowId> activeWindow() override;
    void sendKeys(const std::vector<keys::KeyEvent> &events) override;
    bool waitProcessed(platform::WindowId target, std::chrono::milliseconds timeout) override;
    QString title(platform::WindowId window) override;
    std::optional<platform::WindowId> clipboardOwner() override;
    bool releaseClipboard() override;

    static constexpr platform::WindowId foreignWindow = 0xF0F0;
    // The clipboard's owner while this program holds it.
    static constexpr platform::WindowId ownWindow = 0xA0A0;

private:
    std::map<platform::WindowId, Window> m_windows;
    platform::WindowId m_next = 0x400001;
    platform::WindowId m_active = 0;
    std::vector<Sent> m_sent;
    std::size_t m_handled = 0;
    std::vector<std::chrono::milliseconds> m_activationTimeouts;
    std::vector<std::chrono::milliseconds> m_waitTimeouts;
    std::unique_ptr<QObject> m_clipboardWatch;
    platform::WindowId m_owner = 0;
    platform::WindowId m_copying = 0; // the host window that copies now
    bool m_tellsClipboardOwner = true;
};

} // namespace zandle::testing
