// The dialog chain's tool on the fake desktop, with its windows answered from a script.
#pragma once

#include "generators/dialogs/chain/dialogchaintool.h"
#include "generators/dialogs/chain/helpfrm.h"
#include "generators/dialogs/chain/which.h"
#include "support/scriptedui.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace zandle::testing {

inline const QString chainHostTitle = QStringLiteral("Project1 - Microsoft Visual Basic [design]");

// A fresh chain on a fresh fake desktop with one host window; the reminder
// and the dialogs' tooltips are on, as the default settings have them.
struct ChainFixture : FakeToolContext
{
    ChainFixture()
    {
        caption = [] { return chainHostTitle; };
        host = desktop.add({.title = chainHostTitle, .text = {}, .selection = {}});
        settings.CommonDialogReminder = 1;
        settings.DialogTips = 1;
        chain = std::make_unique<generators::dialogs::DialogChainTool>(context);
    }
    ~ChainFixture()
    {
        chain.reset();
        settle();
    }

    // Windows closed by the chain are destroyed once their handler returns.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Start with the reminder answered OK: the Help window.
    generators::dialogs::HelpFrm *start()
    {
        ui.boxAnswers.push_back(MsgBoxAnswer::OK);
        chain->click();
        return chain->helpFrm();
    }

    QString pasted() { return desktop.window(host).text; }

    std::unique_ptr<generators::dialogs::DialogChainTool> chain;
    platform::WindowId host = 0;
};

// A golden file of tests/data/dialogchain (written with LF) with CR LF line ends.
inline QString goldenLines(const char *name)
{
    QFile file(QStringLiteral(ZANDLE_DIALOGCHAIN_DATA) + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + QLatin1String(name);
    return QString::fromUtf8(file.readAll()).replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

} // namespace zandle::testing
