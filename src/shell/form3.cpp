// The splash window: title, picture, version and credits on red, closed by a click or its timer.
#include "form3.h"

#include "fonts.h"
#include "pictures.h"
#include "toolboxlayout.h"
#include "twipsgeometry.h"
#include "platform/metrics.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace zandle::shell {

namespace {

// These sizes, like the other geometry numbers in this file, are in twips and turn into pixels
// only through the screen's own scale. At 15 twips to the pixel the window would be 304 by 201
// pixels.
constexpr double formWidth = 4560;
constexpr double formHeight = 3015;
constexpr int timerInterval = 6000;
const QString splashTitle = QStringLiteral("The Zandle");

// The parent owns the label. The colour is changed in a copy of the label's palette, which must be
// set back to take effect. Plain text keeps any markup characters in the text from being
// interpreted.
QLabel *makeLabel(const char *name, const QString &text, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(text);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The line is the filled background of a frame without a border, so it shows only because the
// background fill is switched on. The caller gives it its place and thickness.
QFrame *makeLine(const char *name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setAccessibleName(QLatin1String(name));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    line->setPalette(palette);
    return line;
}

} // namespace

// The families are tried in the order listed. The 48 points are an upper limit, since the
// constructor shrinks its own copy until the title fits.
QFont Form3::titleFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Graphite Light ATT"), QStringLiteral("Z003"),
                      QStringLiteral("URW Chancery L"), QStringLiteral("cursive")});
    font.setPointSizeF(48);
    font.setBold(true);
    return font;
}

Form3::Form3(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      Label1(makeLabel("Label1", splashTitle, Qt::black, this)),
      Label6(makeLabel("Label6", splashTitle, Qt::white, this)), Picture1(new QLabel(this)),
      Line1(makeLine("Line1", this)),
      Label2(makeLabel("Label2", QStringLiteral("Version  1.2"), Qt::black, this)),
      Line2(makeLine("Line2", this)),
      Label3(makeLabel("Label3", QStringLiteral("A programmer's toolbox add-in"), Qt::white, this)),
      Label4(makeLabel("Label4", QStringLiteral("for the development host"), Qt::white, this)),
      Label5(makeLabel("Label5", QStringLiteral("Right-click a button for its help"), Qt::white,
                       this)),
      Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(splashTitle);
    setAccessibleName(splashTitle);
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::red);
    setPalette(palette);

    const auto screen = platform::screenTwips(this);
    const QRect outer = toPixels(QRectF(QPointF(0, 0), QSizeF(formWidth, formHeight)), screen);
    setFixedSize(outer.size());
    const QPointF place = centredOnScreen(QSizeF(formWidth, formHeight), screen);
    moveTwips(this, place.x(), place.y(), screen);

    setTwipsGeometry(Label1, 360, 156, 3672, 972, screen);
    setTwipsGeometry(Label6, 340, 120, 3612, 972, screen);
    // The title fits its label whatever face stands in for the named one.
    QFont title = titleFont();
    while (title.pointSizeF() > 8 &&
           QFontMetrics(title).horizontalAdvance(splashTitle) > Label6->width())
        title.setPointSizeF(title.pointSizeF() - 1);
    Label1->setFont(title);
    Label6->setFont(title);
    Label6->raise();

    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAccessibleName(QStringLiteral("The Zandle picture"));
    setTwipsGeometry(Picture1, 4080, 120, 480, 480, screen);
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(palette);
    const QIcon art = picture(QStringLiteral("splash"));
    if (!art.isNull())
        Picture1->setPixmap(art.pixmap(Picture1->size()));
    Picture1->installEventFilter(this);

    // The lines are 4 pixels wide, centred on their height.
    const QRect line1 = toPixels(QRectF(120, 1250, 4320, 0), screen);
    Line1->setGeometry(line1.left(), line1.top() - 2, line1.width(), 4);
    const QRect line2 = toPixels(QRectF(120, 1800, 4320, 0), screen);
    Line2->setGeometry(line2.left(), line2.top() - 2, line2.width(), 4);

    setTwipsGeometry(Label2, 900, 1320, 2775, 495, screen);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFont(timesNewRoman(18));
    setTwipsGeometry(Label3, 240, 1920, 4095, 375, screen);
    Label3->setFont(timesNewRoman(14.25));
    setTwipsGeometry(Label4, 240, 2280, 4095, 375, screen);
    Label4->setFont(timesNewRoman(14.25));
    setTwipsGeometry(Label5, 720, 2640, 3135, 255, screen);
    Label5->setFont(timesNewRoman(12));
    for (QLabel *credit : {Label3, Label4}) {
        credit->setAlignment(Qt::AlignCenter);
    }
    // The hint's box is lower than the face's line: from the bottom, its
    // descenders stay inside (centred, the face's tall ascent pushes them out).
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(timerInterval);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Form3::timerRanOut);
}

// Starting a timer that is already running begins the 6000 milliseconds anew.
void Form3::startTimer()
{
    Timer1->start();
}

void Form3::timerRanOut()
{
    // The timer stops before the window goes, which discards it; pending
    // events run once this timeout has been handled.
    Timer1->stop();
    close();
}

// Any mouse button closes the splash. Presses on the text labels and lines arrive here too,
// because those widgets leave them unhandled and Qt passes them to the parent.
void Form3::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

void Form3::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1 && (event->type() == QEvent::MouseButtonPress ||
                                event->type() == QEvent::MouseButtonDblClick)) {
        // Pending events run when this press has been handled: run here,
        // they would discard the splash in the middle of its own event.
        close();
        // True ends the press here. Passed on, it would go from the picture to the window's own
        // mouse handler and close the splash a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zandle::shell
