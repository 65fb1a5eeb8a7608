// Keys that the keystroke sender cannot put on any key fail with an error
// that names them, and then nothing is sent: no key is dropped in silence
// and no modifier stays held.
#include "platform/desktop.h"

#include "core/keystrokes.h"
#include "core/vberror.h"
#include "keytargetprocess.h"

#include <QTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace std::chrono_literals;
using zandle::VbError;
using zandle::platform::Desktop;

namespace {

constexpr auto patience = 10s;

// Gives every empty key code of the keyboard map a symbol for as long as it
// lives, so that no key code is free to borrow.
class KeyboardWithoutSpares
{
public:
    KeyboardWithoutSpares() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        int low = 0;
        int high = 0;
        XDisplayKeycodes(m_display, &low, &high);
        int per = 0;
        KeySym *map =
            XGetKeyboardMapping(m_display, static_cast<KeyCode>(low), high - low + 1, &per);
        if (!map)
            return;
        for (int code = low; code <= high; ++code) {
            const KeySym *first = map + static_cast<std::ptrdiff_t>((code - low) * per);
            bool empty = true;
            for (int i = 0; i < per; ++i)
                empty = empty && first[i] == NoSymbol;
            if (!empty)
                continue;
            KeySym filler[2] = {XK_VoidSymbol, XK_VoidSymbol};
            XChangeKeyboardMapping(m_display, code, 2, filler, 1);
            m_filled.push_back(static_cast<KeyCode>(code));
        }
        XFree(map);
        XSync(m_display, False);
    }
    ~KeyboardWithoutSpares()
    {
        if (!m_display)
            return;
        for (const KeyCode code : m_filled) {
            KeySym none[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(m_display, code, 2, none, 1);
        }
        XSync(m_display, False);
        XCloseDisplay(m_display);
    }
    KeyboardWithoutSpares(const KeyboardWithoutSpares &) = delete;
    KeyboardWithoutSpares &operator=(const KeyboardWithoutSpares &) = delete;

    bool ready() const { return m_display != nullptr; }

private:
    Display *m_display;
    std::vector<KeyCode> m_filled;
};

// Whether any key of the keyboard is down now.
bool anyKeyDown()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    XCloseDisplay(display);
    for (const char byte : keys)
        if (byte != 0)
            return true;
    return false;
}

} // namespace

class KeySenderTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Desktop> m_desktop;
    KeyTargetProcess m_target;

    // Sends the text to the editor; gives the error it raised, if any.
    std::optional<VbError> send(const QString &keystrokes)
    {
        try {
            m_desktop->sendKeys(zandle::keys::parse(keystrokes.toStdString()));
        } catch (const VbError &error) {
            return error;
        }
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        m_desktop = zandle::platform::makeX11Desktop();
        QVERIFY2(m_desktop, "no X11 desktop: run under scripts/with-session.sh");
        QVERIFY(m_target.start({QStringLiteral("Key Sender Target")}));
    }

    void init()
    {
        QVERIFY(m_target.setText(0, QString()));
        QVERIFY(m_desktop->activate(m_target.window(0), patience));
    }

    void aKeyThatCannotBeSentFailsAndSendsNothing_data()
    {
        QTest::addColumn<QString>("keystrokes");
        QTest::addColumn<bool>("withoutSpares");
        QTest::addColumn<QString>("named"); // what the description names

        QTest::addRow("control_character_without_a_key")
            << QStringLiteral("ab\u0001cd") << false << QStringLiteral("U+0001");
        QTest::addRow("character_on_no_key_and_no_spare_code")
            << QStringLiteral("ab中cd") << true << QStringLiteral("U+4E2D \"中\"");
        QTest::addRow("held_modifier_with_a_character_on_no_key")
            << QStringLiteral("+(a中)") << true << QStringLiteral("U+4E2D");
    }

    void aKeyThatCannotBeSentFailsAndSendsNothing()
    {
        QFETCH(QString, keystrokes);
        QFETCH(bool, withoutSpares);
        QFETCH(QString, named);
        std::optional<VbError> error;
        {
            std::unique_ptr<KeyboardWithoutSpares> full;
            if (withoutSpares) {
                full = std::make_unique<KeyboardWithoutSpares>();
                QVERIFY(full->ready());
            }
            error = send(keystrokes);
        }
        QVERIFY2(error, "the keys were reported as sent");
        QCOMPARE(error->number(), zandle::err::deviceUnavailable);
        QVERIFY2(QString::fromStdString(error->description()).contains(named),
                 error->description().c_str());
        QVERIFY(m_desktop->waitProcessed(m_target.window(0), patience));
        QCOMPARE(m_target.answered(0).text, QString());
        QVERIFY(!anyKeyDown());

        // The keyboard is as it was: the same target takes keys afterwards.
        QVERIFY(!send(QStringLiteral("ok")));
        QVERIFY(m_desktop->waitProcessed(m_target.window(0), patience));
        QCOMPARE(m_target.answered(0).text, QStringLiteral("ok"));
    }

    void cleanupTestCase() { QVERIFY(m_target.quit()); }
};

QTEST_MAIN(KeySenderTest)
#include "keysender_x11_test.moc"
