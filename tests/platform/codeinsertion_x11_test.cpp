// Code insertion over the X11 desktop against an editor of another process:
// large texts arrive whole both ways, and a window that answers its round
// trips but never takes the clipboard is waited for up to the bound.
#include "host/codeinsertion.h"

#include "core/vberror.h"
#include "keytargetprocess.h"
#include "platform/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>

using namespace std::chrono_literals;
using zandle::host::CodeInsertion;

namespace {

const QString editorTitle = QStringLiteral("Big Editor");
const QString deafTitle = QStringLiteral("Deaf Editor");

// About a megabyte of lines of code, ending without a line end.
QString megabyteOfCode(const QString &lineEnd = QStringLiteral("\n"))
{
    const QString line = QStringLiteral("    total = total + item(%1) ' a line of some length");
    QString text;
    for (int i = 0; text.size() < 1024 * 1024; ++i)
        text += line.arg(i) + lineEnd;
    text.chop(lineEnd.size());
    return text;
}

} // namespace

class CodeInsertionX11Test : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<zandle::platform::Desktop> m_desktop;
    KeyTargetProcess m_editor;

private slots:
    void initTestCase()
    {
        m_desktop = zandle::platform::makeX11Desktop();
        QVERIFY2(m_desktop, "no X11 desktop: run under scripts/with-session.sh");
        QVERIFY(m_editor.start({editorTitle}));
    }

    void aMegabytePasteArrivesWhole()
    {
        const QString text = megabyteOfCode();
        QVERIFY(m_editor.setText(0, QString()));
        CodeInsertion insertion(*m_desktop, [] { return editorTitle; });
        insertion.refreshHostCaption();
        insertion.pasteIntoCodeWindow(text);
        // Whole when the editor gave the answer that the paste waited for.
        const QString pasted = m_editor.answered(0).text;
        QCOMPARE(pasted.size(), text.size());
        QVERIFY(pasted == text);
    }

    void aMegabyteCopyArrivesWhole()
    {
        // A copy's lines come with CR LF, whatever the editor keeps.
        const QString text = megabyteOfCode(QStringLiteral("\r\n"));
        QVERIFY(m_editor.setText(0, text));
        CodeInsertion insertion(*m_desktop, [] { return editorTitle; });
        const QString copied = insertion.copyFromCodeWindow(CodeInsertion::wholeTextCopyKeys);
        QCOMPARE(copied.size(), text.size());
        QVERIFY(copied == text);
        // Again, with the host's copy from before on the clipboard.
        QVERIFY(m_editor.setText(0, QStringLiteral("short")));
        QCOMPARE(insertion.copyFromCodeWindow(CodeInsertion::wholeTextCopyKeys),
                 QStringLiteral("short"));
    }

    // The window answers every round trip, and its Edit > Paste takes
    // nothing: the paste waits out the clipboard bound, not less, and ends
    // there; asked again, a host that has no code window now gets error 5
    // (its notice) once it has handled the keys.
    void aWindowThatNeverFetchesIsWaitedForUpToTheBound_data()
    {
        QTest::addColumn<bool>("codeWindowGoes");
        QTest::addRow("the_host_cannot_tell") << false;
        QTest::addRow("the_code_window_has_gone") << true;
    }

    void aWindowThatNeverFetchesIsWaitedForUpToTheBound()
    {
        QFETCH(bool, codeWindowGoes);
        KeyTargetProcess deaf;
        QVERIFY(deaf.startWithoutPaste(deafTitle));
        constexpr auto bound = 1500ms;
        CodeInsertion insertion(
            *m_desktop, [] { return deafTitle; }, CodeInsertion::Timeouts{10s, 10s, bound});
        int asked = 0;
        insertion.setEditMenuCheck([&]() -> std::optional<bool> {
            ++asked;
            if (!codeWindowGoes)
                return std::nullopt;
            return asked == 1;
        });
        insertion.refreshHostCaption();
        QElapsedTimer clock;
        clock.start();
        bool refused = false;
        try {
            insertion.pasteIntoCodeWindow(QStringLiteral("stays on the clipboard"));
        } catch (const zandle::VbError &error) {
            QCOMPARE(error.number(), zandle::err::invalidProcedureCall);
            refused = true;
        }
        const auto elapsed = clock.elapsed();
        QCOMPARE(refused, codeWindowGoes);
        if (codeWindowGoes) {
            QCOMPARE(asked, 2);
            QVERIFY2(elapsed < bound.count(), "the notice comes before the bound");
        } else {
            QVERIFY2(elapsed >= bound.count(), "a paste nobody took is waited for");
            QVERIFY(elapsed < 20000);
        }
        QCOMPARE(deaf.text(0), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("stays on the clipboard"));
        QVERIFY(deaf.quit());
    }

    void cleanupTestCase() { QVERIFY(m_editor.quit()); }
};

QTEST_MAIN(CodeInsertionX11Test)
#include "codeinsertion_x11_test.moc"
