// A window with an editor for the desktop tests to type into, driven by
// line commands on standard input:
//   text I        prints "text I <percent-encoded text of window I>"
//   answered I    prints "answered I <copies> <percent-encoded text>": how
//                 often window I's Edit > Copy had run and what its editor
//                 held when the program last answered a _NET_WM_PING, before
//                 it handled anything that came after the ping
//   set I <text>  replaces the editor's text (percent-encoded), prints "ok"
//   freeze        prints "frozen", then handles no events until the line
//                 "thaw" arrives, and prints "thawed"
//   quit          ends the program
// Usage: keytarget --window TITLE... [--hidden TITLE...] [--no-paste
// TITLE...]; a --no-paste window is a visible one whose Edit > Paste does
// nothing, so it never asks for the clipboard. It prints
// "window I ID" for every window (visible ones first) and then "ready" once
// the visible ones are on screen.
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTest>
#include <QTextCursor>
#include <QUrl>

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Target
{
    std::unique_ptr<QMainWindow> window;
    QPlainTextEdit *editor = nullptr;
    int copies = 0;
    // The state when the program last answered a ping.
    int copiesAnswered = 0;
    QString textAnswered;
};

// Notes the editors' state whenever a _NET_WM_PING arrives, before Qt
// answers it: what a pinging program may rely on once it has the answer.
class PingWatch : public QAbstractNativeEventFilter
{
public:
    explicit PingWatch(std::vector<Target> &targets) : m_targets(targets)
    {
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (connection) {
            m_protocols = atom(connection, "WM_PROTOCOLS");
            m_ping = atom(connection, "_NET_WM_PING");
        }
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t" || m_ping == XCB_NONE)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *client = static_cast<const xcb_client_message_event_t *>(message);
        if (client->format == 32 && client->type == m_protocols &&
            client->data.data32[0] == m_ping) {
            for (Target &target : m_targets) {
                target.copiesAnswered = target.copies;
                target.textAnswered = target.editor->toPlainText();
            }
        }
        return false;
    }

private:
    static xcb_atom_t atom(xcb_connection_t *connection, const char *name)
    {
        const auto cookie =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return result;
    }

    std::vector<Target> &m_targets;
    xcb_atom_t m_protocols = XCB_NONE;
    xcb_atom_t m_ping = XCB_NONE;
};

Target makeTarget(const QString &title, bool pastes = true)
{
    Target target;
    target.window = std::make_unique<QMainWindow>();
    target.window->setWindowTitle(title);
    target.editor = new QPlainTextEdit(target.window.get());
    target.editor->setObjectName(QStringLiteral("editor"));
    target.window->setCentralWidget(target.editor);
    QMenu *edit = target.window->menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Copy"), target.editor, &QPlainTextEdit::copy);
    if (pastes)
        edit->addAction(QStringLiteral("&Paste"), target.editor, &QPlainTextEdit::paste);
    else
        edit->addAction(QStringLiteral("&Paste"));
    target.window->resize(480, 320);
    return target;
}

// Counts the copies once the targets have their place in memory.
void countCopies(std::vector<Target> &targets)
{
    for (Target &target : targets) {
        QAction *copy = target.window->menuBar()->actions().at(0)->menu()->actions().at(0);
        QObject::connect(copy, &QAction::triggered, [&target] { ++target.copies; });
    }
}

void reply(const std::string &line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Reads stdin one line at a time; blocking reads are only used by "freeze".
class Commands
{
public:
    explicit Commands(std::vector<Target> &targets) : m_targets(targets) {}

    void readAvailable()
    {
        char chunk[4096];
        const ssize_t n = ::read(0, chunk, sizeof chunk);
        if (n <= 0) {
            QApplication::quit();
            return;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(n));
        std::string line;
        while (takeLine(line))
            run(line);
    }

private:
    bool takeLine(std::string &line)
    {
        const auto end = m_buffer.find('\n');
        if (end == std::string::npos)
            return false;
        line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return true;
    }

    Target *target(const std::string &index)
    {
        const auto i = std::stoul(index);
        return i < m_targets.size() ? &m_targets[i] : nullptr;
    }

    QPlainTextEdit *editor(const std::string &index)
    {
        Target *t = target(index);
        return t ? t->editor : nullptr;
    }

    void run(const std::string &line)
    {
        const auto space = line.find(' ');
        const std::string verb = line.substr(0, space);
        const std::string rest =
            space == std::string::npos ? std::string() : line.substr(space + 1);
        if (verb == "text") {
            if (QPlainTextEdit *e = editor(rest))
                reply("text " + rest + " " +
                      QUrl::toPercentEncoding(e->toPlainText()).toStdString());
        } else if (verb == "answered") {
            if (const Target *t = target(rest))
                reply("answered " + rest + " " + std::to_string(t->copiesAnswered) + " " +
                      QUrl::toPercentEncoding(t->textAnswered).toStdString());
        } else if (verb == "set") {
            const auto gap = rest.find(' ');
            const std::string text =
                gap == std::string::npos ? std::string() : rest.substr(gap + 1);
            if (QPlainTextEdit *e = editor(rest.substr(0, gap))) {
                e->setPlainText(QUrl::fromPercentEncoding(QByteArray::fromStdString(text)));
                e->moveCursor(QTextCursor::End);
                reply("ok");
            }
        } else if (verb == "freeze") {
            // A hung program: no events are handled until "thaw" arrives.
            reply("frozen");
            std::string next;
            while (!takeLine(next) || next != "thaw") {
                char chunk[256];
                const ssize_t n = ::read(0, chunk, sizeof chunk);
                if (n <= 0)
                    break;
                m_buffer.append(chunk, static_cast<std::size_t>(n));
            }
            reply("thawed");
        } else if (verb == "quit") {
            QApplication::quit();
        }
    }

    std::vector<Target> &m_targets;
    std::string m_buffer;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<Target> targets;
    std::vector<Target> hidden;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--window"))
            targets.push_back(makeTarget(args[i + 1]));
        else if (args[i] == QLatin1String("--hidden"))
            hidden.push_back(makeTarget(args[i + 1]));
        else if (args[i] == QLatin1String("--no-paste"))
            targets.push_back(makeTarget(args[i + 1], false));
    }
    countCopies(targets);
    PingWatch pings(targets);
    app.installNativeEventFilter(&pings);
    int index = 0;
    for (auto &target : targets) {
        target.window->show();
        reply("window " + std::to_string(index++) + " " + std::to_string(target.window->winId()));
    }
    for (auto &target : hidden) // a native window that is never mapped
        reply("window " + std::to_string(index++) + " " + std::to_string(target.window->winId()));
    for (auto &target : targets) {
        if (!QTest::qWaitForWindowExposed(target.window.get(), 10000)) {
            reply("not exposed");
            return 1;
        }
    }
    Commands commands(targets);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] { commands.readAvailable(); });
    reply("ready");
    return app.exec();
}
