// Whole flow: from the host's menu to the toolbox, its settings file, the
// date stamp pasted into the code window, and Exit.
#include "support/hostsession.h"

#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include <memory>

using namespace std::chrono_literals;
using zandle::testing::HostSession;
using zandle::testing::waitUntil;

namespace {

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
};

QString xdotool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The visible top-level windows whose title is exactly the text.
QStringList windowsTitled(const QString &title)
{
    const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"),
                                   QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    return found.isEmpty() ? QStringList() : found.split(QLatin1Char('\n'));
}

Geometry geometryOf(const QString &window)
{
    QProcess process;
    process.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    process.waitForFinished(10000);
    const QString info = QString::fromLocal8Bit(process.readAllStandardOutput());
    const auto number = [&](const char *label) {
        const QRegularExpression pattern(QString::fromLatin1(label) + QLatin1String(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height")};
}

// The toolbox is the window titled "The Zandle" that is wider than high;
// the splash bears the same title.
QString toolboxWindow()
{
    for (const QString &window : windowsTitled(QStringLiteral("The Zandle"))) {
        const Geometry g = geometryOf(window);
        if (g.width > 2 * g.height)
            return window;
    }
    return {};
}

QString splashWindow()
{
    for (const QString &window : windowsTitled(QStringLiteral("The Zandle"))) {
        const Geometry g = geometryOf(window);
        if (g.width < 2 * g.height)
            return window;
    }
    return {};
}

void click(const QString &window, int x, int y)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
             QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

// The toolbox's buttons are 24 pixels square: the top row at y 0, the bottom
// row under it.
void clickToolboxButton(int row, int place)
{
    click(toolboxWindow(), place * 24 + 12, row * 24 + 12);
}

void saveScreenshot(const QString &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZANDLE_SCREENSHOT_DIR");
    if (folder.isEmpty() || window.isEmpty())
        return;
    QDir().mkpath(folder);
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong());
    picture.save(folder + QLatin1Char('/') + name + QLatin1String(".png"));
}

class Toolbox : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QFile::remove(settingsPath());
        session = new HostSession;
        ASSERT_TRUE(session->start({QStringLiteral("TheZandle.Connector=1")}));
        desktop = zandle::platform::makeX11Desktop().release();
        ASSERT_TRUE(waitUntil(
            [] { return session->menuCaptions().contains(QStringLiteral("The &Zandle")); }));
    }
    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
        delete desktop;
        desktop = nullptr;
    }

    static QString settingsPath()
    {
        return qEnvironmentVariable("ZANDLE_PROGRAM_DIR") + QLatin1String("/ZANDLE.INI");
    }

    static QString hostWindow() { return windowsTitled(session->client().hostWindowCaption()).value(0); }

    // Add-Ins > The Zandle, chosen with the keyboard as a user would.
    static void chooseMenuItem()
    {
        const auto host = desktop->findTopLevel(session->client().hostWindowCaption());
        ASSERT_TRUE(host);
        ASSERT_TRUE(desktop->activate(*host, 5s));
        desktop->sendKeys(zandle::keys::parse("%a"));
        desktop->sendKeys(zandle::keys::parse("z"));
        desktop->waitProcessed(*host, 5s);
    }

    // Answers the message box titled "The Zandle says..." with a key.
    static bool answerBox(const char *keys)
    {
        QString box;
        if (!waitUntil([&] {
                box = windowsTitled(QStringLiteral("The Zandle says...")).value(0);
                return !box.isEmpty();
            }))
            return false;
        if (!desktop->activate(box.toULongLong(), 5s))
            return false;
        desktop->sendKeys(zandle::keys::parse(keys));
        return waitUntil([&] { return !windowsTitled(QStringLiteral("The Zandle says...")).contains(box); });
    }

    static inline HostSession *session = nullptr;
    static inline zandle::platform::Desktop *desktop = nullptr;
};

TEST_F(Toolbox, TheMenuItemShowsTheSplashAndTheToolboxAndWritesTheDefaults)
{
    chooseMenuItem();
    ASSERT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); })) << "no toolbox";
    EXPECT_TRUE(waitUntil([] { return !splashWindow().isEmpty(); }, 5s)) << "no splash";
    saveScreenshot(splashWindow(), QStringLiteral("splash"));
    saveScreenshot(toolboxWindow(), QStringLiteral("toolbox"));

    QFile settings(settingsPath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "no settings file";
    const QString text = QString::fromLatin1(settings.readAll());
    const QStringList expected = {"Indent=4", "ZandlePosn=Left", "ButtonPosn=LL", "Name=John Doe",
                                  "ToolboxTips=1", "DialogTips=1", "Comment=65", "Delete= ",
                                  "CommonDialogReminder=1"};
    qsizetype from = 0;
    for (const QString &line : expected) {
        const qsizetype at = text.indexOf(line, from);
        EXPECT_GE(at, 0) << line.toStdString() << " missing or out of order in\n" << text.toStdString();
        from = std::max(from, at);
    }

    // Lower left: a fortieth of the screen width from the left, its bottom a
    // tenth of the screen height above the bottom.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const Geometry toolbox = geometryOf(toolboxWindow());
    EXPECT_NEAR(toolbox.x, screen.width() / 40, 12);
    EXPECT_NEAR(toolbox.y + toolbox.height, screen.height() - screen.height() / 10, 40);
}

TEST_F(Toolbox, TheDateStampWithYesPastesTheStampAtTheCaret)
{
    ASSERT_FALSE(toolboxWindow().isEmpty());
    session->setCodeText(QStringLiteral("before  after"));
    session->setSelection(7, 0);
    const QLocale locale = QLocale::system();
    const QString earliest = locale.toString(QDate::currentDate(), QLocale::LongFormat);
    clickToolboxButton(0, 8); // cmdTime
    ASSERT_TRUE(answerBox("~")); // Yes is the default button
    ASSERT_TRUE(waitUntil([] { return session->codeText() != QStringLiteral("before  after"); }));
    const QString text = session->codeText();
    static const QRegularExpression stamp(QStringLiteral("^before (.+)  (\\d\\d):(\\d\\d) (AM|PM) after$"));
    const auto match = stamp.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_TRUE(match.captured(1) == earliest
                || match.captured(1) == locale.toString(QDate::currentDate(), QLocale::LongFormat));
}

TEST_F(Toolbox, TheDateStampWithNoChangesNothing)
{
    session->setCodeText(QStringLiteral("untouched"));
    clickToolboxButton(0, 8);
    ASSERT_TRUE(answerBox("{ESC}"));
    // The host has handled everything sent to it: nothing came.
    const auto host = desktop->findTopLevel(session->client().hostWindowCaption());
    ASSERT_TRUE(host);
    desktop->waitProcessed(*host, 5s);
    EXPECT_EQ(session->codeText(), QStringLiteral("untouched"));
}

TEST_F(Toolbox, TheDateStampWithoutTheHostWindowShowsTheNoticeAndKeepsTheStamp)
{
    session->setCodeText(QStringLiteral("no paste here"));
    const QString host = hostWindow();
    ASSERT_FALSE(host.isEmpty());
    xdotool({QStringLiteral("windowunmap"), QStringLiteral("--sync"), host});
    clickToolboxButton(0, 8);
    ASSERT_TRUE(answerBox("~"));
    // The notice bears the same title and waits for OK.
    QString notice;
    ASSERT_TRUE(waitUntil([&] {
        notice = windowsTitled(QStringLiteral("The Zandle says...")).value(0);
        return !notice.isEmpty();
    }));
    saveScreenshot(notice, QStringLiteral("notice"));
    // The clipboard holds the stamp while the notice waits (this process may
    // take a moment to learn that the clipboard has a new owner).
    static const QRegularExpression stamp(QStringLiteral("^.+  \\d\\d:\\d\\d (AM|PM)$"));
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text().contains(stamp); }, 5s))
        << QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(answerBox("~"));
    xdotool({QStringLiteral("windowmap"), QStringLiteral("--sync"), host});
    EXPECT_EQ(session->codeText(), QStringLiteral("no paste here"));
}

TEST_F(Toolbox, TheOptionsWindowOpensBesideTheToolbox)
{
    clickToolboxButton(1, 7); // cmdOptions
    QString options;
    ASSERT_TRUE(waitUntil([&] {
        options = windowsTitled(QStringLiteral("The Zandle... Configuration Options")).value(0);
        return !options.isEmpty();
    }));
    saveScreenshot(options, QStringLiteral("options"));
    // Left of screen: the window opens to the right of the toolbox.
    EXPECT_GT(geometryOf(options).x, geometryOf(toolboxWindow()).x);
    xdotool({QStringLiteral("windowclose"), options});
    EXPECT_TRUE(waitUntil([&] {
        return windowsTitled(QStringLiteral("The Zandle... Configuration Options")).isEmpty();
    }));
}

TEST_F(Toolbox, ARightPressOnExitOpensItsHelpTopicAndTheToolboxStays)
{
    const QString toolbox = toolboxWindow();
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), toolbox,
             QString::number(8 * 24 + 12), QString::number(24 + 12), QStringLiteral("click"),
             QStringLiteral("3")});
    QString help;
    ASSERT_TRUE(waitUntil([&] {
        help = windowsTitled(QStringLiteral("Zandle Help - Exit")).value(0);
        return !help.isEmpty();
    }));
    saveScreenshot(help, QStringLiteral("help"));
    EXPECT_EQ(toolboxWindow(), toolbox);
    xdotool({QStringLiteral("windowclose"), help});
}

TEST_F(Toolbox, ExitClosesTheToolboxAndTheMenuItemOpensItAgain)
{
    clickToolboxButton(1, 8); // cmdExit
    ASSERT_TRUE(waitUntil([] { return toolboxWindow().isEmpty(); }));
    chooseMenuItem();
    EXPECT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); }));
}

// Last: the add-in is unloaded afterwards.
TEST_F(Toolbox, ZUnloadingInTheAddInManagerClosesTheWindowsRemovesTheItemAndEndsTheAddIn)
{
    ASSERT_FALSE(toolboxWindow().isEmpty());
    clickToolboxButton(1, 7); // cmdOptions: a second window of the add-in
    const QString optionsTitle = QStringLiteral("The Zandle... Configuration Options");
    ASSERT_TRUE(waitUntil([&] { return !windowsTitled(optionsTitle).isEmpty(); }));

    // Add-Ins > Add-In Manager..., the add-in's line found by typing its
    // name, its tick cleared with the space bar, the manager closed.
    const auto host = desktop->findTopLevel(session->client().hostWindowCaption());
    ASSERT_TRUE(host);
    ASSERT_TRUE(desktop->activate(*host, 5s));
    desktop->sendKeys(zandle::keys::parse("%a"));
    desktop->sendKeys(zandle::keys::parse("a"));
    QString manager;
    ASSERT_TRUE(waitUntil([&] {
        manager = windowsTitled(QStringLiteral("Add-In Manager")).value(0);
        return !manager.isEmpty();
    }));
    ASSERT_TRUE(desktop->activate(manager.toULongLong(), 5s));
    desktop->sendKeys(zandle::keys::parse("%a{HOME}TheZandle {ESC}"));
    desktop->waitProcessed(manager.toULongLong(), 5s);

    EXPECT_TRUE(waitUntil([] { return !session->menuCaptions().contains(QStringLiteral("The &Zandle")); }))
        << session->menuCaptions().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(waitUntil([] { return !zandle::testing::busNameHasOwner(QStringLiteral("TheZandle.Connector")); }));
    EXPECT_TRUE(toolboxWindow().isEmpty());
    EXPECT_TRUE(windowsTitled(optionsTitle).isEmpty());
    QFile ini(HostSession::vbIniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("TheZandle.Connector=0"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
