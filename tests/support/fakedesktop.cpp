// The fake desktop's windows, focus and Edit menu.
#include "fakedesktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <utility>

namespace zandle::testing {

namespace {

bool startsWith(const std::vector<keys::KeyEvent> &events, const QString &keystrokes)
{
    if (keystrokes.isEmpty())
        return false;
    const auto prefix = keys::parse(keystrokes.toStdString());
    return events.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), events.begin());
}

} // namespace

FakeDesktop::FakeDesktop() : m_clipboardWatch(std::make_unique<QObject>())
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, m_clipboardWatch.get(),
                     [this, clipboard](QClipboard::Mode mode) {
                         if (mode != QClipboard::Clipboard)
                             return;
                         const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
                         const bool holds = data && !data->formats().isEmpty();
                         // Clearing our own clipboard lets go of a host's copy
                         // no more than it does on a real desktop.
                         if (m_copying != 0)
                             m_owner = m_copying;
                         else if (holds)
                             m_owner = ownWindow;
                         else if (m_owner == ownWindow)
                             m_owner = 0;
                     });
}

FakeDesktop::~FakeDesktop() = default;

// Ids only count upwards, so the map's order is the order of creation, which findTopLevel() relies
// on.
platform::WindowId FakeDesktop::add(Window window)
{
    const platform::WindowId id = m_next++;
    m_windows.emplace(id, std::move(window));
    return id;
}

void FakeDesktop::destroy(platform::WindowId id)
{
    m_windows.erase(id);
    if (m_active == id)
        m_active = 0;
}

// An exact title wins over a beginning. Exact matches are tried oldest first, beginnings newest
// first: with "Host - A" added before "Host - B", searching for "Host" finds B.
std::optional<platform::WindowId> FakeDesktop::findTopLevel(const QString &caption)
{
    if (caption.isEmpty())
        return std::nullopt;
    for (const auto &[id, w] : m_windows) {
        if (w.mapped && w.title == caption)
            return id;
    }
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if (it->second.mapped && it->second.title.startsWith(caption))
            return it->first;
    }
    return std::nullopt;
}

bool FakeDesktop::activate(platform::WindowId window, std::chrono::milliseconds timeout)
{
    m_activationTimeouts.push_back(timeout);
    const auto it = m_windows.find(window);
    if (it == m_windows.end() || !it->second.mapped || !it->second.takesFocus)
        return false;
    m_active = window;
    return true;
}

std::optional<platform::WindowId> FakeDesktop::activeWindow()
{
    if (m_active == 0)
        return std::nullopt;
    return m_active;
}

// Only records the batch with the window active at this moment, or 0 for none. Its effect comes
// later, in waitProcessed().
void FakeDesktop::sendKeys(const std::vector<keys::KeyEvent> &events)
{
    m_sent.push_back({m_active, events});
}

bool FakeDesktop::waitProcessed(platform::WindowId target, std::chrono::milliseconds timeout)
{
    m_waitTimeouts.push_back(timeout);
    if (whileWaiting)
        std::exchange(whileWaiting, {})();
    const auto it = m_windows.find(target);
    if (it == m_windows.end() || !it->second.answers)
        return false;
    Window &host = it->second;
    for (; m_handled < m_sent.size(); ++m_handled) {
        const Sent &batch = m_sent[m_handled];
        if (batch.to != target || !host.handlesEditMenu)
            continue;
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (startsWith(batch.events, host.pasteKeys))
            host.text += clipboard->text();
        else if (startsWith(batch.events, host.copyKeys) && !host.selection.isEmpty()) {
            m_copying = target;
            clipboard->setText(host.selection);
            m_copying = 0;
            m_owner = target;
        } else if (startsWith(batch.events, host.cutKeys) && !host.selection.isEmpty()) {
            m_copying = target;
            clipboard->setText(host.selection);
            m_copying = 0;
            m_owner = target;
            if (const auto at = host.text.indexOf(host.selection); at >= 0)
                host.text.remove(at, host.selection.size());
            host.selection.clear();
        }
    }
    return true;
}

QString FakeDesktop::title(platform::WindowId window)
{
    const auto it = m_windows.find(window);
    return it == m_windows.end() ? QString() : it->second.title;
}

std::optional<platform::WindowId> FakeDesktop::clipboardOwner()
{
    if (!m_tellsClipboardOwner)
        return std::nullopt;
    return m_owner;
}

bool FakeDesktop::releaseClipboard()
{
    if (!m_tellsClipboardOwner)
        return false;
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    m_owner = 0;
    return true;
}

} // namespace zandle::testing
