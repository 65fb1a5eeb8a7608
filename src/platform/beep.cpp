// The system beep through the display's bell.
#include "beep.h"

#include <QApplication>

namespace zandle::platform {

void beep()
{
    QApplication::beep();
}

} // namespace zandle::platform
