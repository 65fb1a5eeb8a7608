// Add-in list from VB.INI, load states, and the settings written for the user's choices.
#include "addins.h"

#include "core/ansi.h"
#include "core/profile.h"
#include "core/regularfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <system_error>

namespace devhost {

namespace {

// Merges the keys of an ini section, the file names in the offer folders and the entries still in
// use into one list with a load state for each entry. A request sets the state first and then
// calls the loader, whose signals come back to the on... slots that settle it. The usual round is
// Unloaded, Loading, Loaded, Unloading, Unloaded. m_index holds the position in m_entries of each
// case-folded name, so the two must change together.
QString pathText(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

std::string ansi(const QString &text)
{
    return zandle::toAnsi(text);
}

// A variable that is set but empty counts as unset, as both read as an empty text.
std::filesystem::path envFolder(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return (value.isEmpty() ? fallback : value).toStdString();
}

} // namespace

std::vector<std::filesystem::path> addInFolders()
{
    const std::filesystem::path sub = std::filesystem::path("devhost") / "addins";
    std::vector<std::filesystem::path> folders{
        envFolder("XDG_DATA_HOME", QDir::homePath() + QLatin1String("/.local/share")) / sub};
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // An empty element, as in "/a::/b", is skipped; joined with sub it would name a folder
    // relative to the current directory.
    for (const QString &dir : dirs.split(u':', Qt::SkipEmptyParts))
        folders.push_back(std::filesystem::path(dir.toStdString()) / sub);
    return folders;
}

// Only the file names count, and the files are not opened. With "Tools.Calc" in the first folder
// and "tools.calc" in the second, the first spelling is kept and the second passed over.
QStringList offeredAddIns(const std::vector<std::filesystem::path> &folders)
{
    QStringList names;
    QSet<QString> seen;
    for (const std::filesystem::path &folder : folders) {
        const QDir dir(QString::fromStdString(folder.string()));
        const QFileInfoList files =
            dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &file : files) {
            const QString name = file.fileName();
            if (!AddInLoader::address(name) || seen.contains(name.toCaseFolded()))
                continue;
            seen.insert(name.toCaseFolded());
            names << name;
        }
    }
    return names;
}

// The loader stays the caller's: it is neither deleted nor given a parent here. The list is empty
// until refresh() or one of the load methods runs.
AddIns::AddIns(AddInLoader *loader, std::filesystem::path iniFile, QObject *parent)
    : QObject(parent), m_loader(loader), m_iniFile(std::move(iniFile))
{
    connect(m_loader, &AddInLoader::loaded, this, &AddIns::onLoaded);
    connect(m_loader, &AddInLoader::loadFailed, this, &AddIns::onLoadFailed);
    connect(m_loader, &AddInLoader::unloaded, this,
            [this](const QString &progId, const QString &) { onUnloaded(progId); });
    connect(m_loader, &AddInLoader::vanished, this,
            [this](const QString &progId, const QString &) { onVanished(progId); });
}

// The pointer goes into m_entries, so it holds only until ensure() adds an entry or refresh()
// replaces the list.
AddIns::Entry *AddIns::find(const QString &progId)
{
    const auto it = m_index.constFind(progId.toCaseFolded());
    return it == m_index.constEnd() ? nullptr : &m_entries[*it];
}

const AddIns::Entry *AddIns::entry(const QString &progId) const
{
    return const_cast<AddIns *>(this)->find(progId);
}

AddIns::Entry &AddIns::ensure(const QString &progId)
{
    if (Entry *e = find(progId))
        return *e;
    // The size before the push is the position of the new entry: with three entries it gets 3. The
    // other way round, the index would point one past it.
    m_index.insert(progId.toCaseFolded(), m_entries.size());
    m_entries.push_back({progId, State::Unloaded, {}});
    return m_entries.back();
}

// Takes effect at the next refresh; until folders are set, none are searched.
void AddIns::setOfferFolders(std::vector<std::filesystem::path> folders)
{
    m_offerFolders = std::move(folders);
}

QString AddIns::refresh()
{
    std::vector<zandle::profile::KeyValue> keys;
    return refresh(keys);
}

QString AddIns::refresh(std::vector<zandle::profile::KeyValue> &keys)
{
    QString problem;
    const QString path = pathText(m_iniFile);
    keys.clear();
    const zandle::RegularFile file = zandle::RegularFile::open(m_iniFile);
    // Without VB.INI the installed add-ins are all there is to list; a VB.INI
    // that cannot be read lists nothing, as its settings are not known.
    const QStringList offered = file.kind() == zandle::FileKind::Missing || file
                                    ? offeredAddIns(m_offerFolders)
                                    : QStringList();
    if (file.kind() == zandle::FileKind::Missing) {
        if (offered.isEmpty())
            problem = tr("VB.INI was not found in %1, so there are no add-ins to list.")
                          .arg(pathText(m_iniFile.parent_path()));
    } else if (!file) {
        problem = tr("VB.INI (%1) cannot be read: it %2. No add-ins are listed.")
                      .arg(path, QString::fromStdString(file.problem()));
    } else {
        keys = zandle::profile::readSection(m_iniFile, section);
    }
    // One pass over the file's keys and one over the add-ins known before,
    // each looked up by its name in one case.
    std::vector<Entry> listed;
    QHash<QString, std::size_t> index;
    listed.reserve(keys.size());
    // An add-in not listed yet joins the list as it was known, else unloaded.
    const auto list = [&](const QString &progId) {
        const QString folded = progId.toCaseFolded();
        if (index.contains(folded))
            return;
        index.insert(folded, listed.size());
        // Looks in the old list, which is replaced only at the end; an entry found there keeps its
        // state, its peer and its spelling.
        const Entry *known = find(progId);
        listed.push_back(known ? *known : Entry{progId, State::Unloaded, {}});
    };
    for (const zandle::profile::KeyValue &key : keys)
        list(zandle::fromAnsi(key.key));
    // The add-ins installed for the machine or the user that VB.INI does not
    // name yet: known, not loaded.
    for (const QString &progId : offered)
        list(progId);
    // Add-ins that are in use stay in the list even when the file lost them.
    for (const Entry &e : m_entries) {
        const QString folded = e.progId.toCaseFolded();
        if (e.state != State::Unloaded && !index.contains(folded)) {
            index.insert(folded, listed.size());
            listed.push_back(e);
        }
    }
    m_entries = std::move(listed);
    m_index = std::move(index);
    emit changed();
    return problem;
}

void AddIns::loadStartup()
{
    std::vector<zandle::profile::KeyValue> keys;
    const QString problem = refresh(keys);
    if (!problem.isEmpty()) {
        emit message(Severity::Info, problem);
        return;
    }
    // The entry is looked up anew in each round, as a load can answer before it returns and its
    // slots may change the list. The state test passes over an add-in already loading or loaded.
    for (const zandle::profile::KeyValue &key : keys) {
        Entry *e = find(zandle::fromAnsi(key.key));
        if (e && key.value == "1" && e->state == State::Unloaded)
            startLoad(*e);
    }
    emit changed();
}

// The order matters: an add-in set to "1" is normally already loading when its session request
// comes, which then does nothing more.
void AddIns::start(const QStringList &sessionAddIns)
{
    loadStartup();
    for (const QString &progId : sessionAddIns)
        loadForSession(progId);
}

// A name found in neither the file nor the folders gets an entry too; if its load fails, the next
// refresh drops it.
void AddIns::loadForSession(const QString &progId)
{
    Entry &e = ensure(progId);
    if (e.state == State::Unloaded)
        startLoad(e);
    emit changed();
}

void AddIns::startLoad(Entry &entry)
{
    // Set before the call, because the loader may report a failure before load() returns; set
    // afterwards, it would leave a failed add-in as Loading.
    entry.state = State::Loading;
    const QString progId = entry.progId;
    m_loader->load(progId);
}

// Gives an empty text on success. A folder that cannot be made is not reported by itself; the
// result of writing the file decides.
QString AddIns::write(const QString &progId, const char *value)
{
    // A new user may have no configuration folder yet: VB.INI is made there.
    std::error_code ignored;
    std::filesystem::create_directories(m_iniFile.parent_path(), ignored);
    const auto result = zandle::profile::writeString(m_iniFile, section, ansi(progId), value);
    return result.ok ? QString() : QString::fromStdString(result.error);
}

void AddIns::setWanted(const QString &progId, bool loaded)
{
    Entry *e = find(progId);
    if (!e || m_closing)
        return;
    const bool isIn = e->state == State::Loaded || e->state == State::Loading;
    // Just two cases get past this: ticking an Unloaded add-in and clearing a Loaded one. While a
    // load or unload is under way, the click is dropped, not queued.
    if (loaded == isIn || e->state == State::Loading || e->state == State::Unloading)
        return;
    const QString problem = write(e->progId, loaded ? "1" : "0");
    if (!problem.isEmpty())
        emit message(Severity::Warning,
                     (loaded ? tr("%1 is being loaded, but VB.INI could not be changed to load it "
                                  "at the next start: %2")
                             : tr("%1 is being unloaded, but VB.INI could not be changed to leave "
                                  "it out at the next start: %2"))
                         .arg(e->progId, problem));
    const QString id = e->progId;
    if (loaded) {
        // Noted before the load starts, since a failure may arrive within the call and
        // onLoadFailed() must find the name to write "0".
        m_tickedByUser.insert(id.toLower());
        startLoad(*e);
    } else {
        // Must come before the call: onUnloaded() ignores an answer for an entry that is not
        // Unloading.
        e->state = State::Unloading;
        m_loader->unload(id, 0);
    }
    emit changed();
}

void AddIns::unloadAll()
{
    // From here on setWanted() does nothing and a vanished add-in gives no warning. Add-ins still
    // Loading are not touched below; onLoaded() unloads them when they arrive.
    m_closing = true;
    for (Entry &e : m_entries)
        if (e.state == State::Loaded) {
            e.state = State::Unloading;
            m_loader->unload(e.progId, 1);
        }
    emit changed();
}

// Loading and Unloading count as well, so after unloadAll() this stays true while an answer is
// outstanding.
bool AddIns::anyConnected() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const Entry &e) { return e.state != State::Unloaded; });
}

void AddIns::onLoaded(const QString &progId, const QString &peer)
{
    Entry &e = ensure(progId);
    e.state = State::Loaded;
    e.peer = peer;
    m_tickedByUser.remove(progId.toLower());
    if (m_closing) {
        e.state = State::Unloading;
        m_loader->unload(e.progId, 1);
    }
    emit changed();
}

// Only loads begun by setWanted() are in m_tickedByUser, so a failed startup or session load
// leaves its setting as it was.
void AddIns::onLoadFailed(const QString &progId, const QString &reason)
{
    Entry &e = ensure(progId);
    e.state = State::Unloaded;
    e.peer.clear();
    // The box the user ticked is clear again: so is the setting.
    if (m_tickedByUser.remove(progId.toLower()))
        write(e.progId, "0");
    emit message(Severity::Warning,
                 tr("The add-in %1 could not be loaded: %2").arg(e.progId, reason));
    emit changed();
}

void AddIns::onUnloaded(const QString &progId)
{
    Entry &e = ensure(progId);
    // An add-in that left the bus before its answer may be loading again by
    // the time the answer comes: that answer is of the program before.
    if (e.state != State::Unloading)
        return;
    e.state = State::Unloaded;
    e.peer.clear();
    emit changed();
}

void AddIns::onVanished(const QString &progId)
{
    Entry &e = ensure(progId);
    if (e.state == State::Unloaded)
        return;
    // Leaving while Unloading is what was asked for, so it gives no warning; the late unloaded
    // answer then finds the entry Unloaded and is ignored.
    const bool expected = e.state == State::Unloading;
    e.state = State::Unloaded;
    e.peer.clear();
    if (!m_closing && !expected)
        emit message(Severity::Warning,
                     tr("The add-in %1 has left the session bus; its menu items were removed.")
                         .arg(e.progId));
    emit changed();
}

} // namespace devhost
