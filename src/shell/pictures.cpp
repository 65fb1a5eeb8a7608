// Pictures from the program's resources.
#include "pictures.h"

#include <QFile>

// The resources live in a static library: nothing would pull them into the
// program unless they are registered by name.
static void registerPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace zandle::shell {

QIcon picture(const QString &name)
{
    static const bool registered = (registerPictures(), true);
    (void)registered;
    const QString path = QStringLiteral(":/pictures/%1.svg").arg(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon programIcon()
{
    return picture(QStringLiteral("zandle"));
}

} // namespace zandle::shell
