// A form or a control on it, with its properties as the form file keeps them.
#pragma once

#include "devhost/fontvalue.h"
#include "devhost/properties.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace devhost {

// One entry of an object's property list: a property line or Font block of
// a form file, or a property set through the object model.
struct PropertyEntry
{
    QString name;   // as the file spells it; empty for a line that is no property
    QVariant value; // the value of a property the class knows; invalid when only its text is kept
    QString text;   // the value text (after "=") when only the text is kept
    QStringList lines; // the file lines it came from, written back as they are; empty once changed
};

// A form or control: its class, name, properties in file order and the
// controls it contains. It checks names and values of properties against its
// class and keeps everything a file held, also what it does not understand,
// so that writing it back loses nothing. Renaming, and keeping names unique,
// is left to the component that owns the form.
class DesignObject
{
public:
    // An object of a class the host may not know (classInfo is then null).
    DesignObject(QString fileClass, QString name, const ClassInfo *info);

    // A new form or control with the properties the host gives new ones.
    static std::unique_ptr<DesignObject> newForm(const QString &name);
    static std::unique_ptr<DesignObject> newControl(const ClassInfo &info, const QString &name,
                                                    int tabIndex);

    const QString &fileClass() const { return m_fileClass; }
    const ClassInfo *classInfo() const { return m_info; }
    // "Label" for a known class, else the file class ("Threed.SSCommand").
    QString className() const;
    bool isForm() const;

    const QString &name() const { return m_name; }
    void setName(const QString &name);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

    DesignObject *parent() const { return m_parent; }

    std::vector<PropertyEntry> &entries() { return m_entries; }
    const std::vector<PropertyEntry> &entries() const { return m_entries; }

    // A property's value: Name, a property of the class (its default when
    // not set), a font alias, or the text of a line the file held. Raises
    // VbError 438 for a name that is none of these.
    QVariant property(QStringView name) const;

    // The kept value of a property of the class, or its default; invalid
    // for a name the class does not know.
    QVariant value(QStringView name) const;

    // Sets a property of the class (VbError 438 for an unknown name or
    // Name, which the owner sets; 380 for a value that does not fit). A
    // form keeps its client area and scale in step with its size.
    void setProperty(QStringView name, const QVariant &value);

    // The object's font: its own, else its container's, else the default.
    FontValue font() const;
    void setFontItem(QStringView item, const QVariant &value);

    const std::vector<std::unique_ptr<DesignObject>> &children() const { return m_children; }
    DesignObject *addChild(std::unique_ptr<DesignObject> child);

    // This object and everything inside it, depth first.
    void collect(std::vector<DesignObject *> &out);

    // The Begin and End lines as the file had them; empty when they must be
    // written anew.
    QString beginLine;
    QString endLine;

private:
    PropertyEntry *entry(QStringView name);
    const PropertyEntry *entry(QStringView name) const;
    void store(const QString &name, const QVariant &value);
    void setRawNumber(QStringView name, double value);
    std::optional<double> rawNumber(QStringView name) const;
    void followSize(const char *client, const char *scale, double delta);
    // Whether the client area (and scale) that followSize would set stay
    // inside a single's range.
    bool followFits(const char *client, const char *scale, double delta) const;

    QString m_fileClass;
    QString m_name;
    const ClassInfo *m_info;
    int m_id = 0;
    DesignObject *m_parent = nullptr;
    std::vector<PropertyEntry> m_entries;
    std::vector<std::unique_ptr<DesignObject>> m_children;
};

} // namespace devhost
