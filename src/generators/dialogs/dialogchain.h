// What a builder window of the common dialog chain uses of the chain: the
// chooser, the Help window's settings and the delivery of the code. The
// chain implements it; builder tests use a fake.
#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace zandle::host {
class CommonDialog;
}

namespace zandle::shell {
class ToolContext;
}

namespace zandle::generators::dialogs {

// The five builder windows, in the order of the chooser's options.
enum class Builder
{
    Color, // ColorFrm
    Font,  // FontFrm
    Open,  // OpenFrm
    Save,  // SaveFrm
    Print  // PrintFrm
};

class DialogChain
{
public:
    virtual ~DialogChain() = default;

    // Message boxes, error reports, help topics and the Settings
    // (DialogTips) of the add-in.
    virtual shell::ToolContext &context() = 0;

    // ApplyHelpSettings(dialog): the first settings of every preview, from
    // HelpCommandChoice and the Help window's Help File, Help Key and Help
    // Context texts.
    virtual void applyHelpSettings(host::CommonDialog &dialog) = 0;

    // DeliverDialogCode(lines): pastes PendingHelpLines followed by the
    // lines with "%(EP)", empties PendingHelpLines and the Help window's
    // Help Context text, and closes the builder window. A failed step
    // throws the VbError that the builder reports with its place text; the
    // builder is then left open.
    virtual void deliverDialogCode(Builder builder, const QString &lines) = 0;

    // Builder Back: shows the chooser, then hides the builder.
    virtual void backToChooser(Builder builder) = 0;

    // CloseAllDialogWindows: closes HelpFrm, ColorFrm, OpenFrm, PrintFrm,
    // FontFrm and SaveFrm in this order; the chooser stays hidden.
    virtual void closeAllDialogWindows() = 0;
};

// The place text of a handler of a window of the chain:
// " ocurred in the FontFrm Command1 module".
inline QString placeText(const char *window, const char *control)
{
    return QStringLiteral(" ocurred in the %1 %2 module")
        .arg(QLatin1String(window), QLatin1String(control));
}

// Makes a builder window, placed and with its start values (its Load
// steps). The chain owns it: hiding keeps its entries, closing destroys it.
std::unique_ptr<QWidget> makeBuilderWindow(Builder builder, DialogChain &chain);

} // namespace zandle::generators::dialogs
