// PrintFrm: the builder of the print dialog's code.
#pragma once

#include "builderwindow.h"
#include "printcode.h"

namespace zandle::generators::dialogs {

// The flag boxes, the page fields, the copies and the default printer.
class PrintFrm : public BuilderWindow
{
    Q_OBJECT

public:
    explicit PrintFrm(DialogChain &chain);

    QGroupBox *Frame2; // Pages
    QLineEdit *txtMax;
    QLineEdit *txtMin;
    QLineEdit *txtFrom;
    QLineEdit *txtTo;
    QLineEdit *txtCopies;
    QComboBox *cboDefault;

    PrintFields fields() const;

protected:
    void preview() override;
    void finish() override;
};

} // namespace zandle::generators::dialogs
