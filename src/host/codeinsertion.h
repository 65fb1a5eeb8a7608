// Text into and out of the host's code window through the clipboard and the
// host's own Edit menu.
#pragma once

#include "platform/desktop.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace zandle::host {

// HostCaption and the bridge built on it. Each operation is one step that a
// tool's handler lists, so that Retry can repeat just that step: activation
// raises VbError 5 when no window bears HostCaption, a malformed keystroke
// text raises VbError 5, a failing host call raises the host's error.
class CodeInsertion : public QObject
{
    Q_OBJECT

public:
    // Reads HostCaption from the host's object model; raises the host's
    // error when the host cannot be asked.
    using CaptionSource = std::function<QString()>;

    // The bounds of the waits: for the host window to take the focus, for
    // it to handle the keys sent, and for it to take our clipboard text (or
    // put its own there) after that.
    struct Timeouts
    {
        std::chrono::milliseconds activation{3000};
        std::chrono::milliseconds processing{10000};
        std::chrono::milliseconds clipboard{5000};
    };

    // What a keystroke text is expected to make the host do with the
    // clipboard, so that sending it waits until that has happened.
    enum class Expect
    {
        Nothing,
        ClipboardFetched,
        ClipboardChanged
    };

    static const QString pasteKeys;     // "%(EP)"
    static const QString pasteHomeKeys; // "%(EP){HOME}"
    static const QStringList selectionCopyKeys;
    static const QStringList wholeTextCopyKeys;

    CodeInsertion(platform::Desktop &desktop, CaptionSource hostCaption, QObject *parent = nullptr);
    CodeInsertion(platform::Desktop &desktop, CaptionSource hostCaption, Timeouts timeouts,
                  QObject *parent = nullptr);
    ~CodeInsertion() override;

    // Reads HostCaption afresh from the host's active project.
    void refreshHostCaption();
    const QString &hostCaption() const { return m_hostCaption; }
    void setHostCaption(const QString &caption) { m_hostCaption = caption; }

    // Brings the host window to the front: the top-level whose title equals
    // HostCaption, else one whose title begins with it.
    void activateHostWindow();

    void clearClipboard();
    void putOnClipboard(const QString &text);
    // The clipboard's plain text, empty when it holds none.
    QString clipboardText() const;

    // What a keystroke text of the copy lists makes the host do: Edit > Copy
    // changes the clipboard, moving the caret does nothing to it.
    static Expect expectationOf(const QString &keystrokes);

    // Sends a keystroke text to the activated host window and returns once
    // the host has handled it.
    void sendKeys(const QString &keystrokes, Expect expect = Expect::Nothing);

    // The whole paste: activate, clear the clipboard, put the text on it,
    // send the keystrokes.
    void pasteIntoCodeWindow(const QString &text, const QString &keystrokes = pasteKeys);
    // The whole copy: refresh HostCaption, activate, clear the clipboard,
    // send each keystroke text, read the clipboard.
    QString copyFromCodeWindow(const QStringList &keystrokeList);

private:
    void ensureTargetActive();

    platform::Desktop &m_desktop;
    CaptionSource m_captionSource;
    Timeouts m_timeouts;
    QString m_hostCaption;
    platform::WindowId m_target = 0;
    std::shared_ptr<int> m_fetches; // times the host fetched our clipboard text
    int m_changes = 0;              // clipboard changes seen
};

} // namespace zandle::host
