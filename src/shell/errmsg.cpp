// The notice window, laid out in twips as the system places it.
#include "errmsg.h"

#include "pictures.h"
#include "messagestyles.h"
#include "twipsgeometry.h"
#include "platform/metrics.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace zandle::shell {

ErrMsg::ErrMsg(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ErrMsg"));
    setWindowTitle(zandleSays());
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    const auto screen = platform::screenTwips(this);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setText(text);
    Label1->setAccessibleName(text);
    setTwipsGeometry(Label1, 720, 120, 2412, 732, screen);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Notice"));
    setTwipsGeometry(Image1, 120, 120, 480, 480, screen);
    Image1->setPixmap(picture(QStringLiteral("ErrMsg")).pixmap(Image1->size()));

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAccessibleName(QStringLiteral("OK"));
    setTwipsGeometry(Command1, 2040, 1080, 852, 312, screen);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    // The notice must show its whole text: grow the label and the window
    // when the font needs more room than the fixed design size.
    const int needed = Label1->heightForWidth(Label1->width());
    const int extra = std::max(0, needed - Label1->height());
    Label1->resize(Label1->width(), Label1->height() + extra);
    Command1->move(Command1->x(), Command1->y() + extra);
    // The design size is the inside of the window: the OK button ends at
    // 1392 twips.
    const QRect window = toPixels(QRectF(4695, 1965, 3240, 1425), screen);
    // Wide enough that the title bar shows "The Zandle says..." whole.
    setFixedSize(std::max(window.width(), platform::titleBarWidth(*this)), window.height() + extra);
    move(window.topLeft());
}

} // namespace zandle::shell
