// FontFrm: its controls, Browse, Show and Finish.
#include "fontfrm.h"

#include "core/steprunner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace zandle::generators::dialogs {

namespace {

const BuilderLook fontLook{.builder = Builder::Font,
                           .name = "FontFrm",
                           .caption = "Font",
                           .width = 7215,
                           .height = 3720,
                           .raised = true,
                           .helpTopic = 210,
                           .controlNameBox = "txtControlName",
                           .controlNameFrame = "Frame3",
                           .previewButton = "Command3",
                           .flags = fontFlags,
                           .flagFrame = {120, 60, 6975, 2010},
                           .flagRowStep = 285};

} // namespace

FontFrm::FontFrm(DialogChain &chain) : BuilderWindow(fontLook, chain)
{
    Frame2 = makeFrame("Frame2", "Font Properties", {120, 2115, 6975, 825});
    chkBold = makeCheck("chkBold", "Bold", Frame2, 180, 210);
    chkItalic = makeCheck("chkItalic", "Italic", Frame2, 1380, 210);
    chkUnderline = makeCheck("chkUnderline", "Underline", Frame2, 2580, 210);
    chkStrikethru = makeCheck("chkStrikethru", "Strikethru", Frame2, 3780, 210);
    txtFontname = makeBox("txtFontname", Frame2, {900, 480, 1620, 285});
    makeLabel("Label1", "Fontname", Frame2, txtFontname, 120, 510);
    Command4 = makeButton("Command4", "Browse", Frame2, {2580, 465, 855, 315});
    txtFontsize = makeBox("txtFontsize", Frame2, {4200, 480, 495, 285});
    makeLabel("Label2", "Fontsize", Frame2, txtFontsize, 3540, 510);
    txtMax = makeBox("txtMax", Frame2, {5220, 480, 495, 285});
    makeLabel("Label3", "Max", Frame2, txtMax, 4860, 510);
    txtMin = makeBox("txtMin", Frame2, {6240, 480, 495, 285});
    makeLabel("Label4", "Min", Frame2, txtMin, 5880, 510);
    checks[1]->setChecked(true); // cdlCFBoth
    connect(Command4, &QPushButton::clicked, this, &FontFrm::browse);
    finishLoading({Command4});
}

FontFields FontFrm::fields() const
{
    return {.controlName = controlName->text(),
            .checked = checkedBoxes(),
            .bold = chkBold->isChecked(),
            .italic = chkItalic->isChecked(),
            .underline = chkUnderline->isChecked(),
            .strikethru = chkStrikethru->isChecked(),
            .fontName = txtFontname->text(),
            .fontSize = txtFontsize->text(),
            .max = txtMax->text(),
            .min = txtMin->text()};
}

void FontFrm::browse()
{
    StepRunner steps;
    steps
        .step([this] {
            CommonDialog1.setProperty(QStringLiteral("DialogTitle"),
                                      QStringLiteral("Choose a font"));
            CommonDialog1.setProperty(QStringLiteral("Flags"), 3);
        })
        .step([this] { CommonDialog1.ShowFont(); })
        .step([this] {
            // A cancelled dialog reports the font it had; it is taken.
            txtFontname->setText(CommonDialog1.fontName());
            txtFontsize->setText(fontSizeText(CommonDialog1.fontSize()));
        });
    run(steps, "Command4");
}

void FontFrm::preview()
{
    runPreview([this] { return fontPreview(fields()); }, [this] { CommonDialog1.ShowFont(); });
}

void FontFrm::finish()
{
    runFinish([this] { return fontCode(fields()); });
}

} // namespace zandle::generators::dialogs
