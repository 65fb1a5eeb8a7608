// The chooser's options and buttons.
#include "which.h"

#include "chainwindow.h"
#include "dialogchaintool.h"

#include "shell/handlerguard.h"
#include "shell/windowkeys.h"

#include <QPushButton>
#include <QRadioButton>

namespace zandle::generators::dialogs {

// Offers the five builders as radio buttons and forwards Back and Next to the chain, which reads
// selected() and does the showing and hiding. The options share this window as parent, so checking
// one unchecks the others, and "Color" is checked from the start. Both buttons go through the
// window's handler guard.
Which::Which(DialogChainTool &chain)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      m_chain(chain)
{
    new ChainWindow(this, chooserWindow, chain.context());
    const auto s = [](const char *text) { return QLatin1String(text); };
    Option1 = makeControl<QRadioButton>("Option1", s("Color"), this, 240, 120, 1335, 300);
    Option2 = makeControl<QRadioButton>("Option2", s("Font"), this, 240, 450, 1335, 300);
    Option3 = makeControl<QRadioButton>("Option3", s("Open"), this, 240, 780, 1335, 300);
    Option4 = makeControl<QRadioButton>("Option4", s("Save"), this, 1800, 120, 1335, 300);
    Option5 = makeControl<QRadioButton>("Option5", s("Print"), this, 1800, 450, 1335, 300);
    Command1 = makeControl<QPushButton>("Command1", s("Back"), this, 1320, 1200, 975, 375);
    Command2 = makeControl<QPushButton>("Command2", s("Next"), this, 2400, 1200, 975, 375);
    Command2->setDefault(true);
    Option1->setChecked(true);

    shell::HandlerGuard &guard = shell::HandlerGuard::of(this);
    guard.connectClick(Command1, [this] { m_chain.chooserBack(); });
    guard.connectClick(Command2, [this] { m_chain.chooserNext(); });
    // It has no Cancel: Escape is its close box.
    shell::cancelOnEscape(this);
}

std::optional<Builder> Which::selected() const
{
    const auto all = options();
    // The position in options() is cast straight to Builder, so that array must keep the enum's
    // order. With "Save" checked the loop stops at i = 3, and builderWindows[3] is SaveFrm.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->isChecked())
            return static_cast<Builder>(i);
    }
    return std::nullopt;
}

} // namespace zandle::generators::dialogs
