// Pictures from the program's resources.
#include "pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QPixmap>

#include <optional>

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

namespace {

std::optional<QIcon> &programIconHeld()
{
    static std::optional<QIcon> icon;
    return icon;
}

// The pixmaps go with the application object that drew them.
void dropProgramIcon()
{
    programIconHeld().reset();
}

} // namespace

QIcon programIcon()
{
    // Drawn from its picture once, at the sizes a window icon is asked for,
    // and shared by every window: a scalable icon would be drawn afresh for
    // each window that takes it.
    auto &icon = programIconHeld();
    if (!icon) {
        const QIcon drawn = picture(QStringLiteral("zandle"));
        icon.emplace();
        if (!drawn.isNull()) {
            for (const int side : {16, 32, 48, 64, 128})
                icon->addPixmap(drawn.pixmap(QSize(side, side)));
        }
        qAddPostRoutine(dropProgramIcon);
    }
    return *icon;
}

} // namespace zandle::shell
