// Runs the key target program and talks to it over its standard input and output.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// One key target process: windows with an editor each. Every wait for the
// program's answer is bounded; a missing answer fails the calling test.
class KeyTargetProcess
{
public:
    // Starts the program with visible windows of the given titles and hidden
    // (never mapped) ones; true once every visible window is on screen.
    bool start(const QStringList &titles, const QStringList &hiddenTitles = {});
    // Starts it with one visible window whose Edit > Paste does nothing.
    bool startWithoutPaste(const QString &title);
    ~KeyTargetProcess();

    // The X window ids, visible windows first, in the order of the titles.
    const std::vector<std::uint64_t> &windows() const { return m_windows; }
    std::uint64_t window(int index) const { return m_windows.at(static_cast<std::size_t>(index)); }

    // The editor text of visible window `index`; a null string when the
    // program did not answer.
    QString text(int index);
    // What window `index` held, and how often its Edit > Copy had run, when
    // the program last answered a _NET_WM_PING.
    struct Answered
    {
        int copies = -1;
        QString text;
    };
    Answered answered(int index);
    bool setText(int index, const QString &text);
    // Makes the program stop handling events until thaw().
    bool freeze();
    bool thaw();
    // Ends the program and waits until it has gone.
    bool quit();

private:
    bool run(const QStringList &args, qsizetype windows);
    bool send(const QByteArray &line);
    // The next line of output that starts with `prefix`; empty when none came.
    QByteArray expect(const QByteArray &prefix, int timeoutMs = 10000);

    QProcess m_process;
    std::vector<std::uint64_t> m_windows;
};
