// A label of a form, drawn as the original platform draws a label's caption.
#include "captionlabel.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace devhost {

namespace {

// Ascent and descent of the design faces, as parts of the em.
struct VerticalMeasures
{
    double ascent;
    double descent;
};

// Compares the family the font asks for, not the face found for it; without a match, lines() keeps
// the measures of QFontMetricsF.
std::optional<VerticalMeasures> designMeasures(const QString &family)
{
    const QString name = family.toLower();
    if (name == u"times new roman")
        return VerticalMeasures{0.891, 0.216};
    if (name == u"arial")
        return VerticalMeasures{0.905, 0.212};
    if (name == u"ms sans serif")
        return VerticalMeasures{0.8, 0.2};
    return std::nullopt;
}

} // namespace

CaptionLabel::CaptionLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

std::vector<CaptionLabel::Line> CaptionLabel::lines() const
{
    const QRect room = contentsRect();
    const QFontMetricsF metrics(font());
    double ascent = metrics.ascent();
    double pitch = metrics.height();
    if (const auto design = designMeasures(font().family())) {
        // Taken from the resolved font in pixels, also when the form gives points. Times New Roman
        // at 16 pixels: ascent 14.256 becomes 15, descent 3.456 becomes 4, so the pitch is 19.
        const double em = QFontInfo(font()).pixelSize();
        ascent = std::ceil(design->ascent * em);
        pitch = ascent + std::ceil(design->descent * em);
    }
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<Line> out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line's length and natural width are read, because it
        // decides where the line breaks.
        line.setLineWidth(room.width());
        const QString shown =
            text().mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
        const double width = line.naturalTextWidth();
        double x = room.left();
        if (alignment() & Qt::AlignHCenter)
            x += (room.width() - width) / 2;
        else if (alignment() & Qt::AlignRight)
            x += room.width() - width;
        // out.size() is the number of lines already placed: with ascent 15 and pitch 19 the third
        // baseline lies 15 + 38 = 53 below the top.
        const double baseline = room.top() + ascent + pitch * static_cast<double>(out.size());
        // A blank line is kept with empty text, since its place in the list pushes the following
        // lines down.
        out.push_back({shown.trimmed().isEmpty() ? QString() : shown, QPointF(x, baseline)});
    }
    layout.endLayout();
    return out;
}

QRect CaptionLabel::inkRect() const
{
    const QFontMetricsF metrics(font());
    QRectF ink;
    for (const Line &line : lines()) {
        if (line.text.trimmed().isEmpty())
            continue;
        ink |= metrics.tightBoundingRect(line.text.trimmed()).translated(line.baseline);
    }
    // Rounds outwards, so partly covered pixels count; a caption without visible text gives an
    // empty rectangle.
    return ink.toAlignedRect();
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (autoFillBackground())
        painter.fillRect(rect(), palette().color(backgroundRole()));
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // Cuts off lines that run past the box. Clipping ends before drawFrame, as the frame lies
    // outside contentsRect.
    painter.setClipRect(contentsRect());
    for (const Line &line : lines())
        painter.drawText(line.baseline, line.text);
    painter.setClipping(false);
    drawFrame(&painter);
}

} // namespace devhost
