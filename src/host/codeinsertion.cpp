// Activation by caption, clipboard hand-over and keystrokes that are waited for.
#include "codeinsertion.h"

#include "core/keystrokes.h"
#include "core/vberror.h"
#include "platform/eventwait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zandle::host {

namespace {

// Plain text that counts each time another program fetches it.
class TrackedText : public QMimeData
{
public:
    TrackedText(const QString &text, std::shared_ptr<CodeInsertion::Fetches> fetches)
        : m_fetches(std::move(fetches))
    {
        setText(text);
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (mimeType.startsWith(QLatin1String("text/plain"))) {
            ++m_fetches->all;
            if (m_fetches->byTarget && m_fetches->byTarget())
                ++m_fetches->target;
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    std::shared_ptr<CodeInsertion::Fetches> m_fetches;
};

// Every line end as CR LF, for a text whose line ends are all LF or lone CR.
QString withCrLf(const QString &text)
{
    if (text.contains(QLatin1String("\r\n")) ||
        (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))))
        return text;
    QString result;
    result.reserve(text.size() + text.size() / 16 + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            result += QLatin1String("\r\n");
        else
            result += c;
    }
    return result;
}

} // namespace

EditKeys EditKeys::declared(const QMap<QString, QString> &table)
{
    EditKeys keys;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        const QString role = it.key().toLower();
        if (role == u"paste")
            keys.paste = it.value();
        else if (role == u"copy")
            keys.copy = it.value();
        else if (role == u"selectall")
            keys.selectAll = QStringList{it.value()};
        else if (role == u"linestart")
            keys.lineStart = it.value();
        else if (role == u"textstart")
            keys.textStart = it.value();
    }
    return keys;
}

const QString CodeInsertion::pasteKeys = EditKeys{}.paste;
const QString CodeInsertion::pasteHomeKeys = EditKeys{}.pasteHome();
const QStringList CodeInsertion::selectionCopyKeys = EditKeys{}.selectionCopy();
const QStringList CodeInsertion::wholeTextCopyKeys = EditKeys{}.wholeTextCopy();

CodeInsertion::CodeInsertion(platform::Desktop &desktop, CaptionSource hostCaption, QObject *parent)
    : CodeInsertion(desktop, std::move(hostCaption), Timeouts{}, parent)
{
}

CodeInsertion::CodeInsertion(platform::Desktop &desktop, CaptionSource hostCaption,
                             Timeouts timeouts, QObject *parent)
    : QObject(parent), m_desktop(desktop), m_captionSource(std::move(hostCaption)),
      m_timeouts(timeouts), m_fetches(std::make_shared<Fetches>())
{
    // Text left on the clipboard may be fetched after this object has gone.
    m_fetches->byTarget = [this] {
        return m_target != 0 && m_desktop.clipboardRequestedBy(m_target);
    };
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode mode) {
                if (mode == QClipboard::Clipboard)
                    ++m_changes;
            });
}

CodeInsertion::~CodeInsertion()
{
    m_fetches->byTarget = nullptr;
}

class CodeInsertion::WaitPointer
{
public:
    explicit WaitPointer(const CodeInsertion &insertion) : m_insertion(insertion)
    {
        if (m_insertion.m_showWaitPointer)
            m_insertion.m_showWaitPointer();
    }
    ~WaitPointer()
    {
        if (m_insertion.m_restorePointer)
            m_insertion.m_restorePointer();
    }
    WaitPointer(const WaitPointer &) = delete;
    WaitPointer &operator=(const WaitPointer &) = delete;

private:
    const CodeInsertion &m_insertion;
};

void CodeInsertion::refreshHostCaption()
{
    const WaitPointer busy(*this);
    m_hostCaption = m_captionSource();
}

void CodeInsertion::activateHostWindow()
{
    const WaitPointer busy(*this);
    m_target = 0;
    const auto window =
        m_hostCaption.isEmpty() ? std::nullopt : m_desktop.findTopLevel(m_hostCaption);
    if (!window || !m_desktop.activate(*window, m_timeouts.activation))
        throw VbError(err::invalidProcedureCall);
    m_target = *window;
}

void CodeInsertion::ensureTargetActive()
{
    // A window mapped since the activation may have taken the focus: keys
    // go only to the host window, never to whatever else is in front.
    if (m_target == 0)
        activateHostWindow();
    if (m_desktop.activeWindow() == m_target)
        return;
    if (!m_desktop.activate(m_target, m_timeouts.activation) ||
        m_desktop.activeWindow() != m_target)
        throw VbError(err::invalidProcedureCall);
}

void CodeInsertion::clearClipboard()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    // Our own clear lets go only of a clipboard that we hold; the host's
    // copy from before is taken from it too.
    const auto owner = m_desktop.clipboardOwner();
    if (owner && *owner != 0)
        m_desktop.releaseClipboard();
}

void CodeInsertion::putOnClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setMimeData(new TrackedText(text, m_fetches),
                                              QClipboard::Clipboard);
}

QString CodeInsertion::clipboardText() const
{
    return withCrLf(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

bool CodeInsertion::editMenuWorksOnNoCodeWindow() const
{
    return m_editMenuCheck && m_editMenuCheck() == false;
}

void CodeInsertion::sendKeys(const QString &keystrokes, Expect expect)
{
    sendKeys(keystrokes, expect, Then::Done);
}

void CodeInsertion::sendKeys(const QString &keystrokes, Expect expect, Then then)
{
    const auto events = keys::parse(keystrokes.toStdString());
    // Keys after a paste go once the host has taken the text: a host may
    // fetch it while it goes on with the keys that follow (LibreOffice on
    // GTK 3 does), and a caret move would then drop the selection that the
    // paste was to replace.
    if (const QString paste = keys().paste; expect == Expect::ClipboardFetched &&
                                            !paste.isEmpty() && keystrokes.size() > paste.size() &&
                                            keystrokes.startsWith(paste)) {
        sendKeys(paste, expect, Then::MoreKeys);
        sendKeys(keystrokes.mid(paste.size()), Expect::Nothing, then);
        return;
    }
    const WaitPointer busy(*this);
    // Keys that would reach no code window are not typed anywhere.
    if (editMenuWorksOnNoCodeWindow())
        throw VbError(err::invalidProcedureCall);
    ensureTargetActive();
    const int fetchesBefore = m_fetches->all;
    const int targetFetchesBefore = m_fetches->target;
    const int changesBefore = m_changes;
    const std::optional<platform::WindowId> ownerBefore =
        expect == Expect::ClipboardChanged ? m_desktop.clipboardOwner() : std::nullopt;
    m_desktop.sendKeys(events);
    bool answered = false;
    if (expect == Expect::Nothing && then == Then::MoreKeys) {
        // The keys that follow are handled after these, in the order sent.
        answered = m_desktop.waitRead(m_target, m_timeouts.processing);
    } else if (expect != Expect::Nothing && isEditCommand(keystrokes)) {
        // The Edit command is the last key: the host has handled the text
        // once it has fetched our clipboard text (it is inside the paste
        // until it has it) or has taken the clipboard with its copy.
        const auto proof = [&] {
            if (expect == Expect::ClipboardFetched)
                return m_fetches->target > targetFetchesBefore;
            return m_changes > changesBefore && m_desktop.clipboardHeldBy(m_target);
        };
        answered = m_desktop.waitHandled(m_target, m_timeouts.processing, proof);
    } else {
        answered = m_desktop.waitProcessed(m_target, m_timeouts.processing);
    }
    if (!answered && m_desktop.title(m_target).isEmpty())
        throw VbError(err::invalidProcedureCall); // the host window is gone
    const auto done = [&] {
        switch (expect) {
        case Expect::ClipboardFetched:
            return m_fetches->all > fetchesBefore;
        case Expect::ClipboardChanged:
            return m_changes > changesBefore;
        case Expect::Nothing:
            break;
        }
        return true;
    };
    if (done() || !answered) {
        if (!done() && platform::waitFor(done, m_timeouts.clipboard))
            m_desktop.waitProcessed(m_target, m_timeouts.processing);
        return;
    }
    // The host has handled the keys and has not done what they ask. Its code
    // window closed since it was asked before: that is said at once.
    if (expect != Expect::Nothing && editMenuWorksOnNoCodeWindow())
        throw VbError(err::invalidProcedureCall);
    // A copy takes the clipboard for the host before the host answers: an
    // empty clipboard still owned by nobody after the answer is a copy of
    // nothing. Anything less certain waits as long as it may take.
    if (expect == Expect::ClipboardChanged && ownerBefore == platform::WindowId{0} &&
        m_desktop.clipboardOwner() == platform::WindowId{0})
        return;
    if (platform::waitFor(done, m_timeouts.clipboard))
        m_desktop.waitProcessed(m_target, m_timeouts.processing);
}

void CodeInsertion::pasteIntoCodeWindow(const QString &text, const QString &keystrokes)
{
    activateHostWindow();
    clearClipboard();
    putOnClipboard(text);
    sendKeys(keystrokes.isEmpty() ? keys().paste : keystrokes, Expect::ClipboardFetched);
}

bool CodeInsertion::isEditCommand(const QString &keystrokes) const
{
    const EditKeys host = keys();
    return keystrokes == host.paste || keystrokes == host.copy;
}

CodeInsertion::Expect CodeInsertion::expectationOf(const QString &keystrokes) const
{
    const QString copy = keys().copy;
    return !copy.isEmpty() && keystrokes.endsWith(copy) ? Expect::ClipboardChanged
                                                        : Expect::Nothing;
}

QString CodeInsertion::copyFromCodeWindow(const QStringList &keystrokeList)
{
    refreshHostCaption();
    activateHostWindow();
    clearClipboard();
    for (qsizetype i = 0; i < keystrokeList.size(); ++i)
        sendKeys(keystrokeList[i], expectationOf(keystrokeList[i]),
                 i + 1 < keystrokeList.size() ? Then::MoreKeys : Then::Done);
    return clipboardText();
}

} // namespace zandle::host
