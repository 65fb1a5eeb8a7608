// The program's pictures, loaded from its resources by name.
#pragma once

#include <QIcon>
#include <QString>

namespace zandle::shell {

// The picture ":/pictures/<name>.svg"; a null icon while it is missing.
QIcon picture(const QString &name);

// The program's icon, which every window carries.
QIcon programIcon();

} // namespace zandle::shell
