// A module or form of a project: its name, file, code and, for a form, its design.
#pragma once

#include "devhost/designobject.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace devhost {

// Where a component's code lives while its code window is open: the window's
// editor. Positions count UTF-16 code units of the text with LF line ends.
class CodeStore
{
public:
    virtual ~CodeStore() = default;
    virtual QString code() const = 0;
    // Replaces the whole text as one step that Undo takes back.
    virtual void replaceCode(const QString &lfText) = 0;
    virtual qsizetype codeSize() const = 0;
    virtual int codeSelectionStart() const = 0;
    virtual int codeSelectionLength() const = 0;
    virtual void selectCode(int start, int length) = 0;
    // A position of the LF text in the text's CR LF form, and back (see linebreaks.h).
    virtual qsizetype crLfOffset(qsizetype position) const = 0;
    virtual qsizetype lfPosition(qsizetype crLfOffset) const = 0;
};

// A code module or a form. It holds the code with LF line ends, the
// selection of its code window (both kept by the window's editor while it is
// open, so that there is one copy of the text), the parts of its file it keeps as they were
// read (the lines before a form's Begin line, the Attribute lines), and a
// form's design. Reading and writing files is left to componentfile.h; the
// windows follow its signals.
class Component : public QObject
{
    Q_OBJECT

public:
    enum class Kind
    {
        Module,
        Form
    };

    Component(Kind kind, const QString &name, QObject *parent = nullptr);
    ~Component() override;

    // A new, empty module or form as the host makes them.
    static std::unique_ptr<Component> newModule(const QString &name);
    static std::unique_ptr<Component> newForm(const QString &name);

    Kind kind() const { return m_kind; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

    const QString &name() const { return m_name; }
    // Renames the component and its form; VbError 380 for a name that is no
    // identifier or is taken by another component of the project.
    void setName(const QString &name);
    // Tells whether a name is taken by another component (set by the project).
    void setNameCheck(std::function<bool(const Component *, const QString &)> taken);

    // The file the component was read from or last written to; empty until then.
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    QString code() const { return m_store ? m_store->code() : m_code; }
    void setCode(const QString &lfText);

    int selectionStart() const
    {
        return m_store ? m_store->codeSelectionStart() : m_selectionStart;
    }
    int selectionLength() const
    {
        return m_store ? m_store->codeSelectionLength() : m_selectionLength;
    }
    // Keeps the selection inside the code.
    void setSelection(int start, int length);

    // A position of the code counted with every line break as CR LF, and back;
    // an offset between the CR and the LF of a pair is the line break's position.
    qsizetype crLfOffset(qsizetype position) const;
    qsizetype lfPosition(qsizetype crLfOffset) const;

    // The editor of an open code window takes the code and the selection
    // over (this component then holds no copy) and tells of its changes;
    // when it lets go, they come back here.
    CodeStore *codeStore() const { return m_store; }
    void attachStore(CodeStore *store);
    void detachStore();
    void storeCodeEdited();
    void storeSelectionMoved() { emit selectionChanged(); }

    const QStringList &headerLines() const { return m_headerLines; }
    void setHeaderLines(const QStringList &lines) { m_headerLines = lines; }
    // Every Attribute line, VB_Name included, as read.
    const QStringList &attributeLines() const { return m_attributeLines; }
    void setAttributeLines(const QStringList &lines) { m_attributeLines = lines; }

    // A form's design; null for a module.
    DesignObject *form() const { return m_form.get(); }
    void setForm(std::unique_ptr<DesignObject> form);

    // A new control of the class on the form, named Label1, Command1, ...
    DesignObject *addControl(const ClassInfo &info);
    DesignObject *control(int id) const;
    // The form's controls, depth first in file order, which is the order they were added.
    std::vector<DesignObject *> controls() const;

    // Sets a property of the form or one of its controls, Name included
    // (VbError 380 for a name that is no identifier or already taken).
    void setProperty(DesignObject &object, QStringView name, const QVariant &value);
    void setFontItem(DesignObject &object, QStringView item, const QVariant &value);

    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty);

    // A name the host language accepts: a letter, then letters, digits and
    // underscores, at most 40 characters.
    static bool isIdentifier(QStringView name);

signals:
    void codeChanged();
    void selectionChanged();
    // The form itself changed (its properties, its name or the whole design).
    void designChanged();
    // One control changed or was added; what it contains may have changed
    // along with it (a font that its controls take over).
    void controlChanged(devhost::DesignObject *control);
    void nameChanged();
    void dirtyChanged(bool dirty);

private:
    // The lowest unused name of prefix and a number from 1 up; the search
    // starts where the last one stopped, so a form of many controls is
    // named as fast as an empty one.
    QString uniqueControlName(const QString &prefix);
    bool controlNameTaken(const QString &name, const DesignObject *except) const;
    void changed(DesignObject &object);
    // The names on the form, kept up to date on every change of one.
    void indexForm();
    void nameTaken(const QString &name);
    void nameFreed(const QString &name);
    static std::optional<int> numberAfter(const QString &folded, const QString &foldedPrefix);

    Kind m_kind;
    int m_id = 0;
    QString m_name;
    QString m_fileName;
    QString m_code;
    CodeStore *m_store = nullptr;
    int m_selectionStart = 0;
    int m_selectionLength = 0;
    QStringList m_headerLines;
    QStringList m_attributeLines;
    std::unique_ptr<DesignObject> m_form;
    int m_nextControlId = 1;
    // Every name on the form (the form's own included), case-folded, with
    // how many objects bear it (a file may give several one name).
    QHash<QString, int> m_names;
    // For each prefix that named a control: every number below top is
    // taken unless it is in gaps.
    struct Numbering
    {
        int top = 1;
        std::set<int> gaps;
    };
    std::map<QString, Numbering> m_numbering;
    QHash<int, DesignObject *> m_controlsById;
    int m_tabIndexControls = 0;
    bool m_dirty = false;
    std::function<bool(const Component *, const QString &)> m_nameTaken;
};

} // namespace devhost
