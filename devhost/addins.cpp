// Add-in list from VB.INI, load states, and the settings written for the user's choices.
#include "addins.h"

#include "core/ansi.h"
#include "core/profile.h"

#include <QFile>

#include <algorithm>

namespace devhost {

namespace {

// Narrow text from path.string() is read as UTF-8 here; the result serves for opening the file and
// for the texts shown to the user.
QString pathText(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

std::string ansi(const QString &text)
{
    return zandle::toAnsi(text);
}

} // namespace

AddIns::AddIns(AddInLoader *loader, std::filesystem::path iniFile, QObject *parent)
    : QObject(parent), m_loader(loader), m_iniFile(std::move(iniFile))
{
    // A request marks an entry Loading or Unloading; the move on to Loaded or back to Unloaded
    // happens in the slots connected here, so a state follows what the loader reports, not what
    // was asked for.
    connect(m_loader, &AddInLoader::loaded, this, &AddIns::onLoaded);
    connect(m_loader, &AddInLoader::loadFailed, this, &AddIns::onLoadFailed);
    connect(m_loader, &AddInLoader::unloaded, this,
            [this](const QString &progId, const QString &) { onUnloaded(progId); });
    connect(m_loader, &AddInLoader::vanished, this,
            [this](const QString &progId, const QString &) { onVanished(progId); });
}

// Matches without regard to case and gives null for an unknown id. The pointer leads into
// m_entries, so it is void once ensure adds an entry or refresh replaces the list.
AddIns::Entry *AddIns::find(const QString &progId)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) {
        return e.progId.compare(progId, Qt::CaseInsensitive) == 0;
    });
    return it == m_entries.end() ? nullptr : &*it;
}

const AddIns::Entry *AddIns::entry(const QString &progId) const
{
    return const_cast<AddIns *>(this)->find(progId);
}

// Used where an id need not come from VB.INI, such as loadForSession and the loader's slots.
// Adding an entry can move the others, so don't hold an earlier pointer or reference across this
// call.
AddIns::Entry &AddIns::ensure(const QString &progId)
{
    if (Entry *e = find(progId))
        return *e;
    m_entries.push_back({progId, State::Unloaded, {}});
    return m_entries.back();
}

// Rebuilds the list even when the file can't be read; the returned text is empty on success and
// otherwise says why no add-ins were found.
QString AddIns::refresh()
{
    QString problem;
    QStringList keys;
    const QString path = pathText(m_iniFile);
    QFile file(path);
    if (!file.exists()) {
        problem = tr("VB.INI was not found in %1, so there are no add-ins to list.")
                      .arg(pathText(m_iniFile.parent_path()));
    } else if (!file.open(QIODevice::ReadOnly)) {
        problem = tr("VB.INI (%1) cannot be read: %2. No add-ins are listed.")
                      .arg(path, file.errorString());
    } else {
        // Opening the file was just a test that yields a reason to report; readKeys gets the path,
        // not this handle.
        file.close();
        for (const std::string &key : zandle::profile::readKeys(m_iniFile, section))
            keys << zandle::fromAnsi(key);
    }
    // Known entries are copied over with their state and peer, so reading the file again doesn't
    // make a loaded add-in look unloaded.
    std::vector<Entry> listed;
    for (const QString &key : keys)
        if (Entry *e = find(key))
            listed.push_back(*e);
        else
            listed.push_back({key, State::Unloaded, {}});
    // Add-ins that are in use stay in the list even when the file lost them.
    for (const Entry &e : m_entries) {
        const bool kept = std::any_of(listed.begin(), listed.end(), [&](const Entry &l) {
            return l.progId.compare(e.progId, Qt::CaseInsensitive) == 0;
        });
        // Loading and Unloading also count as in use, so the signal still to come finds its entry.
        if (!kept && e.state != State::Unloaded)
            listed.push_back(e);
    }
    m_entries = std::move(listed);
    emit changed();
    return problem;
}

void AddIns::loadStartup()
{
    const QString problem = refresh();
    if (!problem.isEmpty()) {
        emit message(Severity::Info, problem);
        return;
    }
    for (Entry &e : m_entries) {
        const std::string value =
            zandle::profile::readString(m_iniFile, section, ansi(e.progId), "0", 256);
        // A missing key reads as "0", and nothing but exactly "1" starts a load. The state test
        // keeps an add-in already in use from being loaded twice.
        if (value == "1" && e.state == State::Unloaded)
            startLoad(e);
    }
    emit changed();
}

// Neither writes VB.INI nor notes a tick, so the next start is unaffected and a failed load leaves
// the setting alone.
void AddIns::loadForSession(const QString &progId)
{
    Entry &e = ensure(progId);
    if (e.state == State::Unloaded)
        startLoad(e);
    emit changed();
}

void AddIns::startLoad(Entry &entry)
{
    // Set before the call, so that a signal sent from within load isn't overwritten afterwards.
    // The id is copied because such a signal's slots may change m_entries.
    entry.state = State::Loading;
    const QString progId = entry.progId;
    m_loader->load(progId);
}

QString AddIns::write(const QString &progId, const char *value)
{
    const auto result = zandle::profile::writeString(m_iniFile, section, ansi(progId), value);
    return result.ok ? QString() : QString::fromStdString(result.error);
}

void AddIns::setWanted(const QString &progId, bool loaded)
{
    Entry *e = find(progId);
    if (!e || m_closing)
        return;
    const bool isIn = e->state == State::Loaded || e->state == State::Loading;
    // An entry under way refuses both wishes: while Loading, a wish to unload differs from isIn
    // but still stops here, until the loader has answered.
    if (loaded == isIn || e->state == State::Loading || e->state == State::Unloading)
        return;
    // A failed write is reported but doesn't hold up the load or unload, which goes ahead for this
    // session.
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
        // Lets onLoadFailed tell a user's tick from a load at startup: just the ticked one has its
        // setting put back to "0". Lower case, since ids match without regard to case.
        m_tickedByUser.insert(id.toLower());
        startLoad(*e);
    } else {
        e->state = State::Unloading;
        m_loader->unload(id, 0);
    }
    emit changed();
}

void AddIns::unloadAll()
{
    m_closing = true;
    // Entries still Loading are passed over; m_closing makes onLoaded unload them as soon as they
    // arrive. VB.INI isn't touched, so the same add-ins load at the next start.
    for (Entry &e : m_entries)
        if (e.state == State::Loaded) {
            e.state = State::Unloading;
            m_loader->unload(e.progId, 1);
        }
    emit changed();
}

// Stays true while an entry is Loading or Unloading, so a caller waiting for the end waits for the
// loader's answer too.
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
    e.state = State::Unloaded;
    e.peer.clear();
    emit changed();
}

void AddIns::onVanished(const QString &progId)
{
    Entry &e = ensure(progId);
    if (e.state == State::Unloaded)
        return;
    // Must be read before the state is overwritten: leaving while Unloading is no surprise and
    // gives no warning, whereas leaving while Loading or Loaded does.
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
