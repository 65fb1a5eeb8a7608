// Message boxes built from a Windows message box style value.
#pragma once

#include "core/msgboxstyle.h"

#include <QString>

class QMessageBox;
class QWidget;

namespace zandle::platform {

// Builds the box for a style value: its buttons in their order, the icon, the
// default button and the modality (application-modal always, and on top as
// well when the style says system-modal); a Help button when a help file is given,
// which opens the help at the context without closing the box. The text is
// shown as plain text. Raises VbError 5 for a style value that means nothing.
QMessageBox *makeMessageBox(const QString &prompt, int style, const QString &title,
                            QWidget *parent = nullptr, const QString &helpFile = {},
                            int helpContext = 0);

// Shows the box modally and gives the answer of the button that closed it
// (the escape answer when it was closed otherwise).
MsgBoxAnswer messageBox(const QString &prompt, int style, const QString &title,
                        QWidget *parent = nullptr, const QString &helpFile = {},
                        int helpContext = 0);

} // namespace zandle::platform
