// The date stamp's text and its handler.
#include "datestamp.h"

#include "core/steprunner.h"
#include "host/codeinsertion.h"
#include "platform/msgbox.h"
#include "shell/errorreport.h"

namespace zandle::tools {

// Hours 0 and 12 both show as 12: 00:05 gives "12:05 AM" and 13:30 gives "01:30 PM".
QString dateStamp(const QDateTime &when, const QLocale &locale)
{
    const QTime time = when.time();
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString designator = time.hour() < 12 ? locale.amText() : locale.pmText();
    // The designator is filled in last, so a percent sign in a locale's text cannot be taken for a
    // place marker. A locale without designators falls back to AM or PM.
    return locale.toString(when.date(), QLocale::LongFormat) + QLatin1String("  ")
           + QStringLiteral("%1:%2 %3")
                 .arg(hour12, 2, 10, QLatin1Char('0'))
                 .arg(time.minute(), 2, 10, QLatin1Char('0'))
                 .arg(designator.isEmpty() ? QString(time.hour() < 12 ? "AM" : "PM") : designator);
}

DateStamp::DateStamp(host::CodeInsertion &insertion, std::function<void()> disableListButtons)
    : m_insertion(insertion), m_disableListButtons(std::move(disableListButtons))
{
}

// The stamp goes on the clipboard before the host window is activated. If no window is found, the
// stamp is therefore already there, as the notice at the end says.
void DateStamp::run()
{
    // Yes and No with the question icon.
    constexpr int confirmStyle = 36;
    // Filled by one step and read by a later one, both by reference, so it has to live until the
    // run is over. The time is taken after the question is answered, not when the button is
    // pressed.
    QString stamp;
    StepRunner steps;
    // Any answer but Yes ends the run before the buttons, the caption or the clipboard are
    // touched.
    steps.stepOrEnd([] {
            return platform::messageBox(QStringLiteral("About to paste the date...OK?"), confirmStyle,
                                        QStringLiteral("The Zandle says..."))
                           == MsgBoxAnswer::Yes
                       ? Flow::Next
                       : Flow::End;
        })
        .step([this] { m_disableListButtons(); })
        .step([this] { m_insertion.refreshHostCaption(); })
        .step([&] { stamp = dateStamp(QDateTime::currentDateTime(), QLocale::system()); })
        .step([this] { m_insertion.clearClipboard(); })
        .step([&] { m_insertion.putOnClipboard(stamp); })
        .step([this] { m_insertion.activateHostWindow(); })
        .step([this] { m_insertion.sendKeys(host::CodeInsertion::pasteKeys,
                                            host::CodeInsertion::Expect::ClipboardFetched); })
        .exitStep([] { shell::setNormalPointer(); })
        .errorFiveNotice("No code window was found open. Code has been copied to the clipboard - "
                         "you may access it from there.");
    shell::runHandler(steps, QStringLiteral(" ocurred in the cmdTime event"));
}

} // namespace zandle::tools
