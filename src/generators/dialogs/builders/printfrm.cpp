// PrintFrm: its controls, Show and Finish.
#include "printfrm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace zandle::generators::dialogs {

namespace {

// Gathers a print dialog's settings in a window and hands them on as one PrintFields value. The
// constructor builds the controls from printLook and its own calls. preview() and finish() each
// pass on a function that calls fields() when it is run, so Show and Finish work from what the
// controls hold at that moment.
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
    // The five text boxes differ only in name; they get no place here, as placeRow() takes them
    // with their labels below.
    const auto field = [this](const char *name) { return makeBox(name, Frame2, {}); };
    txtMax = field("txtMax");
    txtMin = field("txtMin");
    txtFrom = field("txtFrom");
    txtTo = field("txtTo");
    txtCopies = field("txtCopies");
    cboDefault = makeCombo("cboDefault", Frame2, {}, true);
    placeRow({{makeLabel("Label1", "Max", Frame2, txtMax, 0, 0), txtMax, 495},
              {makeLabel("Label2", "Min", Frame2, txtMin, 0, 0), txtMin, 495},
              {makeLabel("Label3", "From", Frame2, txtFrom, 0, 0), txtFrom, 495},
              {makeLabel("Label4", "To", Frame2, txtTo, 0, 0), txtTo, 495},
              {makeLabel("Label5", "Copies", Frame2, txtCopies, 0, 0), txtCopies, 495},
              {makeLabel("Label6", "Default", Frame2, cboDefault, 0, 0), cboDefault, 1000}},
             225, 120, 6855);
    // The chosen item's text is used as it stands in the generated PrinterDefault line, so the
    // items must be words of the host language. Index 0 matches the "False" that PrintFields
    // starts with.
    cboDefault->addItems({QStringLiteral("False"), QStringLiteral("True")});
    cboDefault->setCurrentIndex(0);
    finishLoading({Frame2, controlNameFrame});
}

PrintFields PrintFrm::fields() const
{
    // The initializers follow the order of the members in PrintFields, which is not the order in
    // which the code lines are written.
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
