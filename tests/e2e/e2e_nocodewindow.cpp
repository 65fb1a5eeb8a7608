// Whole flow: the tools when the host's Edit menu reaches no code window (a
// form view in front of the code windows, or no code window open at all),
// and a copy that copies nothing. The notice shows, nothing is typed into
// the host, and a copy of nothing is answered without a wait. Each test
// starts from an open toolbox on a loaded add-in with the module's code
// window in front, whatever the tests before it did.
#include "toolboxflow.h"

#include "core/vberror.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace zandle::testing;

namespace {

const QString builderTitle = QStringLiteral("Message Box Zandle");
const QString pasteNotice = QStringLiteral("No code window was found open. Code has been copied to "
                                           "the clipboard - you may access it from there.");
const QString moduleCode = QStringLiteral("Sub Main()\r\nEnd Sub\r\n");

enum class Front
{
    FormView,
    NoCodeWindow
};

std::string nameOf(const ::testing::TestParamInfo<Front> &info)
{
    return info.param == Front::FormView ? "aFormViewInFront" : "noCodeWindowOpen";
}

class NoCodeWindow : public ToolboxTest
{
protected:
    void SetUp() override
    {
        startSessionIfGone();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(windowsClosed({zandleSays, builderTitle}));
        mapHostWindow();
        // A test before may have left the project without a code window.
        if (!hasActiveCodePane()) {
            saveProjectAside();
            call(QStringLiteral("/VBInstance"), "VBIDE.Application", "NewProject");
            ASSERT_TRUE(waitUntil([] { return hasActiveCodePane(); }));
        }
        session->activateCodePane();
        session->setCodeText(moduleCode);
        openToolbox();
    }

    static QVariant call(const QString &path, const char *interface, const char *method,
                         const QVariantList &args = {})
    {
        try {
            return session->client().call(path, QString::fromLatin1(interface),
                                          QString::fromLatin1(method), args);
        } catch (const zandle::VbError &) {
            return {};
        }
    }
    static QString object(const QString &path, const char *interface, const char *method,
                          const QVariantList &args = {})
    {
        return call(path, interface, method, args).value<QDBusObjectPath>().path();
    }
    static QString project()
    {
        return object(QStringLiteral("/VBInstance"), "VBIDE.Application", "ActiveProject");
    }
    static bool hasActiveCodePane()
    {
        return !object(QStringLiteral("/VBInstance"), "VBIDE.Application", "ActiveCodePane")
                    .isEmpty();
    }

    // The module's text, whether its code window is open or not.
    static QString moduleText()
    {
        const QString components = object(project(), "VBIDE.Project", "Components");
        const QString module = object(components, "VBIDE.Components", "Item", {0});
        const QString pane = object(module, "VBIDE.Component", "CodePane");
        return call(pane, "VBIDE.CodePane", "Text").toString();
    }

    // Saved, so that replacing the project asks nothing; the path of its file.
    static QString saveProjectAside()
    {
        static QTemporaryDir folder;
        static int saves = 0;
        const QString file = folder.filePath(QStringLiteral("Saved%1.vbp").arg(++saves));
        call(project(), "VBIDE.Project", "SaveAs", {file});
        return file;
    }

    // The host's Edit menu made to reach no code window.
    static void takeTheCodeWindowAway(Front front)
    {
        if (front == Front::FormView) {
            // A new form is shown in front of the code window at once.
            ASSERT_FALSE(object(project(), "VBIDE.Project", "AddForm").isEmpty());
        } else {
            // The project read back from its file opens with no window.
            const QString file = saveProjectAside();
            ASSERT_FALSE(
                object(QStringLiteral("/VBInstance"), "VBIDE.Application", "OpenProject", {file})
                    .isEmpty());
            ASSERT_FALSE(hasActiveCodePane());
        }
        ASSERT_EQ(moduleText(), moduleCode);
    }

    // Waits for a box titled "The Zandle says..." that says the text and
    // answers it with Enter; true once it is gone.
    static bool answerBoxSaying(const QString &text)
    {
        QString box;
        if (!waitUntil([&] {
                box = windowsTitled(zandleSays).value(0);
                return !box.isEmpty() && accessibleTree().find(zandleSays, text).has_value();
            }))
            return false;
        if (!desktop->activate(box.toULongLong(), flowBound()))
            return false;
        desktop->sendKeys(zandle::keys::parse("~"));
        return waitUntil([&] { return !windowsTitled(zandleSays).contains(box); });
    }

    // Opens the message box builder once the toolbox's splash has gone (a
    // window manager may hand the focus on when it goes, and the builder
    // would reset at its next activation); its window, or empty.
    static QString openBuilder()
    {
        if (!waitUntil([] { return splashWindow().isEmpty(); }, 30s))
            return {};
        if (!clickToolboxButton("cmdMessage"))
            return {};
        return waitForWindow(builderTitle);
    }
};

class NothingInFront : public NoCodeWindow, public ::testing::WithParamInterface<Front>
{
};

TEST_P(NothingInFront, TheDateStampShowsTheNoticeAndTypesNothing)
{
    takeTheCodeWindowAway(GetParam());
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(clickToolboxButton("cmdTime"));
    ASSERT_TRUE(answerBox("~")); // Yes, paste the date
    ASSERT_TRUE(answerBoxSaying(pasteNotice)) << "no notice";
    // The stamp stays on the clipboard, as the notice says.
    static const QRegularExpression stamp(QStringLiteral("^.+  \\d\\d:\\d\\d (AM|PM)$"));
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text().contains(stamp); }))
        << QGuiApplication::clipboard()->text().toStdString();
    hostSettles();
    EXPECT_EQ(moduleText(), moduleCode);
}

TEST_P(NothingInFront, TheMessageBoxBuildersFinishShowsTheNoticeAndTypesNothing)
{
    const QString builder = openBuilder();
    ASSERT_FALSE(builder.isEmpty()) << "no message box builder";
    ASSERT_TRUE(typeInto(builder, builderTitle, QStringLiteral("Message"), "Hello there"));
    takeTheCodeWindowAway(GetParam());
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(clickAt(placeOf(builderTitle, QStringLiteral("Finish"))));
    ASSERT_TRUE(answerBoxSaying(pasteNotice)) << "no notice";
    EXPECT_TRUE(waitUntil([] { return windowsTitled(builderTitle).isEmpty(); }));
    EXPECT_TRUE(waitUntil([] {
        return QGuiApplication::clipboard()->text().contains(QLatin1String("Hello there"));
    })) << QGuiApplication::clipboard()->text().toStdString();
    hostSettles();
    EXPECT_EQ(moduleText(), moduleCode);
}

INSTANTIATE_TEST_SUITE_P(Host, NothingInFront,
                         ::testing::Values(Front::FormView, Front::NoCodeWindow), nameOf);

TEST_F(NoCodeWindow, TheTogglerWithAFormViewInFrontSaysThereIsNoOpenCodeWindow)
{
    session->setSelection(0, 10);
    takeTheCodeWindowAway(Front::FormView);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(clickToolboxButton("cmdXOR"));
    ASSERT_TRUE(answerBoxSaying(QStringLiteral("No open code window.")));
    hostSettles();
    EXPECT_EQ(moduleText(), moduleCode);
}

// A copy of nothing is known as soon as the host has handled the copy: the
// toggler answers an empty selection about as fast as it toggles one, not
// after a wait for a clipboard that does not change.
TEST_F(NoCodeWindow, TheTogglerAnswersAnEmptySelectionAsFastAsItTogglesOne)
{
    session->setSelection(0, 10); // "Sub Main()"
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(clickToolboxButton("cmdXOR"));
    ASSERT_TRUE(waitUntil([] { return moduleText() != moduleCode; }));
    const qint64 toggling = clock.elapsed();
    EXPECT_TRUE(moduleText().startsWith(QLatin1String("'Sub Main()")))
        << moduleText().toStdString();

    session->setCodeText(moduleCode);
    session->setSelection(3, 0);
    clock.restart();
    ASSERT_TRUE(clickToolboxButton("cmdXOR"));
    ASSERT_TRUE(waitUntil([] {
        return accessibleTree()
            .find(zandleSays, QStringLiteral("No text is currently selected."))
            .has_value();
    }));
    const qint64 answering = clock.elapsed();
    ASSERT_TRUE(answerBoxSaying(QStringLiteral("No text is currently selected.")));
    std::printf("toggling a selection: %lld ms; answering an empty one: %lld ms\n",
                static_cast<long long>(toggling), static_cast<long long>(answering));
    // A wait for the clipboard alone took five seconds more than the copy;
    // the box takes a moment to show, and the paste of a toggle as long.
    EXPECT_LT(answering, toggling + 2500);
    hostSettles();
    EXPECT_EQ(moduleText(), moduleCode);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
