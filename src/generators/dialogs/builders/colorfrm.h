// ColorFrm: the builder of the colour dialog's code.
#pragma once

#include "builderwindow.h"
#include "colorcode.h"

namespace zandle::generators::dialogs {

// The flag boxes, the colour chosen with Check3 and its swatch Text1. Its
// fields are read into ColorFields for the preview and Finish.
class ColorFrm : public BuilderWindow
{
    Q_OBJECT

public:
    explicit ColorFrm(DialogChain &chain);

    QLineEdit *Text1; // the swatch of the chosen colour
    QCheckBox *Check3;

    ColorFields fields() const;

protected:
    void preview() override;
    void finish() override;

private:
    void chooseColour(bool checked);

    long m_chosenColour = 0;
};

} // namespace zandle::generators::dialogs
