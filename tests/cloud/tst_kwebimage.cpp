/*
 * Tests KWebImage's on-disk picture cache against the loopback server. getImage reports through a
 * callback with a success flag, the asked URL and the cached file path: inside the call when a
 * fresh cached file exists, later after a download otherwise. Cached files are named by
 * cacheFileName(url) inside cacheFolder(); a download is written only when its body is a picture,
 * and files older than a few days are fetched again. initTestCase shortens the transfer time-out
 * to 1000 ms, and init empties the cache folder through a throwaway instance.
 */
#include "cloud/cloudtransport.h"
#include "cloud/kwebimage.h"

#include "filetestutils.h"
#include "loopbackserver.h"
#include "testmain.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QStandardPaths>

#include <memory>

namespace {

using namespace FileTest;

// Upper bound on the real wait for a callback.
constexpr int kWaitMs = 8000;

// Encodes a 4x3 image of one colour in the given format; different colours and formats make cached
// bytes tell the pictures apart, for example the old BMP from the fresh PNG.
QByteArray picture(QRgb colour, const char *format)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// calls counts callbacks so a missing or repeated one shows; a default Answer, with calls 0, is
// what fetch returns on time-out.
struct Answer
{
    int calls = 0;
    bool ok = false;
    QString url;
    QString path;
};

} // namespace

class TestKWebImage : public QObject
{
    Q_OBJECT

private:
    LoopbackServer m_server;

    QString address(const QString &file) const { return m_server.url(QStringLiteral("/files/") + file).toString(); }

    // Asks for the picture and waits for the answer; answeredAtOnce tells
    // whether it came inside the call.
    Answer fetch(KWebImage &images, const QString &url, bool *answeredAtOnce = nullptr)
    {
        // Shared ownership keeps the record alive if the callback runs after fetch has given up
        // and returned.
        auto answer = std::make_shared<Answer>();
        images.getImage(url, [answer](bool ok, QString asked, QString path) {
            ++answer->calls;
            answer->ok = ok;
            answer->url = asked;
            answer->path = path;
        });
        // Read right after getImage returns, before the event loop runs, so true means the answer
        // came inside the call.
        if (answeredAtOnce)
            *answeredAtOnce = answer->calls > 0;
        if (!QTest::qWaitFor([&] { return answer->calls > 0; }, kWaitMs))
            return {};
        // A short extra wait lets a second, wrong callback raise calls before the copy is taken.
        QTest::qWait(10);
        return *answer;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // A static setting that holds for every case.
        CloudTransport::setTransferTimeoutMs(1000);
    }
    void init()
    {
        QVERIFY(m_server.reset());
        KWebImage images(nullptr);
        // The path comes from a throwaway instance; removing the folder gives every case an empty
        // cache.
        QDir(images.cacheFolder()).removeRecursively();
    }
    void cleanupTestCase() { m_server.stop(); }

    // The cache is the user's own: below the cache location, never in the
    // shared temporary folder, and closed to other users (mode 0700) from
    // its first picture on, also when it was found open wider.
    void cacheIsTheUsersOwn_data()
    {
        QTest::addColumn<int>("oldMode");
        QTest::newRow("new folder") << -1;
        QTest::newRow("folder open to all") << 0777;
        QTest::newRow("folder others may read") << 0755;
    }
    void cacheIsTheUsersOwn()
    {
        QFETCH(int, oldMode);
        // Under umask 022 a freshly made folder would be 0755, so finding 0700 shows the mode is
        // set on purpose.
        UmaskScope mask(022);
        KWebImage images(nullptr);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QCOMPARE(images.cacheFolder(), cache + QStringLiteral("/WebImageCache"));
        QVERIFY(!cache.startsWith(QDir::tempPath()));
        // The wider rows create the folder first with the row's mode.
        if (oldMode >= 0) {
            QVERIFY(QDir().mkpath(images.cacheFolder()));
            QVERIFY(::chmod(QFile::encodeName(images.cacheFolder()).constData(), mode_t(oldMode)) == 0);
        }

        QVERIFY(m_server.seedFile(QStringLiteral("/files/5/drawImage.BMP"), picture(qRgb(1, 2, 3), "BMP")));
        const Answer answer = fetch(images, address(QStringLiteral("5/drawImage.BMP")));
        QVERIFY(answer.ok);
        QCOMPARE(QFileInfo(answer.path).absolutePath(), images.cacheFolder());
        // Holds for all three rows: a new folder and both wider ones end at 0700.
        QCOMPARE(modeOf(images.cacheFolder()), 0700);
    }

    // A fetched picture is kept byte for byte; a second request within three
    // days is answered at once, without traffic.
    void aHitSendsNoRequest()
    {
        const QByteArray bmp = picture(qRgb(200, 10, 10), "BMP");
        QVERIFY(m_server.seedFile(QStringLiteral("/files/1/drawImage.BMP"), bmp));
        KWebImage images(nullptr);
        const QString url = address(QStringLiteral("1/drawImage.BMP"));

        // Starts true, so the check proves the first answer did not come inside the call.
        bool atOnce = true;
        const Answer first = fetch(images, url, &atOnce);
        QVERIFY(!atOnce);
        QVERIFY(first.ok);
        QCOMPARE(first.url, url);
        QCOMPARE(first.path, images.cacheFolder() + QLatin1Char('/') + KWebImage::cacheFileName(url));
        QCOMPARE(readBytes(first.path), bmp);
        // Exactly one download so far.
        QCOMPARE(m_server.requests().size(), 1);

        const Answer second = fetch(images, url, &atOnce);
        // The cached answer comes inside the call and adds no request.
        QVERIFY(atOnce);
        QVERIFY(second.ok);
        QCOMPARE(second.path, first.path);
        QCOMPARE(m_server.requests().size(), 1);
    }

    void staleFilesAreFetchedAgain_data()
    {
        QTest::addColumn<int>("ageHours");
        QTest::addColumn<bool>("fetched");
        // 48 hours is still fresh and 96 is stale, so the limit lies between them.
        QTest::newRow("two days old") << 48 << false;
        QTest::newRow("four days old") << 96 << true;
    }
    void staleFilesAreFetchedAgain()
    {
        QFETCH(int, ageHours);
        QFETCH(bool, fetched);
        const QByteArray fresh = picture(qRgb(0, 0, 255), "PNG");
        QVERIFY(m_server.seedFile(QStringLiteral("/files/2/drawImage.BMP"), fresh));
        KWebImage images(nullptr);
        const QString url = address(QStringLiteral("2/drawImage.BMP"));
        const QString cached = images.cacheFolder() + QLatin1Char('/') + KWebImage::cacheFileName(url);
        const QByteArray old = picture(qRgb(0, 255, 0), "BMP");
        QVERIFY(writeBytes(cached, old));
        // Moves the seeded file's modification time back by the row's hours; the age is judged
        // from that time.
        QVERIFY(setModificationTime(cached, QDateTime::currentDateTime().addSecs(-3600 * ageHours)));

        const Answer answer = fetch(images, url);
        QVERIFY(answer.ok);
        // The path is the same whether the file was kept or fetched again.
        QCOMPARE(answer.path, cached);
        QCOMPARE(m_server.requests().size(), fetched ? 1 : 0);
        QCOMPARE(readBytes(cached), fetched ? fresh : old);
        if (fetched)
            QVERIFY(images.findCachedFile(KWebImage::cacheFileName(url)));
    }

    // Every shared picture is uploaded as drawImage.BMP: two addresses that
    // end alike keep their own pictures.
    void addressesEndingAlikeKeepTheirOwnPictures()
    {
        const QByteArray red = picture(qRgb(255, 0, 0), "BMP");
        const QByteArray blue = picture(qRgb(0, 0, 255), "BMP");
        // Same file name in folders 10 and 11, so cacheFileName must depend on more than the last
        // segment.
        QVERIFY(m_server.seedFile(QStringLiteral("/files/10/drawImage.BMP"), red));
        QVERIFY(m_server.seedFile(QStringLiteral("/files/11/drawImage.BMP"), blue));
        KWebImage images(nullptr);
        const Answer first = fetch(images, address(QStringLiteral("10/drawImage.BMP")));
        const Answer second = fetch(images, address(QStringLiteral("11/drawImage.BMP")));
        QVERIFY(first.ok && second.ok);
        QVERIFY(first.path != second.path);
        QCOMPARE(readBytes(first.path), red);
        QCOMPARE(readBytes(second.path), blue);
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("served");
        QTest::newRow("bytes that are no picture") << "3/drawImage.BMP" << QByteArray("<html>not a picture</html>");
        QTest::newRow("empty body") << "3/drawImage.BMP" << QByteArray();
        // The 404 row asks for a path that is never seeded; the other rows serve their bytes at
        // 3/drawImage.BMP.
        QTest::newRow("404") << "missing.BMP" << QByteArray();
    }
    void failuresLeaveNoFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, served);
        QVERIFY(m_server.seedFile(QStringLiteral("/files/3/drawImage.BMP"), served));
        KWebImage images(nullptr);
        const QString url = address(file);
        const Answer answer = fetch(images, url);
        QCOMPARE(answer.calls, 1);
        QVERIFY(!answer.ok);
        QCOMPARE(answer.url, url);
        QCOMPARE(answer.path, QString());
        // Hidden files count too, so no temporary file may be left either.
        QVERIFY(QDir(images.cacheFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // Nothing counts as cached afterwards: the next request asks again.
        fetch(images, url);
        // The failed fetch left nothing cached, so the second fetch makes a second request.
        QCOMPARE(m_server.requests().size(), 2);
    }

    // A second picture asked for while the first is being fetched fails on
    // its own; the first gets its own picture.
    void oneDownloadAtATime()
    {
        const QByteArray red = picture(qRgb(255, 0, 0), "PNG");
        QVERIFY(m_server.seedFile(QStringLiteral("/files/20/drawImage.BMP"), red));
        // Scripts the answer for the first address so that download is still running when the
        // second address is asked for.
        QVERIFY(m_server.script(QStringLiteral("/files/20/drawImage.BMP"), ScriptedAnswer{200, {}, red, 300, false}));
        KWebImage images(nullptr);
        auto first = std::make_shared<Answer>();
        auto second = std::make_shared<Answer>();
        const QString url1 = address(QStringLiteral("20/drawImage.BMP"));
        const QString url2 = address(QStringLiteral("21/drawImage.BMP"));
        // Each callback rewrites the whole record with calls raised by one.
        images.getImage(url1, [first](bool ok, QString url, QString path) { *first = {first->calls + 1, ok, url, path}; });
        images.getImage(url2, [second](bool ok, QString url, QString path) { *second = {second->calls + 1, ok, url, path}; });
        // The second request's failure does not arrive inside its getImage call.
        QCOMPARE(second->calls, 0);
        QVERIFY(QTest::qWaitFor([&] { return first->calls == 1 && second->calls == 1; }, kWaitMs));
        QVERIFY(first->ok);
        QCOMPARE(first->url, url1);
        QCOMPARE(readBytes(first->path), red);
        QVERIFY(!second->ok);
        QCOMPARE(second->url, url2);
        // Only the first address reached the server.
        QCOMPARE(m_server.requests().size(), 1);
    }
};

TESSEL_TEST_MAIN(TestKWebImage)
#include "tst_kwebimage.moc"
