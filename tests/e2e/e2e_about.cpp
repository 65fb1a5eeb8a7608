// Whole flow: the toolbox's About box generator adds a ready-made form to the
// host's project, which the host lists, shows and saves with the project.
#include "toolboxflow.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace zandle::testing;

namespace {

// Drives the About box chooser with mouse clicks and checks the outcome through calls to the host.
// AboutBox starts a host and opens the toolbox before a test; click() finds a control by window
// title and name, and the fixture's queries go from the active project to its components, its
// forms and their controls. The first test follows one form from the chooser to the saved files
// and back; the other two leave by Cancel or Exit and expect no form. The queries use the session
// that SetUp() starts, so they work only after it.
const QString chooserTitle = QStringLiteral("The Zandle says... \"Choose an About format!\"");
const std::chrono::milliseconds bound{waitBoundMs};

// Clicks the control the times over, as a double click does when twice.
bool click(const QString &window, const QString &control, int times = 1)
{
    // No place found means nothing is clicked and false is returned, so the caller's ASSERT_TRUE
    // stops the test at the control that is absent.
    const auto place = placeOf(window, control);
    if (!place)
        return false;
    // One xdotool run both moves the pointer to the control's centre and clicks button 1. With
    // times = 2 the two clicks come 80 ms apart, close enough to count as a double click.
    xdotool({QStringLiteral("mousemove"), QString::number(place->center().x()),
             QString::number(place->center().y()), QStringLiteral("click"),
             QStringLiteral("--repeat"), QString::number(times), QStringLiteral("--delay"),
             QStringLiteral("80"), QStringLiteral("1")});
    return true;
}

class AboutBox : public ToolboxTest
{
protected:
    // A host of its own for each test, with a new project and the toolbox open.
    void SetUp() override
    {
        // A fatal assertion inside a called function returns from that function alone, so
        // HasFatalFailure() is asked after each step. Otherwise the next step would run against a
        // host that did not start.
        startSession();
        if (HasFatalFailure())
            return;
        chooseMenuItem();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); }, bound)) << "no toolbox";
    }

    QVariant call(const QString &path, const char *interface, const char *method,
                  const QVariantList &args = {}) const
    {
        return session->client().call(path, QString::fromLatin1(interface),
                                      QString::fromLatin1(method), args);
    }
    // Asked anew on every use, not kept, so that after OpenProject the queries below follow
    // whichever project the host then calls active.
    QString project() const
    {
        return call(QStringLiteral("/VBInstance"), "VBIDE.Application", "ActiveProject")
            .value<QDBusObjectPath>()
            .path();
    }
    // Walks the project's component list by index, from 0 to Count - 1. A failed Count call
    // converts to 0 and gives an empty list.
    QStringList components() const
    {
        const QString list =
            call(project(), "VBIDE.Project", "Components").value<QDBusObjectPath>().path();
        QStringList paths;
        const int count = call(list, "VBIDE.Components", "Count").toInt();
        for (int i = 0; i < count; ++i)
            paths << call(list, "VBIDE.Components", "Item", {i}).value<QDBusObjectPath>().path();
        return paths;
    }
    QStringList forms() const
    {
        QStringList found;
        // A project may hold other kinds of component, so those whose Kind is not "form" are
        // passed over. An empty result therefore means no form, not an empty project.
        for (const QString &c : components())
            if (session->client()
                    .property(c, QStringLiteral("VBIDE.Component"), QStringLiteral("Kind"))
                    .toString() == u"form")
                found << c;
        return found;
    }
    QVariant formProperty(const QString &form, const char *name) const
    {
        // The value arrives wrapped in a D-Bus variant. Without taking it out of the QDBusVariant,
        // the toInt() and toString() of the callers would not see the number or text inside.
        return call(form, "VBIDE.Form", "Property", {QString::fromLatin1(name)})
            .value<QDBusVariant>()
            .variant();
    }
    QStringList controlClasses(const QString &form) const
    {
        QList<QDBusObjectPath> paths;
        // An array of object paths arrives as an undecoded QDBusArgument; the stream operator
        // unpacks it. The order is kept, and the first test compares the class names in that
        // order.
        call(form, "VBIDE.Form", "Controls").value<QDBusArgument>() >> paths;
        QStringList classes;
        for (const QDBusObjectPath &p : paths)
            classes << session->client()
                           .property(p.path(), QStringLiteral("VBIDE.Control"),
                                     QStringLiteral("ClassName"))
                           .toString();
        return classes;
    }
};

TEST_F(AboutBox, TheChosenTemplateBecomesAFormThatTheHostListsShowsAndSaves)
{
    ASSERT_TRUE(click(QStringLiteral("The Zandle"), QStringLiteral("About Box Zandle")));
    QString chooser;
    ASSERT_TRUE(waitUntil(
        [&] {
            // value(0) gives an empty string while no window has the title, which keeps the wait
            // going. The id found is kept for waitProcessed() and the screenshot.
            chooser = windowsTitled(chooserTitle).value(0);
            return !chooser.isEmpty();
        },
        bound))
        << "no chooser";
    // Double-click picture 2: its frame shows.
    ASSERT_TRUE(click(chooserTitle, QStringLiteral("About template 2"), 2));
    ASSERT_TRUE(placeOf(chooserTitle, QStringLiteral("Finish")));
    // The frame is drawn by then: the chooser answers events in order.
    desktop->waitProcessed(chooser.toULongLong(), 30s);
    saveScreenshot(chooser, QStringLiteral("AboutSelectionFrm"));
    ASSERT_TRUE(click(chooserTitle, QStringLiteral("Finish")));
    // The form is looked for after the chooser has gone, so the queries below do not run while
    // Finish is still being handled.
    ASSERT_TRUE(waitUntil([] { return windowsTitled(chooserTitle).isEmpty(); }, bound))
        << "the chooser stayed open";

    // Listed in the project, with its nine controls, teal and centred.
    const QStringList made = forms();
    ASSERT_EQ(made.size(), 1);
    const QString form = made[0];
    EXPECT_EQ(controlClasses(form), (QStringList{"Label", "Label", "Line", "Label", "Line", "Label",
                                                 "Label", "CommandButton", "CommandButton"}));
    // 8421376 is hexadecimal 808000, the same colour that the saved file must show below as
    // &H00808000&.
    EXPECT_EQ(formProperty(form, "BackColor").toInt(), 8421376);
    EXPECT_EQ(formProperty(form, "Caption").toString(), QStringLiteral("My App Name"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // A form's position is in twips, 1440 to the inch, so dividing by the dots per inch gives
    // twips per pixel: 1440 / 96 = 15.
    const double tppX = 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    const double tppY = 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // Centred means half of what the form leaves free. On a screen 1920 pixels wide at 96 dpi this
    // is (28800 - 4065) / 2 = 12367.5, which is why doubles are compared.
    EXPECT_DOUBLE_EQ(formProperty(form, "Left").toDouble(), (screen.width() * tppX - 4065) / 2);
    EXPECT_DOUBLE_EQ(formProperty(form, "Top").toDouble(), (screen.height() * tppY - 4980) / 2);

    // Shown in the host: the form's view with its controls.
    const QString hostTitle = session->client().hostWindowCaption();
    EXPECT_TRUE(placeOf(hostTitle, QStringLiteral("Form Form1"))) << "no form view";
    EXPECT_TRUE(placeOf(hostTitle, QStringLiteral("Command2"))) << "the form view lacks OK";
    // The splash (6 seconds) is gone before the host is pictured.
    waitUntil([] { return splashWindow().isEmpty(); }, bound);
    saveScreenshot(windowsTitled(hostTitle).value(0), QStringLiteral("about_form_in_devhost"));

    // Saved with the project, and read back from its files.
    QTemporaryDir dir;
    const QString projectFile = dir.filePath(QStringLiteral("About.vbp"));
    call(project(), "VBIDE.Project", "SaveAs", {projectFile});
    // The form file is expected beside the project file, under the form's own name. Both go away
    // with the temporary directory when the test ends.
    QFile frm(dir.filePath(QStringLiteral("Form1.frm")));
    ASSERT_TRUE(frm.open(QIODevice::ReadOnly)) << "no form file";
    const QByteArray text = frm.readAll();
    for (const char *line :
         {"Begin VB.Form Form1 ", "BackColor       =   &H00808000&",
          "Caption         =   \"My App Name\"", "ControlBox      =   0   'False",
          "BorderWidth     =   3", "Caption         =   \"More\"",
          "name            =   \"Times New Roman\""})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    // Ten blocks are the form itself and its nine controls; one more or less means that a control
    // was lost or written twice.
    EXPECT_EQ(text.count("Begin VB."), 10) << text.toStdString();
    QFile vbp(projectFile);
    ASSERT_TRUE(vbp.open(QIODevice::ReadOnly));
    EXPECT_TRUE(vbp.readAll().contains("Form=Form1.frm"));

    const QString reopened =
        call(QStringLiteral("/VBInstance"), "VBIDE.Application", "OpenProject", {projectFile})
            .value<QDBusObjectPath>()
            .path();
    ASSERT_FALSE(reopened.isEmpty());
    // forms() starts again from the active project, so these paths belong to what the host holds
    // after reopening and not to the object in made.
    const QStringList readBack = forms();
    ASSERT_EQ(readBack.size(), 1);
    EXPECT_EQ(controlClasses(readBack[0]).size(), 9);
    EXPECT_EQ(formProperty(readBack[0], "BackColor").toInt(), 8421376);
}

TEST_F(AboutBox, FinishWithoutAChoiceLeavesTheChooserOpenAndTheProjectAlone)
{
    ASSERT_TRUE(click(QStringLiteral("The Zandle"), QStringLiteral("About Box Zandle")));
    ASSERT_TRUE(waitUntil([] { return !windowsTitled(chooserTitle).isEmpty(); }, bound));
    // The id is noted before Finish is clicked, to be compared afterwards.
    const QString chooser = windowsTitled(chooserTitle).value(0);
    ASSERT_TRUE(click(chooserTitle, QStringLiteral("Finish")));
    desktop->waitProcessed(chooser.toULongLong(), 30s);
    // That nothing happens cannot be waited for. The check counts only because waitProcessed() has
    // let the chooser deal with the click first; without it an empty list could just mean too
    // early.
    EXPECT_TRUE(forms().isEmpty());
    // The same id shows that the chooser stayed open, and was not closed and replaced by a new
    // window with the same title.
    EXPECT_EQ(windowsTitled(chooserTitle).value(0), chooser);
    ASSERT_TRUE(click(chooserTitle, QStringLiteral("Cancel")));
    EXPECT_TRUE(waitUntil([] { return windowsTitled(chooserTitle).isEmpty(); }, bound));
    EXPECT_TRUE(forms().isEmpty());
}

TEST_F(AboutBox, ExitClosesTheChooserWithTheToolbox)
{
    ASSERT_TRUE(click(QStringLiteral("The Zandle"), QStringLiteral("About Box Zandle")));
    ASSERT_TRUE(waitUntil([] { return !windowsTitled(chooserTitle).isEmpty(); }, bound));
    // Exit is clicked on the toolbox while the chooser is still open, so both windows have to go,
    // and in either order.
    ASSERT_TRUE(click(QStringLiteral("The Zandle"), QStringLiteral("Exit")));
    EXPECT_TRUE(waitUntil([] { return toolboxWindow().isEmpty(); }, bound));
    EXPECT_TRUE(waitUntil([] { return windowsTitled(chooserTitle).isEmpty(); }, bound));
    EXPECT_TRUE(forms().isEmpty());
}

} // namespace

int main(int argc, char **argv)
{
    // Comes first because the tests ask QGuiApplication for the primary screen. It also takes Qt's
    // own options out of argv before GoogleTest reads the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
