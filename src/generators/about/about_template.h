// The three ready-made About forms as constant data, and their building one host call at a time.
#pragma once

#include "core/steprunner.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace zandle::generators::about {

// The template's own texts.
extern const QString TemplateRightsLine;
extern const QString TemplateAuthorLine;
extern const QString TemplateContactLine;

// The width and height of every template's form, in twips.
inline constexpr double aboutFormWidth = 4065;
inline constexpr double aboutFormHeight = 4980;

// One setting of a form or control, as it is passed to the host: a property
// set by its name, or an item ("name", "size") of the control's font. The
// value's type is the one the host gets: places, sizes and enumerations as
// 16-bit integers, colours as 32-bit integers, yes/no as booleans, the form's
// top and left as single-precision numbers, captions and names as texts.
struct Setting
{
    enum class Kind
    {
        Property,
        FontItem
    };
    Kind kind = Kind::Property;
    QString name;
    QVariant value;

    bool operator==(const Setting &) const = default;
};

struct ControlSettings
{
    QString className; // "label", "commandbutton" or "line"
    std::vector<Setting> settings;
};

// A template: the form's settings in the order they are set, then its
// controls in the order they are created.
struct AboutTemplate
{
    std::vector<Setting> form;
    std::vector<ControlSettings> controls;
};

inline constexpr int aboutTemplateCount = 3;

// Template 1, 2 or 3, with the form centred on a screen of that size in
// twips. Any other number gives an empty template.
AboutTemplate aboutTemplate(int number, double screenWidthTwips, double screenHeightTwips);

// What the generator says when the host has no forms to build one in.
QString noFormsMessage();

// The five operations on the host's project object model that building a
// template takes. A host object (the new form, a new control) is the
// host's own reference to it; an empty one stands for none. Each operation
// raises VbError when the host refuses it.
class HostFormBuilder
{
public:
    using HostObject = QString;

    virtual ~HostFormBuilder() = default;

    // Takes the host's active project and adds a new, empty form to it; an
    // empty object when the host has no forms at all.
    virtual HostObject AddFormToActiveProject() = 0;
    virtual void SetFormProperty(const HostObject &form, const QString &name,
                                 const QVariant &value) = 0;
    // Adds a control of the class to the form, in no container.
    virtual HostObject AddControl(const HostObject &form, const QString &className) = 0;
    virtual void SetControlProperty(const HostObject &control, const QString &name,
                                    const QVariant &value) = 0;
    // Sets the item of that name of the control's font.
    virtual void SetFontItem(const HostObject &control, const QString &item,
                             const QVariant &value) = 0;
};

// Builds one template through a HostFormBuilder as a list of steps, each
// host call one step, so that the error report's Retry repeats just that
// call and Ignore goes on without it. It keeps the new form and control
// between the steps; it must outlive the runner's run. Nothing is undone
// when a build is abandoned: the host keeps what was made.
class TemplateBuild
{
public:
    TemplateBuild(AboutTemplate aboutTemplate, HostFormBuilder &builder);
    TemplateBuild(const TemplateBuild &) = delete;
    TemplateBuild &operator=(const TemplateBuild &) = delete;

    // Whom the build tells, and ends, when the host has no forms at all.
    void onNoForms(std::function<void()> tell) { m_noForms = std::move(tell); }

    void addSteps(StepRunner &steps);

private:
    std::function<void()> m_noForms;
    AboutTemplate m_template;
    HostFormBuilder &m_builder;
    HostFormBuilder::HostObject m_form;
    HostFormBuilder::HostObject m_control;
};

} // namespace zandle::generators::about
