// FIXME: a placeholder for the five builder windows until they exist; the
// builders' own makeBuilderWindow takes its place. Each placeholder has the
// builder's caption, a Control Name box and Cancel, Back and Finish;
// Finish delivers only the line that opens the dialog.
#include "chainwindow.h"
#include "dialog_windows.h"
#include "generators/dialogs/dialogchain.h"
#include "shell/messagestyles.h"
#include "shell/toolcontext.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace zandle::generators::dialogs {

// Builds one plain window for whichever builder is asked for and wires its three buttons back to
// the chain. Size, caption and help topic come from the builder's table entry, and the method name
// from an array indexed the same way. A program can link only one definition of
// makeBuilderWindow(), so this one and the real builders' cannot be built in together.
std::unique_ptr<QWidget> makeBuilderWindow(Builder builder, DialogChain &chain)
{
    // Must keep the order of Builder, since the value itself is the index: Print is 4 and gives
    // "ShowPrinter".
    static constexpr const char *methods[] = {"ShowColor", "ShowFont", "ShowOpen", "ShowSave",
                                              "ShowPrinter"};
    const DialogWindow table = builderWindow(builder);
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    // Not leaked: ChainWindow makes the window its parent and is destroyed with it.
    new ChainWindow(window.get(), table, chain.context());
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(
        new QLabel(QStringLiteral("This builder is not yet available."), window.get()));
    auto *frame = new QGroupBox(QStringLiteral("Control Name"), window.get());
    auto *frameLayout = new QVBoxLayout(frame);
    auto *name = new QLineEdit(QStringLiteral("CommonDialog1"), frame);
    name->setObjectName(QStringLiteral("txtControlName"));
    name->setAccessibleName(frame->title());
    frameLayout->addWidget(name);
    layout->addWidget(frame);
    // Each call also adds its button to the layout, so the order of the calls below is the order
    // on screen: Cancel, Back, Finish.
    const auto button = [&](const char *objectName, const char *caption) {
        auto *b = new QPushButton(QLatin1String(caption), window.get());
        b->setObjectName(QLatin1String(objectName));
        b->setAccessibleName(b->text());
        layout->addWidget(b);
        return b;
    };
    // The window is the context object, so the connection ends with it. The chain is held by
    // reference and must outlive the window.
    QObject::connect(button("cmdCancel", "Cancel"), &QPushButton::clicked, window.get(),
                     [&chain] { chain.closeAllDialogWindows(); });
    QObject::connect(button("Command1", "Back"), &QPushButton::clicked, window.get(),
                     [&chain, builder] { chain.backToChooser(builder); });
    const char *method = methods[static_cast<int>(builder)];
    QObject::connect(
        button("Command2", "Finish"), &QPushButton::clicked, window.get(),
        [&chain, builder, name, method, table] {
            StepRunner steps;
            steps.step([&] {
                // The name is read before the call, which gives up this window. With the default
                // name, the font builder delivers CommonDialog1.ShowFont and a line end.
                chain.deliverDialogCode(builder, name->text() + QLatin1Char('.') +
                                                     QLatin1String(method) + QLatin1String("\r\n"));
            });
            chain.context().run(steps, QStringLiteral(" ocurred in the %1 Command2 module")
                                           .arg(QLatin1String(table.name)));
        });
    return window;
}

} // namespace zandle::generators::dialogs
