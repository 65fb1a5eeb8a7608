// The pictures of the add-in: each one is there, loads, and draws at 24 by 24.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

namespace {

QImage draw(const QString &path, int size)
{
    QSvgRenderer renderer(path);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (!renderer.isValid())
        return image;
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}

// The share of pixels that are not see-through, and the number of distinct
// colours among them (alpha ignored, in coarse steps).
struct Coverage
{
    double opaque = 0;
    int colours = 0;
};

Coverage coverage(const QImage &image)
{
    int opaque = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 128)
                continue;
            ++opaque;
            colours.insert(qRgb(qRed(pixel) & 0xC0, qGreen(pixel) & 0xC0, qBlue(pixel) & 0xC0));
        }
    }
    return {static_cast<double>(opaque) / (image.width() * image.height()),
            static_cast<int>(colours.size())};
}

const char *const kPictures[] = {
    // the toolbox buttons
    "cmdAbout", "cmdMessage", "cmdDeclares", "cmdCode", "cmdSubPrint", "cmdDialog", "cmdDesc",
    "cmdXOR", "cmdTime", "cmdShrink", "cmdCut", "cmdPaste", "cmdHelp", "cmdOntop", "cmdShow",
    "cmdTips", "cmdOptions", "cmdExit",
    // the panel buttons open and closed, the shrunk toolbox
    "Picture1", "Picture2", "Picture3", "Picture4", "Picture5", "Picture6", "Picture7", "Picture8",
    "Picture9", "Picture10", "SSCommand1",
    // the splash, the program, the notice window
    "splash", "zandle", "ErrMsg"};

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void drawsAtButtonSize_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : kPictures)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void drawsAtButtonSize()
    {
        QFETCH(QString, name);
        const QString path = QStringLiteral(":/pictures/%1.svg").arg(name);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QSvgRenderer renderer(path);
        QVERIFY(renderer.isValid());
        const QRectF box = renderer.viewBoxF();
        QCOMPARE(box.width(), box.height());

        const Coverage drawn = coverage(draw(path, 24));
        // Something bold enough to see, in more than one colour.
        QVERIFY2(drawn.opaque >= 0.2, qPrintable(QString::number(drawn.opaque)));
        QVERIFY2(drawn.colours >= 2, qPrintable(QString::number(drawn.colours)));
    }

    // An open panel's picture must not look like the closed one.
    void openAndClosedPanelsDiffer()
    {
        for (int open = 1; open <= 5; ++open) {
            const QImage a = draw(QStringLiteral(":/pictures/Picture%1.svg").arg(open), 24);
            const QImage b = draw(QStringLiteral(":/pictures/Picture%1.svg").arg(open + 5), 24);
            QVERIFY2(a != b, qPrintable(QStringLiteral("Picture%1").arg(open)));
        }
    }

    // Every drawing in the folder is listed in the resources, and the
    // desktop icons are drawings that load.
    void everyDrawingIsInTheResources()
    {
        const QDir folder(QStringLiteral(ZANDLE_PICTURES_DIR));
        const QStringList files = folder.entryList({QStringLiteral("*.svg")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &file : files)
            QVERIFY2(QFileInfo::exists(QStringLiteral(":/pictures/") + file), qPrintable(file));
        QVERIFY(coverage(draw(QStringLiteral(ZANDLE_ICONS_DIR "/devhost.svg"), 24)).opaque >= 0.2);
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            for (const char *program : {"zandle", "devhost"}) {
                const QImage icon(QStringLiteral(ZANDLE_ICONS_DIR "/hicolor/%1x%1/apps/%2.png")
                                      .arg(size)
                                      .arg(QLatin1String(program)));
                QCOMPARE(icon.size(), QSize(size, size));
            }
        }
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
