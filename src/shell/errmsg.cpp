// The notice window, laid out in twips as the system places it.
#include "errmsg.h"

#include "platform/metrics.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace zandle::shell {

ErrMsg::ErrMsg(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ErrMsg"));
    setWindowTitle(QStringLiteral("The Zandle says..."));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/zandle.svg")));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    const auto screen = platform::screenTwips(this);
    const auto px = [&](double twips) { return platform::twipsToPixels(twips, screen.twipsPerPixelX); };
    const auto py = [&](double twips) { return platform::twipsToPixels(twips, screen.twipsPerPixelY); };

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setText(text);
    Label1->setAccessibleName(text);
    Label1->setGeometry(px(720), py(120), px(2412), py(732));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Notice"));
    Image1->setGeometry(px(120), py(120), px(480), py(480));
    Image1->setPixmap(QIcon(QStringLiteral(":/pictures/ErrMsg.svg")).pixmap(Image1->size()));

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAccessibleName(QStringLiteral("OK"));
    Command1->setGeometry(px(2040), py(1080), px(852), py(312));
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
    setFixedSize(px(3240), py(1425) + extra);
    move(px(4695), py(1965));
}

} // namespace zandle::shell
