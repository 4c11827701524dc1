#include "config/factorypictures.h"

#include "vocabulary/mousetype.h"
#include "config/paths.h"
#include "device/kr610/kr610protocol.h"
#include "vocabulary/modeltable.h"
#include "filetestutils.h"
#include "testmain.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

using FileTest::readBytes;

namespace {

QList<int> kr610LineTypes()
{
    QList<int> types;
    for (const ModelInfo &model : modelTable()) {
        if (model.line == ModelLine::KR610)
            types << model.mouseType;
    }
    return types;
}

} // namespace

class TestFactoryPictures : public QObject
{
    Q_OBJECT

private slots:
    void init() { clearDataRoot(); }

    void everyScreenModelHasAOneBitPicture_data()
    {
        QTest::addColumn<int>("type");
        for (int type : kr610LineTypes())
            QTest::newRow(qPrintable(getMouseTypeFolderName(type))) << type;
    }
    void everyScreenModelHasAOneBitPicture()
    {
        QFETCH(int, type);
        const QByteArray file = readBytes(factoryPictureResourcePath(type));
        QVERIFY(file.startsWith("BM"));
        // The file itself is one bit per pixel, 128 x 32.
        QCOMPARE(qFromLittleEndian<qint32>(file.constData() + 18), 128);
        QCOMPARE(qAbs(qFromLittleEndian<qint32>(file.constData() + 22)), 32);
        QCOMPARE(qFromLittleEndian<quint16>(file.constData() + 28), quint16(1));

        const QImage picture(factoryPictureResourcePath(type));
        QCOMPARE(picture.size(), QSize(128, 32));
        QCOMPARE(picture.depth(), 1);
        // Lit pixels (colour index 0) are white: the drawing, neither blank
        // nor all lit, and the screen's bytes show it.
        QCOMPARE(picture.color(0), qRgb(255, 255, 255));
        const std::optional<QByteArray> screen = Kr610::screenBytesOfImage(picture);
        QVERIFY(screen);
        int lit = 0;
        for (char byte : *screen)
            lit += qPopulationCount(quint8(byte));
        QVERIFY2(lit > 128 * 32 / 20 && lit < 128 * 32 / 2, qPrintable(QString::number(lit)));
        // The frame of the screen stays dark, so nothing is cut off.
        for (int x = 0; x < 128; ++x) {
            QCOMPARE(picture.pixelIndex(x, 0), 1);
            QCOMPARE(picture.pixelIndex(x, 31), 1);
        }
    }

    void picturesDifferByModel()
    {
        QSet<QByteArray> pictures;
        for (int type : kr610LineTypes())
            pictures.insert(readBytes(factoryPictureResourcePath(type)));
        QCOMPARE(pictures.size(), kr610LineTypes().size());
        QVERIFY(!QFile::exists(factoryPictureResourcePath(K516C)));
        QVERIFY(!QFile::exists(factoryPictureResourcePath(KR740)));
    }

    void installedWhereMissing()
    {
        QVERIFY(installFactoryPictures());
        for (int type : kr610LineTypes())
            QCOMPARE(readBytes(getDefaultPicturePath(type)), readBytes(factoryPictureResourcePath(type)));
        QVERIFY(!QFile::exists(getDefaultPicturePath(K516C)));

        // The user's own picture is kept; a removed one comes back.
        const QString own = getDefaultPicturePath(KR830);
        QVERIFY(FileTest::writeBytes(own, "mine"));
        QVERIFY(QFile::remove(getDefaultPicturePath(KR420)));
        QVERIFY(installFactoryPictures());
        QCOMPARE(readBytes(own), QByteArray("mine"));
        QCOMPARE(readBytes(getDefaultPicturePath(KR420)), readBytes(factoryPictureResourcePath(KR420)));
    }

    // An empty picture (an install that a start ended while writing) is
    // installed again and its left-over temporary file removed; a picture
    // with any content is kept.
    void emptyPictureIsInstalledAgain()
    {
        QVERIFY(installFactoryPictures());
        const QString empty = getDefaultPicturePath(KR830);
        const QString cut = getDefaultPicturePath(KR610);
        QVERIFY(FileTest::writeBytes(empty, QByteArray()));
        QVERIFY(FileTest::writeBytes(empty + ".512.0.part", "BM"));
        QVERIFY(FileTest::writeBytes(cut, "BM"));

        QVERIFY(installFactoryPictures());
        QCOMPARE(readBytes(empty), readBytes(factoryPictureResourcePath(KR830)));
        QVERIFY(!QFileInfo::exists(empty + ".512.0.part"));
        QCOMPARE(readBytes(cut), QByteArray("BM"));
    }
};

TESSEL_TEST_MAIN(TestFactoryPictures)
#include "tst_factorypictures.moc"
