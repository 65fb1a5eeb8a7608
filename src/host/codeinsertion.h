// Text into and out of the host's code window through the clipboard and the
// host's own Edit menu.
#pragma once

#include "host/hostclient.h"
#include "platform/desktop.h"

#include <QObject>
#include <QString>
#include <QStringList>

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
    using HostProvider = std::function<HostClient()>;

    // What a keystroke text is expected to make the host do with the
    // clipboard, so that sending it waits until that has happened.
    enum class Expect { Nothing, ClipboardFetched, ClipboardChanged };

    static const QString pasteKeys;     // "%(EP)"
    static const QString pasteHomeKeys; // "%(EP){HOME}"
    static const QStringList selectionCopyKeys;
    static const QStringList wholeTextCopyKeys;

    CodeInsertion(platform::Desktop &desktop, HostProvider host, QObject *parent = nullptr);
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
    HostProvider m_host;
    QString m_hostCaption;
    platform::WindowId m_target = 0;
    std::shared_ptr<int> m_fetches; // times the host fetched our clipboard text
    int m_changes = 0;              // clipboard changes seen
};

} // namespace zandle::host
