// A label of a form, drawn as the original platform draws a label's caption.
#pragma once

#include <QLabel>
#include <QRect>

namespace devhost {

// Shows a caption wrapped at word boundaries inside the label's box, top
// down, each line placed by the vertical measures of the face the form asks
// for (Times New Roman, Arial, MS Sans Serif) rather than by those of the
// stand-in face the machine draws it with: the stand-ins keep the widths of
// the faces they stand for but reach higher and lower, which would push a
// caption that fits on the original out of the bottom of its box. Faces
// that are not known keep their own measures. Plain text only.
class CaptionLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CaptionLabel(const QString &caption, QWidget *parent = nullptr);

    // Where the caption's ink is drawn inside the label.
    QRect inkRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Line
    {
        QString text;
        QPointF baseline; // where the line starts on its baseline
    };
    std::vector<Line> lines() const;
};

} // namespace devhost
