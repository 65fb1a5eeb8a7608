// FontFrm: the builder of the font dialog's code.
#pragma once

#include "builderwindow.h"
#include "fontcode.h"

namespace zandle::generators::dialogs {

// The flag boxes, the four styles, the font name and size with Browse, and
// the size limits Max and Min.
class FontFrm : public BuilderWindow
{
    Q_OBJECT

public:
    explicit FontFrm(DialogChain &chain);

    QGroupBox *Frame2; // Font Properties
    QCheckBox *chkBold;
    QCheckBox *chkItalic;
    QCheckBox *chkUnderline;
    QCheckBox *chkStrikethru;
    QLineEdit *txtFontname;
    QPushButton *Command4; // Browse
    QLineEdit *txtFontsize;
    QLineEdit *txtMax;
    QLineEdit *txtMin;

    FontFields fields() const;

protected:
    void preview() override;
    void finish() override;

private:
    void browse();
};

} // namespace zandle::generators::dialogs
