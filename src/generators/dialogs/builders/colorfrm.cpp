// ColorFrm: its controls, the colour choice of Check3, Show and Finish.
#include "colorfrm.h"

#include "core/steprunner.h"
#include "shell/twipsgeometry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace zandle::generators::dialogs {

namespace {

// Lets the user tick the colour dialog's flags, pick a starting colour and see it in a swatch. The
// base class builds the common controls from the look below; the constructor then moves the flag
// boxes, adds the swatch and ends with finishLoading. Ticking Check3 stores a colour in
// m_chosenColour, and fields() gathers it with the boxes and the control name when the preview or
// Finish asks.
const BuilderLook colorLook{.builder = Builder::Color,
                            .name = "ColorFrm",
                            .caption = "Color Dialog Zandle",
                            .width = 7215,
                            .height = 2040,
                            .raised = false,
                            .helpTopic = 220,
                            .controlNameBox = "Text2",
                            .controlNameFrame = "Frame2",
                            .previewButton = "Command3",
                            .flags = colorFlags,
                            .flagFrame = {120, 60, 6975, 1080},
                            .flagRowStep = 360};

QColor swatchColour(long vbColour)
{
    // Red is the low byte, then green, then blue: 0xFF0000 gives QColor(0, 0, 255), a blue.
    return QColor(int(vbColour & 0xff), int((vbColour >> 8) & 0xff), int((vbColour >> 16) & 0xff));
}

} // namespace

ColorFrm::ColorFrm(DialogChain &chain) : BuilderWindow(colorLook, chain)
{
    // The four boxes stand where the window was drawn, not in rows of three.
    const QPointF places[] = {{240, 240}, {3720, 240}, {240, 600}, {3720, 600}};
    // places has one entry for each row of colorFlags; a fifth flag would need a fifth place.
    for (std::size_t i = 0; i < checks.size(); ++i) {
        shell::moveTwips(checks[i], places[i].x(), places[i].y(), twips());
        checks[i]->resize(checks[i]->sizeHint());
    }
    Check3 = checks[2];
    Text1 = makeBox("Text1", Frame1, {1680, 600, 735, 285});
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setAccessibleName(QStringLiteral("Initial colour"));
    Text1->hide();
    // setChecked does not emit clicked, so setting the box that way opens no dialog.
    connect(Check3, &QCheckBox::clicked, this, &ColorFrm::chooseColour);
    finishLoading({Frame1, controlNameFrame});
}

ColorFields ColorFrm::fields() const
{
    return {.controlName = controlName->text(),
            .checked = checkedBoxes(),
            .chosenColour = m_chosenColour};
}

void ColorFrm::chooseColour(bool checked)
{
    // Unticking hides the swatch but leaves m_chosenColour, so the last colour still goes into the
    // Color line.
    if (!checked) {
        Text1->hide();
        return;
    }
    StepRunner steps;
    steps
        .step([this] {
            CommonDialog1.setProperty(QStringLiteral("DialogTitle"),
                                      QStringLiteral("Choose a color"));
        })
        .step([this] { CommonDialog1.ShowColor(); })
        .step([this] {
            // A cancelled dialog reports the colour it had; it is taken.
            m_chosenColour = CommonDialog1.color();
            // palette() gives a const reference, so a copy is changed and set back.
            QPalette palette = Text1->palette();
            palette.setColor(QPalette::Base, swatchColour(m_chosenColour));
            Text1->setPalette(palette);
            Text1->show();
        });
    run(steps, "Check3");
}

void ColorFrm::preview()
{
    runPreview([this] { return colorPreview(fields()); }, [this] { CommonDialog1.ShowColor(); });
}

void ColorFrm::finish()
{
    runFinish([this] { return colorCode(fields()); });
}

} // namespace zandle::generators::dialogs
