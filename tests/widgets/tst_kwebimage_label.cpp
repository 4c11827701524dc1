// Showing a cached picture in a label: load() on the fake cloud, and the
// scaling of showScaledPicture().

#include "cloud/cloudtransport.h"
#include "cloud/kwebimage.h"

#include "filetestutils.h"
#include "loopbackserver.h"
#include "testmain.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

// The upper bound for every wait on the loopback server, well above the 1000 ms transfer timeout
// set in initTestCase.
constexpr int kWaitMs = 8000;

// Takes the label's picture by value; the result is null while the label shows none.
QPixmap shownPixmap(const QLabel &label)
{
    return label.pixmap(Qt::ReturnByValue);
}

} // namespace

class TestKWebImageLabel : public QObject
{
    Q_OBJECT

private:
    // A local HTTP server that serves seeded files and records the requests it gets.
    LoopbackServer m_server;

    QString address(const QString &file) const { return m_server.url(QStringLiteral("/files/") + file).toString(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // The short timeout makes failing transfers end quickly.
        CloudTransport::setTransferTimeoutMs(1000);
    }
    void init()
    {
        // Each test starts with a fresh server and an empty cache folder, so a picture cached by
        // an earlier test is never read from disk.
        QVERIFY(m_server.reset());
        KWebImage images(nullptr);
        QDir(images.cacheFolder()).removeRecursively();
    }
    void cleanupTestCase() { m_server.stop(); }

    // The picture arrives later and is shown scaled into the label, its
    // aspect ratio kept; the second load of it comes from the cache.
    void loadShowsThePictureScaled()
    {
        QVERIFY(m_server.seedFile(QStringLiteral("/files/7/drawImage.BMP"), FileTest::pictureFileBytes(QSize(128, 32), qRgb(255, 255, 255))));
        KWebImage images(nullptr);
        QLabel label;
        label.resize(384, 288);
        images.load(address(QStringLiteral("7/drawImage.BMP")), &label);
        // load returns before the picture arrives, so the label is still empty at this point.
        QVERIFY(shownPixmap(label).isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!shownPixmap(label).isNull(), kWaitMs);
        // 128 x 32 into 384 x 288: the smaller factor is min(384 / 128, 288 / 32) = min(3, 9) = 3,
        // which gives 384 x 96.
        QCOMPARE(shownPixmap(label).size(), QSize(384, 96));
        QCOMPARE(shownPixmap(label).toImage().pixelColor(10, 10), QColor(Qt::white));

        QLabel again;
        again.resize(64, 48);
        KWebImage second(nullptr);
        second.load(address(QStringLiteral("7/drawImage.BMP")), &again);
        // This time the picture comes from the cache, shown before load returns. The factor is
        // min(64 / 128, 48 / 32) = 0.5, which gives 64 x 16, and the server still saw only one
        // request.
        QCOMPARE(shownPixmap(again).size(), QSize(64, 16));
        QCOMPARE(m_server.requests().size(), 1);
    }

    // A failing address leaves what the label showed.
    void failedLoadLeavesTheLabel()
    {
        KWebImage images(nullptr);
        QLabel label;
        label.resize(40, 40);
        QPixmap before(40, 40);
        before.fill(Qt::red);
        label.setPixmap(before);
        images.load(address(QStringLiteral("missing.BMP")), &label);
        // After the request has been seen, the short extra wait gives a late answer time to reach
        // the label.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), 1, kWaitMs);
        QTest::qWait(100);
        QCOMPARE(shownPixmap(label).toImage(), before.toImage());
    }

    // A label gone before the picture arrives is not touched.
    void labelGoneBeforeTheAnswer()
    {
        QVERIFY(m_server.seedFile(QStringLiteral("/files/8/drawImage.BMP"), FileTest::pictureFileBytes(QSize(8, 8), qRgb(0, 0, 0))));
        QVERIFY(m_server.script(QStringLiteral("/files/8/drawImage.BMP"),
                                ScriptedAnswer{200, {}, FileTest::pictureFileBytes(QSize(8, 8), qRgb(0, 0, 0)), 200, false}));
        KWebImage images(nullptr);
        auto *label = new QLabel;
        images.load(address(QStringLiteral("8/drawImage.BMP")), label);
        // The label is deleted right after load; the picture must still land in the cache without
        // the deleted label being touched.
        delete label;
        // The cache file name is derived from the address by cacheFileName.
        QTRY_VERIFY_WITH_TIMEOUT(images.findCachedFile(KWebImage::cacheFileName(address(QStringLiteral("8/drawImage.BMP")))),
                                 kWaitMs);
    }

    void showScaledPicture_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("label");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("wide into the large screen's box") << QSize(128, 32) << QSize(384, 288) << QSize(384, 96);
        // Both factors are 6, so the picture fills the box exactly.
        QTest::newRow("64 x 48 into its box") << QSize(64, 48) << QSize(384, 288) << QSize(384, 288);
        // 40 x 80 into 36 x 36: min(0.9, 0.45) = 0.45, which gives 18 x 36.
        QTest::newRow("tall, made smaller") << QSize(40, 80) << QSize(36, 36) << QSize(18, 36);
    }
    void showScaledPicture()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, label);
        QFETCH(QSize, shown);
        // Every row overwrites the same temporary file.
        const QString path = QDir::temp().filePath(QStringLiteral("scaled.bmp"));
        QVERIFY(FileTest::writeBytes(path, FileTest::pictureFileBytes(picture, qRgb(9, 9, 9))));
        QLabel target;
        target.resize(label);
        KWebImage::showScaledPicture(&target, path);
        QCOMPARE(shownPixmap(target).size(), shown);
    }

    void fileWithoutPictureLeavesTheLabel()
    {
        const QString path = QDir::temp().filePath(QStringLiteral("not-a-picture.bmp"));
        QVERIFY(FileTest::writeBytes(path, QByteArray("text")));
        QLabel target;
        target.setText(QStringLiteral("kept"));
        KWebImage::showScaledPicture(&target, path);
        // A file that does not load as a picture leaves the label without a picture and keeps its
        // text.
        QVERIFY(shownPixmap(target).isNull());
        QCOMPARE(target.text(), QStringLiteral("kept"));
    }
};

TESSEL_GUI_TEST_MAIN(TestKWebImageLabel)
#include "tst_kwebimage_label.moc"
