// The About generator's host calls, made on the connected host's object model.
#include "busformbuilder.h"

#include "core/vberror.h"
#include "host/hostclient.h"
#include "shell/toolcontext.h"

#include <QDBusObjectPath>

namespace zandle::generators::about {

namespace {

// Each override makes one call on the model that hostModel() returns at that moment, so no host
// object is kept between calls. The path from AddFormToActiveProject is what SetFormProperty and
// AddControl take, and the one from AddControl goes to SetControlProperty and SetFontItem. Paths
// pass through objectOf and values through onTheBus on the way.
QDBusObjectPath objectOf(const HostFormBuilder::HostObject &object)
{
    if (object.isEmpty())
        throw VbError(err::objectVariableNotSet);
    return QDBusObjectPath(object);
}

QVariant onTheBus(const QVariant &value)
{
    // Widening a float to double is exact, so 8.25 stays 8.25. Other types, double included, pass
    // through unchanged.
    if (value.metaType().id() == QMetaType::Float)
        return QVariant(static_cast<double>(value.toFloat()));
    return value;
}

} // namespace

HostFormBuilder::HostObject BusFormBuilder::AddFormToActiveProject()
{
    return m_context.hostModel().addForm().path();
}

void BusFormBuilder::SetFormProperty(const HostObject &form, const QString &name,
                                     const QVariant &value)
{
    m_context.hostModel().setFormProperty(objectOf(form), name, onTheBus(value));
}

HostFormBuilder::HostObject BusFormBuilder::AddControl(const HostObject &form,
                                                       const QString &className)
{
    return m_context.hostModel().addControl(objectOf(form), className).path();
}

void BusFormBuilder::SetControlProperty(const HostObject &control, const QString &name,
                                        const QVariant &value)
{
    m_context.hostModel().setControlProperty(objectOf(control), name, onTheBus(value));
}

void BusFormBuilder::SetFontItem(const HostObject &control, const QString &item,
                                 const QVariant &value)
{
    m_context.hostModel().setFontItem(objectOf(control), item, onTheBus(value));
}

} // namespace zandle::generators::about
