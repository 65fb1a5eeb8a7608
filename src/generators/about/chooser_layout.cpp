// The About chooser's layout, worked out from its pictures and the screen.
#include "chooser_layout.h"

#include <algorithm>

namespace zandle::generators::about {

// Works outward from the picture size: the frames first, then the pictures centred in them, then
// one row below for the hint and the buttons. These are pixels; only the window's outer size and
// place are turned into twips at the end.
ChooserLayout chooserLayout(QSize picture, QSize button, const SystemMetrics &system,
                            const ScreenTwips &screen, double toolboxHeightTwips)
{
    ChooserLayout layout;
    // Each frame is 10 pixels larger than its picture, side by side.
    const int w = picture.width() + 10;
    const int h = picture.height() + 10;
    for (int i = 0; i < 3; ++i) {
        // A picture 150 wide gives w = 160, so the frames start at 10, 180 and 350, with 10 pixels
        // between them.
        layout.shapes[i] = QRect(10 * (i + 1) + i * w, 10, w, h);
        const QRect &shape = layout.shapes[i];
        layout.pictures[i] = QRect(shape.left() + (shape.width() - picture.width()) / 2,
                                   shape.top() + (shape.height() - picture.height()) / 2,
                                   picture.width(), picture.height());
    }
    const int below = layout.shapes[0].top() + h + 20;
    layout.hint = QPoint(layout.shapes[0].left(), below);
    const int shapesRight = layout.shapes[2].left() + w;
    layout.cancel = QRect(shapesRight - button.width(), below, button.width(), button.height());
    // A quarter of a button's width stays free between Finish and Cancel.
    const double finishLeft = layout.cancel.left() - 1.25 * button.width();
    layout.finish = QRect(static_cast<int>(finishLeft), below, button.width(), button.height());

    const double width = (3 * w + 40 + system.frameWidth) * screen.twipsPerPixelX;
    const double height = (10 + h + 20 + button.height() + 20) * screen.twipsPerPixelY +
                          (system.captionHeight + system.borderHeight + 2 * system.frameHeight) *
                              screen.twipsPerPixelY;
    layout.windowTwips = QSizeF(width, height);
    const double left = (screen.width - width) / 2;
    // A tenth of the screen's height stays free between the window's bottom and the toolbox.
    const double top = screen.height - toolboxHeightTwips - height - screen.height / 10;
    layout.windowPlaceTwips = QPointF(std::max(left, 0.0), std::max(top, 0.0));
    return layout;
}

} // namespace zandle::generators::about
