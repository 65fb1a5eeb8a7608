// Every window of the add-in shows its texts whole: no label, frame, button,
// check box or option button cuts its caption, no text box reaches over the
// border of its frame, and each window is wide enough for its title bar to
// show the whole title.
#include "app/identity.h"
#include "generators/about/aboutselectionfrm.h"
#include "generators/dialogs/chain/dialog_windows.h"
#include "generators/dialogs/dialogchain.h"
#include "generators/dialogs/chain/helpfrm.h"
#include "generators/msgbox/msgboxfrm.h"
#include "platform/msgbox.h"
#include "shell/errmsg.h"
#include "shell/form1.h"
#include "shell/form2.h"
#include "shell/form3.h"
#include "shell/form5.h"
#include "shell/form6.h"
#include "shell/optionsfrm.h"
#include "shell/startup.h"
#include "tools/commentheader/frmstdcomments.h"

#include "generators/dialogbuilders_fakechain.h"
#include "generators/dialogchain_fixture.h"
#include "support/scriptedui.h"
#include "support/textfit.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace zandle;

namespace {

// Records the calls of the About chooser; none are made here.
class NoHost : public generators::about::HostFormBuilder
{
public:
    // An empty object is enough, since the chooser is only shown and measured.
    HostObject AddFormToActiveProject() override { return {}; }
    void SetFormProperty(const HostObject &, const QString &, const QVariant &) override {}
    HostObject AddControl(const HostObject &, const QString &) override { return {}; }
    void SetControlProperty(const HostObject &, const QString &, const QVariant &) override {}
    void SetFontItem(const HostObject &, const QString &, const QVariant &) override {}
};

// What makes and shows one window for a row; the window is kept alive by
// the row's owner.
using WindowMaker = std::function<QWidget *()>;

} // namespace

// Measures one window per data row. initTestCase fills m_windows with names and makers,
// everyTextShowsWhole_data turns each entry into a row, and everyTextShowsWhole calls the maker,
// shows the window and measures it. A maker runs only when its row does, so whatever it uses has
// to live until cleanupTestCase.
class WindowsFitTest : public QObject
{
    Q_OBJECT

private:
    // Declared before m_startUp, so the folder is removed only after the start-up object that was
    // given its path is gone.
    QTemporaryDir m_folder;
    std::unique_ptr<shell::StartUp> m_startUp;
    // Windows in m_owned are built with this context, so it is declared ahead of them and outlives
    // them.
    zandle::testing::FakeToolContext m_tools;
    zandle::testing::FakeDialogChain m_chain;
    std::unique_ptr<zandle::testing::ChainFixture> m_chainTool;
    NoHost m_noHost;
    // Holds just the windows the makers create themselves. Those handed out by m_startUp or
    // m_chainTool must not be added, or they would be deleted twice.
    std::vector<std::unique_ptr<QWidget>> m_owned;
    std::vector<std::pair<QString, WindowMaker>> m_windows;

    // Takes ownership and hands the same pointer back, so a maker can create, store and return a
    // window in one expression. The window then lives until cleanupTestCase.
    QWidget *own(QWidget *w)
    {
        m_owned.emplace_back(w);
        return w;
    }

    static QMessageBox *box(const char *prompt, int style)
    {
        return platform::makeMessageBox(QLatin1String(prompt), style,
                                        QStringLiteral("The Zandle says..."));
    }

private slots:
    // Qt Test runs this once, before it asks for the data rows, so m_windows is complete when
    // everyTextShowsWhole_data reads it.
    void initTestCase()
    {
        app::nameApplication();
        m_startUp = std::make_unique<shell::StartUp>(m_folder.path());
        m_startUp->run();
        // The next line uses the splash without a check of its own, so a missing window has to end
        // the set-up here.
        QVERIFY(m_startUp->toolbox() && m_startUp->splash());
        // Stopped so that it cannot fire while the rows are being measured. The timer must be
        // found under this name, as the result is used directly.
        m_startUp->splash()->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        m_chainTool = std::make_unique<zandle::testing::ChainFixture>();
        using generators::dialogs::Builder;
        // The names become the row names in the test's output. Texts of different lengths and
        // styles are given to the same kind of window, so that both small and large layouts are
        // measured.
        m_windows = {
            {QStringLiteral("Form2"), [this] { return m_startUp->toolbox(); }},
            {QStringLiteral("Form3"), [this] { return m_startUp->splash(); }},
            {QStringLiteral("Form1"), [this] { return own(new shell::Form1); }},
            {QStringLiteral("Form5"), [this] { return m_startUp->loadingNotice(); }},
            {QStringLiteral("Form6"), [this] { return m_startUp->textInput(); }},
            {QStringLiteral("OptionsFrm"),
             [this] {
                 // The options window is asked for only after it has been opened.
                 m_startUp->openOptions();
                 return m_startUp->options();
             }},
            {QStringLiteral("ErrMsg"),
             [this] {
                 return own(new shell::ErrMsg(QStringLiteral(
                     "No code window was found open. Code has been copied to the clipboard - "
                     "you may access it from there.")));
             }},
            {QStringLiteral("ErrMsg_short"),
             [this] { return own(new shell::ErrMsg(QStringLiteral("No open code window."))); }},
            {QStringLiteral("MessageBox_short"), [this] { return own(box("Done.", 0)); }},
            {QStringLiteral("MessageBox_no_icon"),
             [this] { return own(box("These changes are effective immediately.", 0)); }},
            {QStringLiteral("MessageBox_information"),
             [this] { return own(box("You must enter a description.", 64)); }},
            {QStringLiteral("MessageBox_report"),
             [this] { return own(box("Error 5 x\n ocurred in the cmdTime event", 2 + 48)); }},
            {QStringLiteral("MsgBoxFrm"), [this] { return own(new generators::MsgBoxFrm); }},
            {QStringLiteral("frmStdComments"),
             [this] { return own(new tools::frmStdComments(m_tools.context)); }},
            {QStringLiteral("AboutSelectionFrm"),
             [this] {
                 return own(new generators::about::AboutSelectionFrm(m_tools.context, m_noHost));
             }},
            {QStringLiteral("HelpFrm"), [this] { return m_chainTool->start(); }},
        };
        // The builder is captured by value, because the loop variable is gone by the time the
        // maker runs.
        for (const auto builder :
             {Builder::Color, Builder::Font, Builder::Open, Builder::Save, Builder::Print})
            m_windows.push_back(
                {QString::fromLatin1(generators::dialogs::builderWindow(builder).name),
                 [this, builder] {
                     // release() gives up the builder's own pointer so that own() becomes the
                     // single owner.
                     return own(generators::dialogs::makeBuilderWindow(builder, m_chain).release());
                 }});
    }

    void cleanupTestCase()
    {
        // The windows go first, while the start-up object and the chain fixture still exist. The
        // start-up's windows are closed before the object itself is destroyed.
        m_owned.clear();
        m_chainTool.reset();
        if (m_startUp)
            m_startUp->closeWindows();
        m_startUp.reset();
    }

    void everyTextShowsWhole_data()
    {
        // Rows carry an index into m_windows, as an int is a type Qt Test can store without
        // registering the maker's type.
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < m_windows.size(); ++i)
            QTest::newRow(qPrintable(m_windows[i].first)) << static_cast<int>(i);
    }

    void everyTextShowsWhole()
    {
        QFETCH(int, row);
        // The window is made or fetched here, so a maker that fails spoils its own row and not the
        // set-up.
        QWidget *window = m_windows[static_cast<std::size_t>(row)].second();
        QVERIFY(window);
        window->show();
        // Measuring waits until the window is on the screen, when its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QStringList cut = zandle::testing::cutTexts(*window);
        // The cut texts are joined one to a line, so a failing row reports them all at once.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // The shrunk toolbox is one button wide, its caption a small tool
        // window's.
        if (window->objectName() == QLatin1String("Form1"))
            return;
        // Reached by every window but Form1. A width equal to the need passes: 200 needed and 200
        // wide is enough, 199 is not.
        const int needed = zandle::testing::titleBarWidthNeeded(*window);
        QVERIFY2(window->width() >= needed,
                 qPrintable(QStringLiteral("\"%1\" needs a title bar %2 wide, the window is %3")
                                .arg(window->windowTitle())
                                .arg(needed)
                                .arg(window->width())));
        // Hidden, not deleted, because the window still belongs to m_owned, the start-up object or
        // the chain fixture.
        window->hide();
    }
};

// Creates the QApplication before the test object, whose members and windows need it.
QTEST_MAIN(WindowsFitTest)
#include "windowsfit_test.moc"
