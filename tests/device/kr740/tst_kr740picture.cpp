#include "device/kr740/kr740picture.h"

#include "kr740testcodec.h"
#include "testmain.h"

#include <QTemporaryDir>

using Kr740Picture::ImageToByteArr;

namespace {

// A 64 x 48 one-bit image (least significant bit first) whose pixel (x, y)
// has the value 0 exactly where the pattern says so.
template <typename Pattern>
QImage monoImage(Pattern zeroAt, int width = 64, int height = 48)
{
    QImage image(width, height, QImage::Format_MonoLSB);
    image.setColorCount(2);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, zeroAt(x, y) ? 0 : 1);
    }
    return image;
}

bool diagonalAndBorder(int x, int y)
{
    return x == y || x == 0 || y == 47 || (x == 63 && y % 3 == 0);
}

} // namespace

class TestKr740Picture : public QObject
{
    Q_OBJECT

private slots:
    // A device bit is set exactly where the image's pixel value is 0, in
    // the page layout of the screen (read back with the test side's code).
    void packsPagesOfColumns()
    {
        const QImage image = monoImage(diagonalAndBorder);
        QByteArray picture(384, '\x5A');
        QVERIFY(ImageToByteArr(image, picture));
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x)
                QCOMPARE(Kr740Test::picturePixel(picture, x, y), diagonalAndBorder(x, y));
        }
        // The first page's first column: rows 0 to 7 of x = 0 are all 0.
        QCOMPARE(quint8(picture.at(0)), quint8(0xFF));
        // Column 1 of page 0: only the diagonal pixel (1, 1).
        QCOMPARE(quint8(picture.at(1)), quint8(0x02));
    }

    // Scan lines are taken least significant bit first: pixel x lies in
    // bit x mod 8 of byte x div 8.
    void scanLinesLeastSignificantBitFirst()
    {
        QImage image(64, 48, QImage::Format_MonoLSB);
        image.fill(1);
        image.scanLine(0)[0] = 0xFE; // only pixel (0, 0) is 0
        QByteArray picture(384, '\0');
        QVERIFY(ImageToByteArr(image, picture));
        QCOMPARE(quint8(picture.at(0)), quint8(0x01));
        QCOMPARE(picture.count('\0'), 383);
    }

    void refusesWhatIsNotAScreenImage_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("outputSize");
        const auto none = [](int, int) { return false; };
        QTest::newRow("65 wide") << monoImage(none, 65, 48) << 384;
        QTest::newRow("47 high") << monoImage(none, 64, 47) << 384;
        QTest::newRow("most significant bit first")
            << monoImage(none).convertToFormat(QImage::Format_Mono) << 384;
        QTest::newRow("not one-bit") << monoImage(none).convertToFormat(QImage::Format_RGB32) << 384;
        QTest::newRow("null image") << QImage() << 384;
        QTest::newRow("output too short") << monoImage(none) << 383;
        QTest::newRow("output too long") << monoImage(none) << 385;
    }

    void refusesWhatIsNotAScreenImage()
    {
        QFETCH(QImage, image);
        QFETCH(int, outputSize);
        QByteArray picture(outputSize, '\x5A');
        QVERIFY(!ImageToByteArr(image, picture));
        QCOMPARE(picture, QByteArray(outputSize, '\x5A'));
    }

    // A picture file of any size is scaled to the screen; white pixels
    // light up.
    void pictureFromFile()
    {
        QTemporaryDir dir;
        QImage image(128, 96, QImage::Format_RGB32);
        image.fill(Qt::black);
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgb(255, 255, 255));
        }
        const QString path = dir.filePath(QStringLiteral("left half.png"));
        QVERIFY(image.save(path));

        const std::optional<QByteArray> picture = Kr740Picture::screenPictureFromFile(path);
        QVERIFY(picture);
        QCOMPARE(picture->size(), 384);
        for (int y = 0; y < 48; y += 5) {
            QCOMPARE(Kr740Test::picturePixel(*picture, 0, y), true);
            QCOMPARE(Kr740Test::picturePixel(*picture, 31, y), true);
            QCOMPARE(Kr740Test::picturePixel(*picture, 32, y), false);
            QCOMPARE(Kr740Test::picturePixel(*picture, 63, y), false);
        }
    }

    void fileThatIsNoPicture()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        QVERIFY(!Kr740Picture::screenPictureFromFile(path));
        QVERIFY(!Kr740Picture::screenPictureFromFile(dir.filePath(QStringLiteral("missing.png"))));
    }
};

TESSEL_TEST_MAIN(TestKr740Picture)
#include "tst_kr740picture.moc"
