// PrintFrm: its controls, Show and Finish.
#include "printfrm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace zandle::generators::dialogs {

namespace {

const BuilderLook printLook{.builder = Builder::Print,
                            .name = "PrintFrm",
                            .caption = "Print",
                            .width = 7215,
                            .height = 3720,
                            .raised = true,
                            .helpTopic = 230,
                            .controlNameBox = "txtControlName",
                            .controlNameFrame = "Frame4",
                            .previewButton = "Command3",
                            .flags = printFlags,
                            .flagFrame = {120, 60, 6975, 1920},
                            .flagRowStep = 270};

} // namespace

PrintFrm::PrintFrm(DialogChain &chain) : BuilderWindow(printLook, chain)
{
    Frame2 = makeFrame("Frame2", "Pages", {120, 2070, 6975, 600});
    const auto field = [this](const char *name, const char *label, const char *caption,
                              double left) {
        QLineEdit *box = makeBox(name, Frame2, {left + 480, 240, 495, 285});
        makeLabel(label, caption, Frame2, box, left, 270);
        return box;
    };
    txtMax = field("txtMax", "Label1", "Max", 120);
    txtMin = field("txtMin", "Label2", "Min", 1230);
    txtFrom = field("txtFrom", "Label3", "From", 2340);
    txtTo = field("txtTo", "Label4", "To", 3450);
    txtCopies = field("txtCopies", "Label5", "Copies", 4560);
    cboDefault = makeCombo("cboDefault", Frame2, {6240, 225, 855 - 180, 315}, true);
    makeLabel("Label6", "Default", Frame2, cboDefault, 5670, 270);
    cboDefault->addItems({QStringLiteral("False"), QStringLiteral("True")});
    cboDefault->setCurrentIndex(0);
    finishLoading({Frame2, controlNameFrame});
}

PrintFields PrintFrm::fields() const
{
    return {.controlName = controlName->text(),
            .checked = checkedBoxes(),
            .max = txtMax->text(),
            .min = txtMin->text(),
            .from = txtFrom->text(),
            .to = txtTo->text(),
            .copies = txtCopies->text(),
            .printerDefault = cboDefault->currentText()};
}

void PrintFrm::preview()
{
    runPreview([this] { return printPreview(fields()); }, [this] { CommonDialog1.ShowPrinter(); });
}

void PrintFrm::finish()
{
    runFinish([this] { return printCode(fields()); });
}

} // namespace zandle::generators::dialogs
