// The Settings record and the settings file ZANDLE.INI it is read from and written to.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>

namespace zandle::shell {

// The user's preferences as the tools read them. Each field is 0 or empty
// until it is first read.
struct Settings
{
    qint16 Indent = 0;
    QString ZandlePosn; // "Left" puts the toolbox at the left edge, anything else at the right
    QString ButtonPosn; // corner of the shrunk toolbox: "LL", "LR", "TL", "TR"
    QString Name;
    qint16 Comment = 0;
    qint16 ToolboxTips = 0;
    qint16 DialogTips = 0;
    qint16 CommonDialogReminder = 0;
};

// The key names of section ZANDLE. The options window writes the reminder
// under its own spelling; keys match without regard to case.
namespace settingkey {
inline constexpr char Section[] = "ZANDLE";
inline constexpr char Indent[] = "Indent";
inline constexpr char ZandlePosn[] = "ZandlePosn";
inline constexpr char ButtonPosn[] = "ButtonPosn";
inline constexpr char Name[] = "Name";
inline constexpr char Comment[] = "Comment";
inline constexpr char ToolboxTips[] = "ToolboxTips";
inline constexpr char DialogTips[] = "DialogTips";
inline constexpr char CommonDialogReminder[] = "CommonDialogReminder";
inline constexpr char CommonDialogReminderAsSaved[] = "commonDialogReminder";
inline constexpr char Delete[] = "Delete";
} // namespace settingkey

// A whole decimal number that fits 16 bits signed, blanks around it allowed;
// false for an empty text, any other text or a number out of range.
bool toInt16(const QString &text, qint16 &value);

// The settings file and the one Settings record of the program. The file is
// read and written key by key through the profile layer; results of writes
// are not checked, so a file that cannot be written leaves it unchanged.
class SettingsStore
{
public:
    // The file is ZANDLE.INI in the given program folder.
    explicit SettingsStore(const std::filesystem::path &programFolder);

    const std::filesystem::path &file() const { return m_file; }

    Settings &settings() { return m_settings; }
    const Settings &settings() const { return m_settings; }

    // The value of a key of section ZANDLE with the blanks around it removed,
    // read through a 255-character buffer; empty when the key is missing.
    QString readSetting(const QString &key) const;

    // Replaces or adds one key of section ZANDLE.
    void writeSetting(const QString &key, const QString &text) const;

    enum class Probe
    {
        Exists,
        NotFound,
        Unreadable
    };
    // Opens the file for reading and closes it again.
    Probe probe() const;

    // Writes the nine defaults in their order when the probe finds no file;
    // any other probe failure writes nothing. True when it wrote them.
    bool createWithDefaults() const;

    // Reads every key of the record in the start-up order: Indent,
    // ZandlePosn, ButtonPosn, Name, ToolboxTips, DialogTips, Comment,
    // CommonDialogReminder. A number that does not convert keeps the value the
    // field had. afterRead, when given, runs right after each key is read
    // with the key's name, so callers can apply a switch at that point.
    void readAll(const std::function<void(const char *key)> &afterRead = {});

    // Writes the record in the options window's order: Indent, ZandlePosn,
    // ButtonPosn, Name, Comment, ToolboxTips, DialogTips, commonDialogReminder.
    void writeAll() const;

private:
    void readNumber(const char *key, qint16 &field) const;

    std::filesystem::path m_file;
    Settings m_settings;
};

} // namespace zandle::shell
