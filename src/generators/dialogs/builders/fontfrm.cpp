// FontFrm: its controls, Browse, Show and Finish.
#include "fontfrm.h"

#include "core/steprunner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace zandle::generators::dialogs {

namespace {

// Gathers a font dialog's settings in a window and hands them on as one FontFields value. The
// constructor builds the controls from fontLook and its own calls; preview() and finish() each
// pass on a function that calls fields() when it is run, so the controls are read at that moment
// and not earlier. browse() works the other way: it opens a real font dialog and writes the chosen
// name and size back into the text boxes.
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
    txtFontname = makeBox("txtFontname", Frame2, {});
    Command4 = makeButton("Command4", "Browse", Frame2, {});
    txtFontsize = makeBox("txtFontsize", Frame2, {});
    txtMax = makeBox("txtMax", Frame2, {});
    txtMin = makeBox("txtMin", Frame2, {});
    // The labels, boxes and button were made without a place of their own; the row takes them in
    // this order, from Fontname to Min.
    placeRow({{makeLabel("Label1", "Fontname", Frame2, txtFontname, 0, 0), txtFontname, 1700},
              {nullptr, Command4, 855},
              {makeLabel("Label2", "Fontsize", Frame2, txtFontsize, 0, 0), txtFontsize, 495},
              {makeLabel("Label3", "Max", Frame2, txtMax, 0, 0), txtMax, 495},
              {makeLabel("Label4", "Min", Frame2, txtMin, 0, 0), txtMin, 495}},
             465, 120, 6855);
    // checks counts from 0 and the boxes from 1, so checks[1] is Check2, the same box that
    // FontFields ticks by default. A new window therefore already names a font kind.
    checks[1]->setChecked(true); // cdlCFBoth
    connect(Command4, &QPushButton::clicked, this, &FontFrm::browse);
    finishLoading({Command4});
}

// The texts are passed on as typed, with no trimming or conversion; checking them is left to
// fontPreview() and fontCode(). The initializers must keep the order in which FontFields declares
// its members.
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
            // A fixed value: the flag boxes ticked in the window do not change it. It has to be
            // set before ShowFont, which opens the dialog.
            CommonDialog1.setProperty(QStringLiteral("Flags"), 3);
        })
        .step([this] { CommonDialog1.ShowFont(); })
        .step([this] {
            // A cancelled dialog reports the font it had; it is taken.
            txtFontname->setText(CommonDialog1.fontName());
            // The size is a number here and passes through fontSizeText(), so 10.5 keeps its
            // fraction and 12 shows none.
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
