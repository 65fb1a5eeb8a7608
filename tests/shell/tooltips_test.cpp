// The toolbox's tips show when the pointer rests on a button, also while
// another window is the active one.
#include "shell/form2.h"
#include "shell/picturebutton.h"
#include "shell/tips.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <memory>

using namespace zandle::shell;

namespace {
// An upper limit only: the waits return as soon as their condition holds, so a long one costs time
// just when the test fails.
constexpr int patienceMs = 30000;
}

class TooltipsTest : public QObject
{
    Q_OBJECT

private:
    PanelFlags m_flags;
    Settings m_settings;

private slots:
    void tipShowsOverAnInactiveToolbox()
    {
        m_settings.ZandlePosn = QStringLiteral("Left");
        Form2 toolbox(m_flags, m_settings);
        toolbox.compactToolbox();
        toolbox.setTipsEnabled(true);
        toolbox.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbox, patienceMs));

        // The host's window, say, holds the focus.
        QWidget other;
        other.setWindowTitle(QStringLiteral("Host"));
        other.resize(200, 100);
        other.move(600, 100);
        other.show();
        other.activateWindow();
        // Without waiting here the toolbox might still be active, and a tip would prove nothing
        // about the inactive case.
        QVERIFY(QTest::qWaitForWindowActive(&other, patienceMs));
        QVERIFY(!toolbox.isActiveWindow());

        auto *button = toolbox.findChild<PictureButton *>(QStringLiteral("cmdTime"));
        QVERIFY(button);
        // Qt has one tip for the whole application, so an old one must go before isVisible() can
        // speak for this button.
        QToolTip::hideText();
        const QPoint at = button->mapTo(&toolbox, button->rect().center());
        // The event goes to the native window, hence the button's centre in the toolbox's
        // coordinates.
        QTest::mouseMove(toolbox.windowHandle(), at);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), patienceMs);
        QCOMPARE(QToolTip::text(), QStringLiteral("Date Zandle"));
        QToolTip::hideText();
    }
};

QTEST_MAIN(TooltipsTest)
#include "tooltips_test.moc"
