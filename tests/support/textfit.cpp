// Whether the texts of a window's controls show whole inside their boxes.
#include "textfit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QToolButton>

namespace zandle::testing {

namespace {

// A caption as it shows, without its access key mark ("&&" is one "&").
QString shown(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A mark is skipped and the character after it kept, so "Save && E&xit" gives "Save &
        // Exit". An "&" at the very end has nothing after it and stays.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Reports name a widget by its object name, or by its class where it has none, so that no message
// starts blank.
QString name(const QWidget &w)
{
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className())
                                    : w.objectName();
}

// The lines a label shows its text in: wrapped at word boundaries inside
// the width where it wraps, else as the text breaks them.
QStringList shownLines(const QLabel &label, int width)
{
    if (!label.wordWrap())
        return label.text().split(QLatin1Char('\n'));
    QStringList lines;
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // createLine gives an invalid line once the whole text is laid out. The width must be set
    // before a line is read, because only then does the layout settle how many characters the line
    // takes.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << label.text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// A label draws its plain text with these flags inside its contents rect
// less its margin. Its lines must be no wider than that room, and their ink
// (the letters as drawn, line under line from where the label puts the
// first) no lower.
void checkLabel(const QLabel &label, QStringList &cut)
{
    // Rich text is left out, also where an AutoText label would detect it: measured as plain text,
    // its tags would count as letters.
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())))
        return;
    const int m = label.margin();
    const QRect room = label.contentsRect().adjusted(m, m, -m, -m);
    int flags = static_cast<int>(label.alignment());
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    if (label.buddy())
        flags |= Qt::TextShowMnemonic;
    const QFontMetrics metrics = label.fontMetrics();
    // Only the block's top is used below. It carries the label's vertical alignment: centred text
    // that is higher than the room starts above the room's top, which the ink test then notices.
    const QRect block = metrics.boundingRect(room, flags, label.text());
    const QStringList lines = shownLines(label, room.width());
    int widest = 0;
    QRect ink;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = shown(lines[i]).trimmed();
        widest = qMax(widest, metrics.horizontalAdvance(line));
        // A blank line adds no ink, but its index still counts, so the lines after it keep their
        // true height.
        if (line.isEmpty())
            continue;
        // With a block top of 10, an ascent of 12 and a line spacing of 16, the third line (i = 2)
        // has its baseline at 10 + 12 + 32 = 54.
        const int baseline =
            block.top() + metrics.ascent() + static_cast<int>(i) * metrics.lineSpacing();
        // The tight rect is relative to the baseline, with the letters' tops at negative y, so it
        // is moved down by the baseline. Every line is placed at x 0, so only the top and bottom
        // of the united ink mean anything; width is judged by the advance.
        ink |= metrics.tightBoundingRect(line).translated(0, baseline);
    }
    const bool tooWide = widest > room.width();
    const bool tooLow = !ink.isEmpty() && (ink.bottom() > room.bottom() || ink.top() < room.top());
    if (tooWide || tooLow)
        cut << QStringLiteral("%1: \"%2\" needs %3 wide and draws down to %4, the label has %5")
                   .arg(name(label), label.text())
                   .arg(widest)
                   .arg(ink.bottom())
                   .arg(QStringLiteral("%1 wide from %2 to %3")
                            .arg(room.width())
                            .arg(room.top())
                            .arg(room.bottom()));
}

// Compares the caption, on one line, with the contents rect the style gives for that kind of
// button. Push buttons, check boxes and radio buttons are measured; any other kind, such as a tool
// button, returns without a report.
void checkButton(const QAbstractButton &button, QStringList &cut)
{
    const QString text = shown(button.text());
    if (text.isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(&button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(&button))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton *>(&button))
        return;
    QRect room = button.style()->subElementRect(contents, &option, &button);
    // Past the button's own edge nothing shows.
    room &= button.rect();
    const QFontMetrics metrics = button.fontMetrics();
    int width = metrics.horizontalAdvance(text);
    // On a push button the icon shares the contents rect with the caption: a 50 pixel text beside
    // a 16 pixel icon needs 50 + 16 + 4 = 70.
    if (!button.icon().isNull() && contents == QStyle::SE_PushButtonContents)
        width += button.iconSize().width() + 4;
    // Height is the font's full line height, not the ink of these letters, so this is stricter
    // than the test for labels.
    if (width > room.width() || metrics.height() > room.height())
        cut << QStringLiteral("%1: \"%2\" needs %3, the button has %4")
                   .arg(name(button), text, sizeText(QSize(width, metrics.height())),
                        sizeText(room.size()));
}

// Rebuilds by hand the option a group box gives its style, since QGroupBox::initStyleOption is
// protected. Both frame checks use it, so they ask the style about the same frame.
QStyleOptionGroupBox groupBoxOption(const QGroupBox &box)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::Alignment(box.alignment());
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!box.title().isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    if (box.isFlat())
        option.features |= QStyleOptionFrame::Flat;
    return option;
}

void checkGroupBox(const QGroupBox &box, QStringList &cut)
{
    if (box.title().isEmpty())
        return;
    const QStyleOptionGroupBox option = groupBoxOption(box);
    const QRect label =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    const int width = box.fontMetrics().horizontalAdvance(shown(box.title()));
    // Two ways to fail: the caption's rect leaves the box, or the style gave it less width than
    // the text needs. The message reports only the part of that rect inside the box.
    if (!box.rect().contains(label) || label.width() < width)
        cut << QStringLiteral("%1: \"%2\" needs %3 wide, the frame shows %4")
                   .arg(name(box), box.title())
                   .arg(width)
                   .arg((label & box.rect()).width());
}

// A text box inside a frame stays clear of the frame's border line: the
// border's inside is the frame rect less its line.
void checkBoxInFrame(const QLineEdit &edit, QStringList &cut)
{
    // Only a direct parent counts. The edit's geometry is in its parent's coordinates, the same
    // ones the style's rects for the frame use, so they compare without mapping.
    const auto *frame = qobject_cast<const QGroupBox *>(edit.parentWidget());
    if (!frame)
        return;
    const QStyleOptionGroupBox option = groupBoxOption(*frame);
    const QRect border = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                        QStyle::SC_GroupBoxFrame, frame);
    // At least one pixel, so that a style reporting no frame width still keeps the box off the
    // edge.
    const int line =
        qMax(1, frame->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, frame));
    const QRect inside = border.adjusted(line, line, -line, -line);
    // Below the caption, which stands on the top line.
    QRect clear = inside;
    if (!frame->title().isEmpty()) {
        const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        // The caption's letters, drawn centred in that rect, stay clear.
        const QFontMetrics metrics = frame->fontMetrics();
        // For a rect at top 0 and 20 high, a font height of 16 and an ascent of 13, the baseline
        // is 0 + 2 + 13 = 15.
        const int baseline =
            label.top() + (label.height() - metrics.height()) / 2 + metrics.ascent();
        const int inkBottom = baseline + metrics.tightBoundingRect(frame->title()).bottom();
        // The caption limits the box only where the two overlap sideways. QRect's right edge is
        // its last pixel column, hence the inclusive comparisons; the first free row is the one
        // below the ink.
        if (label.right() >= edit.x() && label.left() <= edit.geometry().right())
            clear.setTop(qMax(clear.top(), inkBottom + 1));
    }
    if (!clear.contains(edit.geometry()))
        cut << QStringLiteral("%1: the text box at %2,%3 %4 reaches over the border of %5 "
                              "(inside %6,%7 %8)")
                   .arg(name(edit))
                   .arg(edit.x())
                   .arg(edit.y())
                   .arg(sizeText(edit.size()), name(*frame))
                   .arg(clear.x())
                   .arg(clear.y())
                   .arg(sizeText(clear.size()));
}

// The four classes are separate branches under QWidget, so a widget matches one check at most, and
// any other kind passes without a report.
void check(const QWidget &w, QStringList &cut)
{
    if (const auto *label = qobject_cast<const QLabel *>(&w))
        checkLabel(*label, cut);
    else if (const auto *button = qobject_cast<const QAbstractButton *>(&w))
        checkButton(*button, cut);
    else if (const auto *box = qobject_cast<const QGroupBox *>(&w))
        checkGroupBox(*box, cut);
    else if (const auto *edit = qobject_cast<const QLineEdit *>(&w))
        checkBoxInFrame(*edit, cut);
}

} // namespace

QStringList cutTexts(const QWidget &window,
                     const std::function<bool(const QWidget &)> &checkedElsewhere)
{
    QStringList cut;
    check(window, cut);
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        // isVisibleTo asks whether the child would show if the window did, so the window need not
        // be on screen. Child windows have their own boxes and are skipped. The predicate is
        // tested first because calling an empty std::function throws.
        if (!w->isVisibleTo(&window) || w->isWindow() || (checkedElsewhere && checkedElsewhere(*w)))
            continue;
        check(*w, cut);
    }
    return cut;
}

int titleBarWidthNeeded(const QWidget &window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return 0;
    QFont font = window.font();
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(window.windowTitle());
    // The icon and three caption buttons, whatever the window's hints say
    // (a window manager draws them all), with a little room between.
    const int button = QFontMetrics(font).height() + 6;
    const int buttons = 4;
    // A title 120 pixels wide in a bold font 18 high makes each button 24, so the result is 120 +
    // 4 * 24 + 16 = 232.
    return text + buttons * button + 16;
}

} // namespace zandle::testing
