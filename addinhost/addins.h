// The add-ins listed in VB.INI, which of them are loaded, and the user's choices.
#pragma once

#include "addinhost/addinloader.h"

#include "core/profile.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <vector>

namespace devhost {

// Where the add-ins installed for the user and for every user are named, the
// user's first: devhost/addins in $XDG_DATA_HOME (~/.local/share) and in each
// folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share).
std::vector<std::filesystem::path> addInFolders();

// The programmatic names that the files of those folders give, each once
// whatever its case, in the order of the folders and then of the names. A
// name that cannot be an add-in's bus name (AddInLoader::address) is passed
// over, as is anything but a file and a folder that cannot be read.
QStringList offeredAddIns(const std::vector<std::filesystem::path> &folders);

// The keys of section Add-Ins32 of VB.INI, one per add-in, with what the
// loader made of each. Ticking an add-in loads it and writes "1"; clearing
// unloads it and writes "0"; at start the add-ins set to "1" are loaded.
// Problems come out as messages and never stop the host: a missing or
// unreadable VB.INI lists nothing; a setting that cannot be written holds for
// the session only; an add-in that fails to load or leaves the bus is shown
// as not loaded. Lines of VB.INI other than the one written are never touched.
//
// Add-ins installed for every user of the machine are offered as well: each
// file in a folder devhost/addins of the data folders (addInFolders()) is
// named by an add-in's programmatic name. An offered add-in that VB.INI does
// not name is listed, not loaded, and ticking it writes its key into VB.INI.
class AddIns : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Unloaded,
        Loading,
        Loaded,
        Unloading
    };
    enum class Severity
    {
        Info,
        Warning
    };
    struct Entry
    {
        QString progId;
        State state = State::Unloaded;
        QString peer; // the add-in's unique bus name while it is loaded
    };

    static constexpr const char *section = "Add-Ins32";

    AddIns(AddInLoader *loader, std::filesystem::path iniFile, QObject *parent = nullptr);

    // The folders whose files name the add-ins offered besides VB.INI's.
    void setOfferFolders(std::vector<std::filesystem::path> folders);

    // Reads the list again; add-ins loaded meanwhile stay listed. Gives the
    // problem with the file, or an empty text.
    QString refresh();
    // At start: loads every add-in set to "1".
    void loadStartup();
    // Loads an add-in for this session without writing VB.INI.
    void loadForSession(const QString &progId);
    // At start: loadStartup(), then each add-in given for this session.
    void start(const QStringList &sessionAddIns);
    // The user ticked (true) or cleared (false) an add-in.
    void setWanted(const QString &progId, bool loaded);
    // At exit: disconnects every loaded add-in with mode 1.
    void unloadAll();
    bool anyConnected() const;

    const std::vector<Entry> &entries() const { return m_entries; }
    const Entry *entry(const QString &progId) const;
    const std::filesystem::path &iniFile() const { return m_iniFile; }

signals:
    void changed();
    void message(devhost::AddIns::Severity severity, const QString &text);

private:
    QString refresh(std::vector<zandle::profile::KeyValue> &keys);
    Entry &ensure(const QString &progId);
    Entry *find(const QString &progId);
    void startLoad(Entry &entry);
    QString write(const QString &progId, const char *value);

    void onLoaded(const QString &progId, const QString &peer);
    void onLoadFailed(const QString &progId, const QString &reason);
    void onUnloaded(const QString &progId);
    void onVanished(const QString &progId);

    AddInLoader *m_loader;
    std::filesystem::path m_iniFile;
    std::vector<std::filesystem::path> m_offerFolders;
    std::vector<Entry> m_entries;
    QHash<QString, std::size_t> m_index; // entry of each name, case-folded
    QSet<QString> m_tickedByUser;        // loads to take back in VB.INI when they fail
    bool m_closing = false;
};

} // namespace devhost
