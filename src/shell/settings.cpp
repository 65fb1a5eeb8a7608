// The Settings record read from and written to ZANDLE.INI.
#include "settings.h"

#include "core/ansi.h"
#include "core/profile.h"
#include "core/regularfile.h"

#include <limits>
#include <system_error>

namespace zandle::shell {

namespace {

// Moves preferences between an INI file and the one record in memory, as text converted to and
// from ANSI. Start-up first calls createWithDefaults, which acts on what probe reports, then
// readAll, which fills the record key by key through readSetting and, for numbers, toInt16.
// writeAll sends the record back through writeSetting. Writing a single key touches only the file,
// so the record keeps its old value until the next readAll.
constexpr std::size_t readBufferSize = 255;

} // namespace

// On failure value is left untouched, which readNumber relies on.
bool toInt16(const QString &text, qint16 &value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (trimmed[0] == u'+' || trimmed[0] == u'-') {
        negative = trimmed[0] == u'-';
        ++i;
    }
    // A sign with no digits after it is not a number.
    if (i == trimmed.size())
        return false;
    int number = 0;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c.unicode() - u'0');
        // Checked at every digit, so the next multiplication by ten cannot overflow int. The bound
        // is 32768 rather than 32767 because the sign is applied later: "-32768" must get through.
        if (number > 32768)
            return false;
    }
    if (negative)
        number = -number;
    // Only a positive 32768 can still be too large here; "32768" fails and "-32768" passes.
    if (number > std::numeric_limits<qint16>::max())
        return false;
    value = static_cast<qint16>(number);
    return true;
}

SettingsStore::SettingsStore(const std::filesystem::path &programFolder)
    : m_file(programFolder / "ZANDLE.INI")
{
}

QString SettingsStore::readSetting(const QString &key) const
{
    return fromAnsi(
        profile::readString(m_file, settingkey::Section, toAnsi(key), "", readBufferSize));
}

void SettingsStore::writeSetting(const QString &key, const QString &text) const
{
    profile::writeString(m_file, settingkey::Section, toAnsi(key), toAnsi(text));
}

SettingsStore::Probe SettingsStore::probe() const
{
    // Opened without waiting: a named pipe or a device in the file's place
    // is no settings file, and no defaults are written over it.
    const RegularFile file = RegularFile::open(m_file);
    if (file)
        return Probe::Exists;
    if (file.kind() != FileKind::Missing)
        return Probe::Unreadable;
    std::error_code ec;
    // A missing folder is a path error, not a missing file.
    const auto folder = m_file.parent_path();
    // A bare file name has an empty parent, which stands for the current folder. With ec an error
    // is not thrown but gives false, and so Unreadable.
    return std::filesystem::is_directory(folder.empty() ? std::filesystem::path(".") : folder, ec)
               ? Probe::NotFound
               : Probe::Unreadable;
}

bool SettingsStore::createWithDefaults() const
{
    // Writing replaces keys, so without this check a user's saved choices would be reset at each
    // start.
    if (probe() != Probe::NotFound)
        return false;
    using namespace settingkey;
    writeSetting(Indent, QStringLiteral("4"));
    writeSetting(ZandlePosn, QStringLiteral("Left"));
    writeSetting(ButtonPosn, QStringLiteral("LL"));
    writeSetting(Name, QStringLiteral("John Doe"));
    writeSetting(ToolboxTips, QStringLiteral("1"));
    writeSetting(DialogTips, QStringLiteral("1"));
    writeSetting(Comment, QStringLiteral("65"));
    writeSetting(Delete, QStringLiteral(" "));
    writeSetting(CommonDialogReminder, QStringLiteral("1"));
    return true;
}

// A missing key reads as empty text, which does not convert, so the number stays. The text fields
// in readAll have no such guard and become empty.
void SettingsStore::readNumber(const char *key, qint16 &field) const
{
    qint16 value = 0;
    if (toInt16(readSetting(QString::fromLatin1(key)), value))
        field = value;
}

void SettingsStore::readAll(const std::function<void(const char *)> &afterRead)
{
    using namespace settingkey;
    // Runs after the field is assigned, so the callback sees the new value, while fields read
    // later still hold their old ones.
    const auto done = [&](const char *key) {
        if (afterRead)
            afterRead(key);
    };
    readNumber(Indent, m_settings.Indent);
    done(Indent);
    m_settings.ZandlePosn = readSetting(QString::fromLatin1(ZandlePosn));
    done(ZandlePosn);
    m_settings.ButtonPosn = readSetting(QString::fromLatin1(ButtonPosn));
    done(ButtonPosn);
    m_settings.Name = readSetting(QString::fromLatin1(Name));
    done(Name);
    readNumber(ToolboxTips, m_settings.ToolboxTips);
    done(ToolboxTips);
    readNumber(DialogTips, m_settings.DialogTips);
    done(DialogTips);
    readNumber(Comment, m_settings.Comment);
    done(Comment);
    readNumber(CommonDialogReminder, m_settings.CommonDialogReminder);
    done(CommonDialogReminder);
}

// Delete has no field in the record, so its line in the file is not rewritten here.
void SettingsStore::writeAll() const
{
    using namespace settingkey;
    const Settings &s = m_settings;
    writeSetting(Indent, QString::number(s.Indent));
    writeSetting(ZandlePosn, s.ZandlePosn);
    writeSetting(ButtonPosn, s.ButtonPosn);
    writeSetting(Name, s.Name);
    writeSetting(Comment, QString::number(s.Comment));
    writeSetting(ToolboxTips, QString::number(s.ToolboxTips));
    writeSetting(DialogTips, QString::number(s.DialogTips));
    writeSetting(CommonDialogReminderAsSaved, QString::number(s.CommonDialogReminder));
}

} // namespace zandle::shell
