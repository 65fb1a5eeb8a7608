// Frames drawn as the original platform draws them: the caption on the border.
#pragma once

#include <QProxyStyle>

namespace zandle::platform {

// The toolkit's style, but for frames (group boxes): their border runs
// through the middle of the caption, which stands over it near the left
// edge, as on the platform the windows were designed on. The places of the
// controls inside a frame were chosen for that border; a style that puts
// the caption above the border instead runs the border through the text
// boxes placed just under the caption. Checkable frames keep the toolkit's
// own drawing.
class FrameStyle : public QProxyStyle
{
public:
    FrameStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override;
};

// Makes FrameStyle the application's style, over the style it has.
void useFrameStyle();

} // namespace zandle::platform
