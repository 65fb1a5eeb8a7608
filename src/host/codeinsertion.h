// Text into and out of the host's code window through the clipboard and the
// host's own Edit menu.
#pragma once

#include "platform/desktop.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zandle::host {

// The keystroke texts that work the host's Edit menu and caret. A host
// declares its own by role (EditKeys on its application object); a role it
// leaves out keeps the key here.
struct EditKeys
{
    QString paste = QStringLiteral("%(EP)");
    QString copy = QStringLiteral("%(EC)");
    // Selects the code window's whole text, each text sent as a step of its own.
    QStringList selectAll = {QStringLiteral("^{HOME}"), QStringLiteral("^(+{END})")};
    // Caret to the start of the line, dropping a selection.
    QString lineStart = QStringLiteral("{HOME}");
    // Caret to the start of the text, dropping a selection.
    QString textStart = QStringLiteral("{HOME}{UP 500}");

    // The keys of a host that declares these roles (`Paste`, `Copy`,
    // `SelectAll`, `LineStart`, `TextStart`, matched without regard to case);
    // an empty or unknown entry changes nothing.
    static EditKeys declared(const QMap<QString, QString> &table);

    QString pasteHome() const { return paste + lineStart; }
    QStringList selectionCopy() const { return {copy}; }
    QStringList wholeTextCopy() const { return selectAll + QStringList{copy}; }
    // The most texts that wholeTextCopy() holds (a declared SelectAll is one).
    static constexpr int mostWholeTextCopySteps = 3;
};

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
    // Asks the host whether its Edit menu works on a code window now: false
    // when it works on none, nullopt when the host cannot tell; raises the
    // host's error when the host cannot be asked.
    using EditMenuCheck = std::function<std::optional<bool>()>;
    // The keys of the host the toolbox works with; raises the host's error
    // when the host cannot be asked.
    using EditKeysSource = std::function<EditKeys()>;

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

    // The keys of a host that declares none of its own.
    static const QString pasteKeys;     // "%(EP)"
    static const QString pasteHomeKeys; // "%(EP){HOME}"
    static const QStringList selectionCopyKeys;
    static const QStringList wholeTextCopyKeys;

    CodeInsertion(platform::Desktop &desktop, CaptionSource hostCaption, QObject *parent = nullptr);
    CodeInsertion(platform::Desktop &desktop, CaptionSource hostCaption, Timeouts timeouts,
                  QObject *parent = nullptr);
    ~CodeInsertion() override;

    // Where the host is asked, before any keys are sent, whether they would
    // reach a code window. Without it the keys are sent on trust.
    void setEditMenuCheck(EditMenuCheck check) { m_editMenuCheck = std::move(check); }
    // Where the host's own keys come from. Without it every host gets the
    // keys of a host that declares none.
    void setEditKeysSource(EditKeysSource source) { m_editKeysSource = std::move(source); }
    // The keys of the host, asked each time (the source keeps them).
    EditKeys keys() const { return m_editKeysSource ? m_editKeysSource() : EditKeys{}; }
    // The busy pointer over every wait on the host (its caption, its
    // window's activation, its keys), so that no such wait passes without a
    // sign: show() as a wait begins, restore() as it ends, however it ends,
    // giving back the pointer from before.
    void setWaitPointer(std::function<void()> show, std::function<void()> restore)
    {
        m_showWaitPointer = std::move(show);
        m_restorePointer = std::move(restore);
    }

    // Reads HostCaption afresh from the host's active project.
    void refreshHostCaption();
    const QString &hostCaption() const { return m_hostCaption; }
    void setHostCaption(const QString &caption) { m_hostCaption = caption; }

    // Brings the host window to the front: the top-level whose title equals
    // HostCaption, else one whose title begins with it.
    void activateHostWindow();

    // Empties the clipboard, whoever holds it, so that a copy after it is
    // seen as soon as the host has handled its keys.
    void clearClipboard();
    void putOnClipboard(const QString &text);
    // The clipboard's plain text, empty when it holds none. A text whose
    // line ends are all LF or lone CR (a host that keeps its lines so) comes
    // with CR LF; a text that holds a CR LF is given as it is.
    QString clipboardText() const;

    // What a keystroke text of the copy lists makes the host do: the copy
    // keys that the host declared (at the end of the text) change the
    // clipboard, moving the caret does nothing to it.
    Expect expectationOf(const QString &keystrokes) const;

    // Sends a keystroke text to the activated host window and returns once
    // the host has handled it. Raises VbError 5, sending nothing, when the
    // host says that its Edit menu works on no code window. A copy that the
    // host has handled without taking the emptied clipboard copied nothing:
    // that is known at once, without the clipboard bound. The keys after
    // the host's paste keys at the start of a text that pastes go once the
    // host has taken the text.
    void sendKeys(const QString &keystrokes, Expect expect = Expect::Nothing);

    // The whole paste: activate, clear the clipboard, put the text on it,
    // send the keystrokes.
    // The keystrokes are the host's paste keys when none are given.
    void pasteIntoCodeWindow(const QString &text, const QString &keystrokes = {});
    // The whole copy: refresh HostCaption, activate, clear the clipboard,
    // send each keystroke text, read the clipboard.
    QString copyFromCodeWindow(const QStringList &keystrokeList);

    // Counts of the fetches of our clipboard text: by anyone, and by the
    // program of the host window as it is asked.
    struct Fetches
    {
        int all = 0;
        int target = 0;
        std::function<bool()> byTarget;
    };

private:
    // Whether more keys of the same step follow a keystroke text.
    enum class Then
    {
        Done,
        MoreKeys
    };
    void sendKeys(const QString &keystrokes, Expect expect, Then then);
    // A text that is the host's Paste or Copy keys alone, its last key the command's.
    bool isEditCommand(const QString &keystrokes) const;
    void ensureTargetActive();
    // The host says that its Edit menu reaches no code window now.
    bool editMenuWorksOnNoCodeWindow() const;
    // The busy pointer for as long as it lives.
    class WaitPointer;

    platform::Desktop &m_desktop;
    CaptionSource m_captionSource;
    EditMenuCheck m_editMenuCheck;
    EditKeysSource m_editKeysSource;
    std::function<void()> m_showWaitPointer;
    std::function<void()> m_restorePointer;
    Timeouts m_timeouts;
    QString m_hostCaption;
    platform::WindowId m_target = 0;
    std::shared_ptr<Fetches> m_fetches; // times our clipboard text was fetched
    int m_changes = 0;                  // clipboard changes seen
};

} // namespace zandle::host
