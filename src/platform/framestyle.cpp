// Frames drawn as the original platform draws them: the caption on the border.
#include "framestyle.h"

#include <QApplication>
#include <QPainter>
#include <qdrawutil.h>
#include <QStyleOption>

namespace zandle::platform {

namespace {

// The caption starts this far in from the frame's left edge, and has this
// much room on each side, in pixels.
constexpr int captionIndent = 6;
constexpr int captionPadding = 2;

const QStyleOptionGroupBox *plainFrame(QStyle::ComplexControl control,
                                       const QStyleOptionComplex *option)
{
    if (control != QStyle::CC_GroupBox)
        return nullptr;
    const auto *frame = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (!frame || (frame->subControls & QStyle::SC_GroupBoxCheckBox))
        return nullptr;
    return frame;
}

} // namespace

FrameStyle::FrameStyle() : QProxyStyle(QApplication::style()->name()) {}

QRect FrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                 SubControl part, const QWidget *widget) const
{
    const QStyleOptionGroupBox *frame = plainFrame(control, option);
    if (!frame)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect whole = frame->rect;
    const int captionHeight = frame->text.isEmpty() ? 0 : frame->fontMetrics.height();
    const int line = qMax(1, frame->lineWidth);
    switch (part) {
    case SC_GroupBoxLabel: {
        const int width = frame->fontMetrics.horizontalAdvance(frame->text) + 2 * captionPadding;
        int left = whole.left() + captionIndent;
        if (frame->textAlignment & Qt::AlignHCenter)
            left = whole.left() + (whole.width() - width) / 2;
        else if (frame->textAlignment & Qt::AlignRight)
            left = whole.right() - captionIndent - width;
        return QRect(left, whole.top(), width, captionHeight);
    }
    case SC_GroupBoxFrame:
        return whole.adjusted(0, captionHeight / 2, 0, 0);
    case SC_GroupBoxContents:
        return whole.adjusted(2 * line, qMax(captionHeight, 2 * line), -2 * line, -2 * line);
    default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

void FrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                    QPainter *painter, const QWidget *widget) const
{
    const QStyleOptionGroupBox *frame = plainFrame(control, option);
    if (!frame) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (frame->subControls & SC_GroupBoxFrame) {
        // An etched line, drawn here: the toolkit's own frame picture keeps
        // room for a caption above it.
        const QRect border = subControlRect(control, option, SC_GroupBoxFrame, widget);
        qDrawShadeRect(painter, border, frame->palette, true, qMax(1, frame->lineWidth), 0);
    }
    if ((frame->subControls & SC_GroupBoxLabel) && !frame->text.isEmpty()) {
        const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
        // The caption hides the border behind it.
        painter->fillRect(caption, frame->palette.window());
        const QColor colour = frame->textColor.isValid()
                                  ? frame->textColor
                                  : frame->palette.color(QPalette::WindowText);
        painter->save();
        painter->setPen(colour);
        painter->drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                          frame->text);
        painter->restore();
    }
}

void useFrameStyle()
{
    if (!dynamic_cast<FrameStyle *>(QApplication::style()))
        QApplication::setStyle(new FrameStyle);
}

} // namespace zandle::platform
