// Whether the texts of a window's controls show whole inside their boxes.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace zandle::testing {

// The controls of the window (itself included) whose text the toolkit would
// cut: a label's text (wrapped at word boundaries where the label wraps) that
// needs more room than the label's inside, a button's, check box's or option
// button's caption wider or higher than its contents area, a frame's caption
// past the frame's edge, and a text box that reaches over the border of the
// frame it stands in. Each as "name: what is cut". Hidden controls are left
// out, and so are those the caller checks in its own way.
QStringList cutTexts(const QWidget &window,
                     const std::function<bool(const QWidget &)> &checkedElsewhere = {});

// The width a title bar needs to show the window's title whole beside the
// window's icon and three caption buttons, in pixels; 0 for a window
// without a title bar.
int titleBarWidthNeeded(const QWidget &window);

} // namespace zandle::testing
