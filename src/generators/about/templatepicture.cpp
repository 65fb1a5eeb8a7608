// Drawing an About template as a picture of its form.
#include "templatepicture.h"

#include "shell/fonts.h"

#include <QPainter>

#include <algorithm>

namespace zandle::generators::about {

namespace {

// The colour of a host colour value: blue * 65536 + green * 256 + red.
QColor hostColour(const QVariant &value)
{
    // Red is the lowest byte, so 0x0000FF is pure red. A missing setting arrives as an invalid
    // QVariant, converts to 0 and gives black.
    const auto v = value.toUInt();
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

QVariant valueOf(const std::vector<Setting> &settings, const char *name,
                 Setting::Kind kind = Setting::Kind::Property)
{
    // The first match wins. The kind is compared too, so a font item and a property of the same
    // name are not mixed up. Without a match the result is invalid, which the callers read as 0 or
    // as an empty text.
    for (const Setting &s : settings)
        if (s.kind == kind && s.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return s.value;
    return {};
}

} // namespace

QImage TemplatePicture::render() const
{
    QImage image(m_size, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A caption bar over the form's inside.
    const int bar = std::max(8, m_size.height() / 14);
    const QRectF outer(0, 0, m_size.width(), m_size.height());
    p.fillRect(outer, QColor(0, 0, 128));
    p.setPen(Qt::white);
    QFont captionFont = shell::arial(5);
    // The pixel size replaces the size passed to arial(). The bar is at least 8 pixels, so this
    // stays positive; a picture 200 high has a bar of 14 and a text of 12.
    captionFont.setPixelSize(bar - 2);
    captionFont.setBold(true);
    p.setFont(captionFont);
    const QString caption = valueOf(m_template.form, "caption").toString();
    p.drawText(QRectF(3, 0, m_size.width() - 6, bar), Qt::AlignVCenter | Qt::AlignLeft, caption);

    // One pixel is left free at the left, right and bottom for the outline.
    const QRectF inside(1, bar, m_size.width() - 2, m_size.height() - bar - 1);
    p.fillRect(inside, hostColour(valueOf(m_template.form, "backcolor")));
    // Width and height are scaled separately, so the form always fills the picture, even if their
    // proportions differ.
    const double sx = inside.width() / aboutFormWidth;
    // The form's height includes its own caption bar; the controls sit below it.
    const double sy = inside.height() / (aboutFormHeight - 400);
    const auto place = [&](double left, double top, double width, double height) {
        return QRectF(inside.left() + left * sx, inside.top() + top * sy, width * sx, height * sy);
    };

    for (const ControlSettings &control : m_template.controls) {
        const auto &set = control.settings;
        const auto number = [&](const char *name) { return valueOf(set, name).toDouble(); };
        // Lines are placed by their two end points and not by left, top, width and height, so they
        // are drawn before a box is worked out.
        if (control.className == u"line") {
            QPen pen(Qt::black);
            // Never thinner than one pixel, or a scaled-down line could fade away.
            pen.setWidthF(std::max(1.0, number("borderwidth") * 15 * sy));
            p.setPen(pen);
            p.drawLine(place(number("X1"), number("Y1"), 0, 0).topLeft(),
                       place(number("X2"), number("Y2"), 0, 0).topLeft());
            continue;
        }
        const QRectF box = place(number("left"), number("top"), number("width"), number("height"));
        const double points = valueOf(set, "size", Setting::Kind::FontItem).toDouble();
        const QString text = valueOf(set, "caption").toString();
        if (control.className == u"commandbutton") {
            // White on the top and left edges and black on the bottom and right ones make the
            // button look raised.
            p.fillRect(box, QColor(192, 192, 192));
            p.setPen(Qt::white);
            p.drawLine(box.topLeft(), box.topRight());
            p.drawLine(box.topLeft(), box.bottomLeft());
            p.setPen(Qt::black);
            p.drawLine(box.bottomLeft(), box.bottomRight());
            p.drawLine(box.topRight(), box.bottomRight());
            QFont font = shell::arial(5);
            // A point is 20 twips; buttons without a size of their own take 8.
            font.setPixelSize(std::max(5, static_cast<int>((points > 0 ? points : 8) * 20 * sy)));
            p.setFont(font);
            p.drawText(box, Qt::AlignCenter, text);
            continue;
        }
        QFont font = shell::timesNewRoman(10);
        // Labels have no fallback of 8 points: without a size, points is 0 and the text gets the
        // minimum of 5 pixels.
        font.setPixelSize(std::max(5, static_cast<int>(points * 20 * sy)));
        p.setFont(font);
        p.setPen(hostColour(valueOf(set, "forecolor")));
        // Small texts may be wider than their scaled label: they are shrunk to fit.
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(text);
        // The saved state keeps the scaling of one text from reaching the next control.
        p.save();
        if (width > box.width() && width > 0) {
            const double factor = box.width() / width;
            // Scaling about the box's centre keeps the text centred. A text 100 wide in a box of
            // 80 has the factor 0.8: it is laid out in a rectangle 100 wide, which shrinks to
            // exactly 80.
            p.translate(box.center());
            p.scale(factor, 1);
            p.translate(-box.center());
            const QRectF wide(box.center().x() - width / 2, box.top(), width, box.height());
            p.drawText(wide, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
        } else {
            p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
        }
        p.restore();
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // Drawn last so that no control covers it; one pixel less in each direction keeps the right
    // and bottom edges inside the image.
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    return image;
}

} // namespace zandle::generators::about
