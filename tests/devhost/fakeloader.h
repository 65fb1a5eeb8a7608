// An add-in loader for tests: records the requests and answers when the test says.
#pragma once

#include "addinhost/addinloader.h"

#include <QStringList>

namespace devhost::testing {

class FakeLoader : public AddInLoader
{
    Q_OBJECT

public:
    using AddInLoader::AddInLoader;

    void load(const QString &progId) override { loads << progId; }
    void unload(const QString &progId, int mode) override
    {
        unloads << QStringLiteral("%1 %2").arg(progId).arg(mode);
    }

    // The answers an add-in would give.
    void answerLoaded(const QString &progId, const QString &peer = QStringLiteral(":1.42"))
    {
        emit loaded(progId, peer);
    }
    void answerFailed(const QString &progId)
    {
        emit loadFailed(progId, QStringLiteral("no such add-in"));
    }
    void answerUnloaded(const QString &progId, const QString &peer = QStringLiteral(":1.42"))
    {
        emit unloaded(progId, peer);
    }
    void leave(const QString &progId, const QString &peer = QStringLiteral(":1.42"))
    {
        emit vanished(progId, peer);
    }

    QStringList loads;
    QStringList unloads;
};

} // namespace devhost::testing
