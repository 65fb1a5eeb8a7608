// A chain of the builder windows' own for their tests: it notes what the
// windows ask of it and answers from the fake desktop.
#pragma once

#include "core/vberror.h"
#include "generators/dialogs/dialogchain.h"
#include "host/commondialog.h"
#include "support/scriptedui.h"

#include <QString>

#include <vector>

namespace zandle::testing {

struct FakeDialogChain : generators::dialogs::DialogChain, FakeToolContext
{
    using Builder = generators::dialogs::Builder;

    struct Delivery
    {
        Builder builder;
        QString lines;
    };

    std::vector<Delivery> deliveries;
    std::vector<Builder> backs;
    int closeAlls = 0;
    // The Flags a preview's dialog had when the help settings came: the
    // help settings come before the builder's own.
    std::vector<long> flagsAtHelp;
    int deliveryFailures = 0; // the next deliveries that raise error 5
    QString helpFile;         // set on every preview's dialog when not empty

    shell::ToolContext &context() override { return FakeToolContext::context; }

    void applyHelpSettings(host::CommonDialog &dialog) override
    {
        flagsAtHelp.push_back(dialog.flags());
        if (!helpFile.isEmpty())
            dialog.setProperty(QStringLiteral("HelpFile"), helpFile);
    }

    void deliverDialogCode(Builder builder, const QString &lines) override
    {
        if (deliveryFailures > 0) {
            --deliveryFailures;
            throw VbError(err::invalidProcedureCall);
        }
        deliveries.push_back({builder, lines});
    }

    void backToChooser(Builder builder) override { backs.push_back(builder); }
    void closeAllDialogWindows() override { ++closeAlls; }
};

} // namespace zandle::testing
