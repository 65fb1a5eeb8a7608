// Runs the key target program and talks to it over its standard input and output.
#include "keytargetprocess.h"

#include <QDeadlineTimer>
#include <QUrl>

#ifndef KEYTARGET_PATH
#error "KEYTARGET_PATH must name the key target program"
#endif

// Starts the target program, keeps the window ids it prints, then turns each request into one line
// out and one awaited line back. start() and startWithoutPaste() only build arguments and share
// run(), which has to succeed before the other calls have a program to talk to. Requests go out
// through send(); expect() picks the answer and drops lines that do not match, so requests are
// made one at a time. A failed write or a missing answer shows as false or an empty result.
bool KeyTargetProcess::start(const QStringList &titles, const QStringList &hiddenTitles)
{
    QStringList args;
    for (const QString &title : titles)
        args << QStringLiteral("--window") << title;
    for (const QString &title : hiddenTitles)
        args << QStringLiteral("--hidden") << title;
    return run(args, titles.size() + hiddenTitles.size());
}

bool KeyTargetProcess::startWithoutPaste(const QString &title)
{
    return run({QStringLiteral("--no-paste"), title}, 1);
}

bool KeyTargetProcess::run(const QStringList &args, qsizetype count)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(KEYTARGET_PATH), args);
    if (!m_process.waitForStarted(10000))
        return false;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray line = expect("window ");
        const QList<QByteArray> parts = line.split(' ');
        // "window 0 4194311" splits into three parts; the empty line of a timeout does not, so the
        // start fails.
        if (parts.size() != 3)
            return false;
        m_windows.push_back(parts[2].toULongLong());
    }
    return !expect("ready").isEmpty();
}

KeyTargetProcess::~KeyTargetProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

QString KeyTargetProcess::text(int index)
{
    const QByteArray prefix = "text " + QByteArray::number(index) + ' ';
    if (!send("text " + QByteArray::number(index)))
        return {};
    const QByteArray line = expect(prefix);
    if (line.isEmpty())
        return {};
    return QUrl::fromPercentEncoding(line.mid(prefix.size()));
}

KeyTargetProcess::Answered KeyTargetProcess::answered(int index)
{
    const QByteArray prefix = "answered " + QByteArray::number(index) + ' ';
    if (!send("answered " + QByteArray::number(index)))
        return {};
    // An empty text still leaves two parts: "2 " splits into "2" and "". Spaces within the text
    // arrive as %20 and cannot add a third.
    const QList<QByteArray> parts = expect(prefix).mid(prefix.size()).split(' ');
    if (parts.size() != 2)
        return {};
    return {parts[0].toInt(), QUrl::fromPercentEncoding(parts[1])};
}

bool KeyTargetProcess::setText(int index, const QString &text)
{
    // Percent-encoding keeps a text with line breaks on one command line: "a\nb" goes out as
    // "a%0Ab".
    return send("set " + QByteArray::number(index) + ' ' + QUrl::toPercentEncoding(text)) &&
           !expect("ok").isEmpty();
}

bool KeyTargetProcess::freeze()
{
    return send("freeze") && !expect("frozen").isEmpty();
}

bool KeyTargetProcess::thaw()
{
    // While frozen, the program takes and drops any other command, so nothing but this one gets an
    // answer.
    return send("thaw") && !expect("thawed").isEmpty();
}

bool KeyTargetProcess::quit()
{
    if (!send("quit"))
        return false;
    return m_process.waitForFinished(10000);
}

bool KeyTargetProcess::send(const QByteArray &line)
{
    return m_process.write(line + '\n') == line.size() + 1 && m_process.waitForBytesWritten(10000);
}

QByteArray KeyTargetProcess::expect(const QByteArray &prefix, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (m_process.canReadLine()) {
            QByteArray line = m_process.readLine();
            line.chop(1);
            if (line.startsWith(prefix))
                return line;
        }
        // Checked only after the complete lines are used up, so an answer printed just before the
        // program ended is still found.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return {};
        m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
}
