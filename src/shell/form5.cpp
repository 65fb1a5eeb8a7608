// The loading notice window.
#include "form5.h"

#include "fonts.h"
#include "pictures.h"
#include "toolboxlayout.h"
#include "twipsgeometry.h"
#include "platform/metrics.h"

#include <QLabel>

namespace zandle::shell {

namespace {
// In twips; the height is the least the window has, as the constructor may enlarge it.
constexpr double formWidth = 3165;
constexpr double formHeight = 1155;
} // namespace

Form5::Form5(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), Label1(new QLabel(this))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("The Zandle is loading"));
    setAccessibleName(windowTitle());
    setWindowIcon(programIcon());
    const auto screen = platform::screenTwips(this);
    setFixedSize(toPixels(QRectF(0, 0, formWidth, formHeight), screen).size());

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral(
        "The Zandle says... \"Please be patient while we load             your data.\""));
    Label1->setAccessibleName(Label1->text());
    Label1->setFont(timesNewRoman(15.75));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label is 1335 twips tall in a window of 1155, so the window's lower edge, not the
    // label's, limits what can be seen. That is why the check below compares with the window's
    // height.
    setTwipsGeometry(Label1, 0, 0, 3135, 1335, screen);
    // Where the stand-in face wraps the text onto more lines, the window
    // grows to show all of it.
    const int needed = Label1->heightForWidth(Label1->width());
    // If the text needs 90 pixels and the window has 77, both label and window become 90 tall.
    // Centring comes after this so that it counts the final height.
    if (needed > height()) {
        Label1->resize(Label1->width(), needed);
        setFixedHeight(needed);
    }
    centre();
}

// The height is read from the window as it is now and the width from the constant, so a later
// change of height needs another call.
void Form5::centre()
{
    const auto screen = platform::screenTwips(this);
    const QPointF place =
        centredOnScreen(QSizeF(formWidth, pixelsToTwips(height(), screen.twipsPerPixelY)), screen);
    moveTwips(this, place.x(), place.y(), screen);
}

} // namespace zandle::shell
