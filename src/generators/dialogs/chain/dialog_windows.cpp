// Where the chain's windows are placed.
#include "dialog_windows.h"

namespace zandle::generators::dialogs {

// Halves the space left over each way; Raised then subtracts 0.05 of the screen height, so on
// 10000 twips a top of 3000 becomes 2500.
QPointF dialogWindowPosition(const QSizeF &window, const QSizeF &screen, Placement placement)
{
    const double left = (screen.width() - window.width()) / 2;
    double top = (screen.height() - window.height()) / 2;
    if (placement == Placement::Raised)
        top -= screen.height() * 0.05;
    return {left, top};
}

} // namespace zandle::generators::dialogs
