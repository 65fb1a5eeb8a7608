// Draws the add-in's pictures, or named SVG files, into PNG files of a size.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// Returns a null image when the SVG cannot be read, which main counts as a failure. The picture is
// fitted to the whole square, so a drawing that is not square is stretched.
QImage draw(const QString &svg, int size)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the SVG is blended over them, so the ground must be
    // cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}

// Every picture at its size and four times larger pixel by pixel, with its
// name, on a light and on a dark ground.
QImage sheet(const QStringList &names, const QList<QImage> &images, int size)
{
    // The small picture, a gap of 8 and the large one need 5 * size + 8; the rest is margin. Size
    // 32 gives 184, while size 16 would give 104 and is raised to 150 to leave room for the name.
    const int cellWidth = std::max(size * 4 + size + 24, 150);
    const int cellHeight = size * 4 + 28;
    const int columns = 4;
    // Rounds up, so that 5 images take 2 rows and 4 take 1.
    const auto rows = static_cast<int>((images.size() + columns - 1) / columns);
    QImage out(cellWidth * columns, cellHeight * rows * 2, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter painter(&out);
    for (int ground = 0; ground < 2; ++ground) {
        const int top = ground * cellHeight * rows;
        painter.fillRect(0, top, out.width(), cellHeight * rows,
                         ground == 0 ? QColor(0xf0, 0xf0, 0xf0) : QColor(0x30, 0x30, 0x30));
        for (qsizetype i = 0; i < images.size(); ++i) {
            // With size 32 a cell is 184 by 156, so image 5 lands in column 1, row 1, at x 188 and
            // y top + 160.
            const int x = static_cast<int>(i % columns) * cellWidth + 4;
            const int y = top + static_cast<int>(i / columns) * cellHeight + 4;
            painter.drawImage(x, y, images.at(i));
            painter.drawImage(QRect(x + size + 8, y, size * 4, size * 4), images.at(i));
            painter.setPen(ground == 0 ? Qt::black : Qt::white);
            painter.drawText(x, y + size * 4 + 16, names.at(i));
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Program, folder and size make three arguments and each pair adds two, so a valid count is
    // odd.
    if (args.size() < 3 || args.size() % 2 == 0) {
        std::fprintf(stderr,
                     "usage: zandle_render_pictures <folder> <size> [<svg file> <png name>]...\n");
        return 2;
    }
    const QDir folder(args.at(1));
    bool ok = false;
    const int size = args.at(2).toInt(&ok);
    if (!ok || size < 1 || size > 4096 || !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "zandle_render_pictures: bad size or folder\n");
        return 2;
    }

    QStringList sources;
    QStringList targets;
    if (args.size() == 3) {
        const QDir pictures(QStringLiteral(":/pictures"));
        for (const QString &name :
             pictures.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
            // Without pairs the built-in pictures are drawn, and "open.svg" becomes "open.png".
            sources.append(pictures.filePath(name));
            targets.append(QFileInfo(name).completeBaseName() + QStringLiteral(".png"));
        }
    } else {
        for (int i = 3; i + 1 < args.size(); i += 2) {
            sources.append(args.at(i));
            targets.append(args.at(i + 1));
        }
    }

    int failures = 0;
    QList<QImage> images;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QImage image = draw(sources.at(i), size);
        if (image.isNull() || !image.save(folder.filePath(targets.at(i)))) {
            std::fprintf(stderr, "zandle_render_pictures: cannot draw %s\n",
                         qPrintable(sources.at(i)));
            ++failures;
            // One bad picture does not stop the others, but it makes the exit code 1.
            continue;
        }
        images.append(image);
    }
    // After a failure images would be shorter than targets, and the sheet would put names under
    // the wrong pictures.
    if (args.size() == 3 && failures == 0)
        sheet(targets, images, size).save(folder.filePath(QStringLiteral("sheet.png")));
    return failures == 0 ? 0 : 1;
}
