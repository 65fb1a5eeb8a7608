// OpenFrm and SaveFrm: their controls, Add, Show and Finish.
#include "filefrm.h"

#include "core/steprunner.h"
#include "shell/tips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zandle::generators::dialogs {

namespace {

// Builds the open and save builder windows from one class, with the builder kind choosing names,
// height, help topic and flag table. The look is made by a free function because the base class
// needs it before any FileFrm member exists. The constructor then adds the file properties and,
// for the open builder, the filter controls, and calls finishLoading last. Show and Finish both
// read the controls afresh through fields() and pass the result to the code functions, while Add
// rewrites the filter box in place.
BuilderLook fileLook(FileBuilder builder)
{
    const bool open = builder == FileBuilder::Open;
    return {.builder = open ? Builder::Open : Builder::Save,
            .name = open ? "OpenFrm" : "SaveFrm",
            .caption = open ? "Open file" : "Save file",
            .width = 7215,
            .height = open ? 4050.0 : 3465.0,
            .raised = true,
            .helpTopic = open ? 240 : 250,
            .controlNameBox = open ? "txtControlname" : "txtControlName",
            .controlNameFrame = "Frame5",
            .previewButton = open ? "Command3" : "Show",
            .flags = open ? std::span<const BuilderFlag>(openFlags)
                          : std::span<const BuilderFlag>(saveFlags),
            .flagFrame = {120, 705, 6975, 1920},
            .flagRowStep = 270};
}

} // namespace

FileFrm::FileFrm(FileBuilder builder, DialogChain &chain)
    : BuilderWindow(fileLook(builder), chain), m_builder(builder)
{
    const bool open = builder == FileBuilder::Open;
    Frame3 = makeFrame("Frame3", "File Properties", {120, 60, 6975, 600});
    // The empty rectangles and the labels' zero positions are placeholders; placeRow sets the real
    // places. The fields are made before their labels, which take them as buddies.
    Text5 = makeBox("Text5", Frame3, {});
    Text6 = makeBox("Text6", Frame3, {});
    Combo2 = makeCombo("Combo2", Frame3, {}, true);
    Text8 = makeBox("Text8", Frame3, {});
    QLabel *initDir = makeLabel("Label2", "InitDir", Frame3, Text6, 0, 0);
    QLabel *defExt = makeLabel("Label3", "DefExt", Frame3, Combo2, 0, 0);
    QLabel *maxSize = makeLabel("Label4", "MaxSize", Frame3, Text8, 0, 0);
    // The fields take 1400 + 1400 + 900 + 555 = 4255 of the 6735 twips between 120 and 6855, which
    // leaves 2480 for the labels and gaps.
    placeRow({{makeLabel("Label1", "Name", Frame3, Text5, 0, 0), Text5, 1400},
              {initDir, Text6, 1400},
              {defExt, Combo2, 900},
              {maxSize, Text8, 555}},
             225, 120, 6855);
    Combo2->addItems(defaultExtensions());
    Combo2->setCurrentIndex(0);
    Text8->setText(QStringLiteral("256"));

    std::vector<QWidget *> help{Frame3, controlNameFrame};
    // On SaveFrm this block is skipped and the five filter pointers stay null, so code that serves
    // both windows has to test them, as fields() does.
    if (open) {
        Tips1->setTag(initDir, QStringLiteral("Open in this directory"));
        Tips1->setTag(defExt, QStringLiteral("Default ext"));
        Tips1->setTag(maxSize, QStringLiteral("Max length of filename"));
        Frame2 = makeFrame("Frame2", "Filter and Index", {120, 2685, 6975, 600});
        Text1 = makeBox("Text1", Frame2, {120, 240, 2760, 285});
        Text1->setAccessibleName(Frame2->title());
        Combo1 = makeCombo("Combo1", Frame2, {2940, 225, 2280, 315}, false);
        Combo1->setAccessibleName(QStringLiteral("File type"));
        QStringList types = fileTypes();
        types.sort();
        Combo1->addItems(types);
        Combo1->setCurrentIndex(0);
        Command4 = makeButton("Command4", "Add", Frame2, {5280, 225, 615, 315});
        Tips1->setTag(Command4, QStringLiteral("Add this type to filter"));
        Text2 = makeBox("Text2", Frame2, {6480, 240, 375, 285});
        QLabel *index = makeLabel("Label5", "Index", Frame2, Text2, 5970, 270);
        Tips1->setTag(index, QStringLiteral("No of index to use first"));
        Text2->setText(QStringLiteral("1"));
        // The connection is made for the open builder alone, which is why addFileType can use
        // Text1 and Combo1 without a null test.
        connect(Command4, &QPushButton::clicked, this, &FileFrm::addFileType);
        help.push_back(Frame2);
        help.push_back(Command4);
    }
    finishLoading(help);
}

FileFields FileFrm::fields() const
{
    // Without the filter boxes both texts are empty, which also replaces the default index "1" of
    // FileFields.
    return {.builder = m_builder,
            .controlName = controlName->text(),
            .checked = checkedBoxes(),
            .fileName = Text5->text(),
            .initDir = Text6->text(),
            // The entry selected, or the extension typed in its place.
            .defaultExt = Combo2->currentText(),
            .maxFileSize = Text8->text(),
            .filter = Text1 ? Text1->text() : QString(),
            .filterIndex = Text2 ? Text2->text() : QString()};
}

void FileFrm::addFileType()
{
    StepRunner steps;
    // The dialogs:: prefix is needed: inside the class the plain name finds this member function,
    // which takes no arguments, and hides the free one.
    steps.step(
        [this] { Text1->setText(dialogs::addFileType(Text1->text(), Combo1->currentText())); });
    run(steps, "Command4");
}

void FileFrm::preview()
{
    // Both builders preview the open-file dialog; SaveFrm's is titled "Save As".
    runPreview([this] { return filePreview(fields()); }, [this] { CommonDialog1.ShowOpen(); });
}

void FileFrm::finish()
{
    runFinish([this] { return fileCode(fields()); });
}

} // namespace zandle::generators::dialogs
