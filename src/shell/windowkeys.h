// The keys every tool window answers alike: Escape as its Cancel, F1 as a right press.
#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

namespace zandle::shell {

// Escape in the window clicks its Cancel, or closes the window as its close
// box does when it has no Cancel.
void cancelOnEscape(QWidget *window, QAbstractButton *cancel = nullptr);

// F1 in the window opens the help topic of the control that has the focus,
// as a right press on it does: topicOf gives the topic of a control, 0 for
// one without help, and then F1 does nothing.
void helpOnF1(QWidget *window, std::function<int(QWidget *focused)> topicOf,
              std::function<void(int topic)> open);

} // namespace zandle::shell
