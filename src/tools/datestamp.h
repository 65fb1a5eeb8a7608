// The date stamp: the date and time typed at the caret of the code window.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>

class QWidget;

namespace zandle::host {
class CodeInsertion;
}

namespace zandle::tools {

// The stamp: the long date, two blanks, and the time as hours and minutes on
// the 12-hour clock with the AM or PM designator ("05:07 PM").
QString dateStamp(const QDateTime &when, const QLocale &locale);

// The tool behind the toolbox's date button: asks, then puts the stamp on
// the clipboard and pastes it into the host's code window. Without a host
// window the stamp stays on the clipboard and a notice says so.
class DateStamp
{
public:
    // disableListButtons greys the toolbox's clip and insert buttons.
    DateStamp(host::CodeInsertion &insertion, std::function<void()> disableListButtons);

    void run();

private:
    host::CodeInsertion &m_insertion;
    std::function<void()> m_disableListButtons;
};

} // namespace zandle::tools
