// Top-level windows of the test's X display, through xdotool and xwininfo.
#include "xwindows.h"

#include <QProcess>
#include <QRegularExpression>

namespace zandle::testing {

namespace {

constexpr int toolBoundMs = 10000;
constexpr int searchTries = 5;

struct Run
{
    bool brokenByXError = false;
    QString output;
};

Run run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(toolBoundMs);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    return {errors.contains(QLatin1String("X Error")) ||
                errors.contains(QLatin1String("BadWindow")),
            QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed()};
}

} // namespace

QString xdotool(const QStringList &args)
{
    return run(QStringLiteral("xdotool"), args).output;
}

QStringList windowsTitled(const QString &title)
{
    // xdotool walks the window tree one request at a time: a window that
    // goes away under it (a tooltip, a closing box) ends the walk with an X
    // error and an empty or partial answer.
    Run found;
    for (int i = 0; i < searchTries; ++i) {
        found = run(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"),
                     QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
        if (!found.brokenByXError)
            break;
    }
    return found.output.isEmpty() ? QStringList() : found.output.split(QLatin1Char('\n'));
}

Geometry geometryOf(const QString &window)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).output;
    const auto number = [&](const char *label) {
        const QRegularExpression pattern(QString::fromLatin1(label) +
                                         QLatin1String(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height")};
}

} // namespace zandle::testing
