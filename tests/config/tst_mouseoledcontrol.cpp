// The screen-picture file steps on small fixtures: storing a fetched picture
// in the selected configuration, saving downloaded bytes elsewhere under a
// safe name, looking a picture up and removing a configuration's folder.

#include "filetestutils.h"
#include "recordingtips.h"
#include "testmain.h"

#include "config/mouseconfigcontrol.h"
#include "config/mouseoledcontrol.h"
#include "vocabulary/mousetype.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Configuration index that init selects and seeds with a picture; the row that passes -1 switches
// the selection away from it.
constexpr int kSelected = 3;

// Encodes a solid-colour image as BMP in memory, so tests can compare file contents byte for byte;
// init uses a 64x48 white one as the old picture.
QByteArray pictureBytes(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QStringList filesOf(const QString &folder)
{
    // Hidden files are listed too and sorted by name, so a leftover dot-file or temporary file
    // makes an exact QStringList comparison fail.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// What a store is handed, made in a fixture folder; empty for "no file".
using SourceMaker = std::function<QString(const QString &fixtures)>;

} // namespace

// Registering the maker type lets it serve as a QTest data column, so each row can build its own
// source file in the fresh fixture folder.
Q_DECLARE_METATYPE(SourceMaker)

class TestMouseOLEDControl : public QObject
{
    Q_OBJECT

private:
    // Collects every tip shown during a test, so messages and their types can be checked
    // afterwards.
    std::unique_ptr<RecordingTips> m_tips;
    std::unique_ptr<QTemporaryDir> m_fixtures;
    // Not owned here; the instance is dropped through resetInstance in init and cleanup.
    MouseOLEDControl *m_control = nullptr;

    QString selectedFolder() const { return MouseOLEDControl::pictureFolder(kSelected); }
    QString oldPicture() const { return selectedFolder() + QStringLiteral("/drawImage.BMP"); }

private slots:
    // The order matters: both singletons are reset and the data root cleared, then the
    // configuration control selects kSelected on KR740 before the picture control is created, so
    // stores target that configuration.
    void init()
    {
        MouseOLEDControl::resetInstance();
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(MouseConfigControl::init());
        MouseConfigControl::instance()->changeSession(KR740, kSelected);
        m_control = MouseOLEDControl::init();
        QVERIFY(m_control);
        m_tips = std::make_unique<RecordingTips>();
        m_fixtures = std::make_unique<QTemporaryDir>();
        // Every test starts with an existing picture, so a refused store can be shown to leave it
        // untouched.
        QVERIFY(FileTest::writeBytes(oldPicture(), pictureBytes(64, 48, Qt::white)));
    }

    void cleanup()
    {
        // The tip recorder is released before the singletons are reset.
        m_tips.reset();
        MouseOLEDControl::resetInstance();
        MouseConfigControl::resetInstance();
    }

    // The fetched picture becomes the folder's only file, its lookup finds
    // it, and the main window hears of it.
    void storeLeavesOnePictureAndAnnouncesIt()
    {
        const QString source = m_fixtures->filePath("fetched.png");
        // A stray file that a successful store must clear out, since the folder has to end up
        // holding only the picture.
        QVERIFY(FileTest::writeBytes(selectedFolder() + "/other.txt", "x"));
        // The source is a PNG while the target is named .BMP; the check below proves its bytes are
        // copied unchanged.
        QImage(8, 8, QImage::Format_RGB32).save(source, "PNG");
        QSignalSpy changed(m_control, &MouseOLEDControl::sig_oledFileChange);

        QVERIFY(m_control->storePictureInSelectedConfig(source));

        QCOMPARE(filesOf(selectedFolder()), QStringList{MouseOLEDControl::kPictureFileName});
        QCOMPARE(FileTest::readBytes(selectedFolder() + "/drawImage.BMP"), FileTest::readBytes(source));
        QCOMPARE(m_control->getOLEDPictureFile(kSelected), selectedFolder() + "/drawImage.BMP");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_tips->messages(), QStringList{"保存成功"});
    }

    void refusedStoresKeepTheOldPicture_data()
    {
        QTest::addColumn<SourceMaker>("makeSource");
        QTest::addColumn<int>("selection");
        QTest::addColumn<qint64>("fileSizeLimit");
        QTest::newRow("empty file") << SourceMaker([](const QString &dir) {
            FileTest::writeBytes(dir + "/empty.bmp", QByteArray());
            return dir + "/empty.bmp";
        }) << kSelected << qint64(0);
        QTest::newRow("not a picture") << SourceMaker([](const QString &dir) {
            FileTest::writeBytes(dir + "/page.bmp", "<html>not found</html>");
            return dir + "/page.bmp";
        }) << kSelected << qint64(0);
        QTest::newRow("missing file") << SourceMaker([](const QString &dir) {
            return dir + "/gone.bmp";
        }) << kSelected << qint64(0);
        QTest::newRow("no configuration selected") << SourceMaker([](const QString &dir) {
            FileTest::writeBytes(dir + "/ok.bmp", pictureBytes(64, 48, Qt::black));
            return dir + "/ok.bmp";
        }) << -1 << qint64(0);
        // The disk fills up half-way through the copy.
        QTest::newRow("copy fails part-way") << SourceMaker([](const QString &dir) {
            FileTest::writeBytes(dir + "/big.bmp", pictureBytes(400, 400, Qt::black));
            return dir + "/big.bmp";
        }) << kSelected << qint64(4096);
    }
    void refusedStoresKeepTheOldPicture()
    {
        QFETCH(SourceMaker, makeSource);
        QFETCH(int, selection);
        QFETCH(qint64, fileSizeLimit);
        const QString source = makeSource(m_fixtures->path());
        const QByteArray old = FileTest::readBytes(oldPicture());
        // Only the -1 row switches away from the seeded configuration.
        if (selection != kSelected) {
            MouseConfigControl::instance()->changeSession(KR740, selection);
        }
        QSignalSpy changed(m_control, &MouseOLEDControl::sig_oledFileChange);

        bool stored = true;
        {
            // The limit lives only inside this block, so it is lifted before the checks below read
            // and list files.
            std::unique_ptr<FileTest::FileSizeLimit> limit;
            if (fileSizeLimit > 0) {
                limit = std::make_unique<FileTest::FileSizeLimit>(rlim_t(fileSizeLimit));
                QVERIFY(limit->isActive());
            }
            stored = m_control->storePictureInSelectedConfig(source);
        }

        QVERIFY(!stored);
        // Only the old picture may remain, with no partial copy beside it.
        QCOMPARE(filesOf(selectedFolder()), QStringList{"drawImage.BMP"});
        QCOMPARE(FileTest::readBytes(oldPicture()), old);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_tips->messages(), QStringList{"文件保存失败"});
        // Beyond the message text, the tip must be of the failure type.
        QCOMPARE(m_tips->tips().first().type, GSMDialogTipsFail);
    }

    // The name from the address never leaves the chosen folder, never hides
    // a file and never replaces one.
    void saveElsewhereUsesASafeFreeName_data()
    {
        QTest::addColumn<QString>("fileUrl");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "http://h/p/logo.bmp" << QStringList() << "logo.bmp";
        // A name without a suffix gets .BMP appended.
        QTest::newRow("no suffix") << "http://h/p/logo" << QStringList() << "logo.BMP";
        // Encoded slashes, dot-dot segments and backslashes must all collapse into one plain name
        // inside the chosen folder.
        QTest::newRow("escaping name") << "http://h/p/..%2F..%2Fx/..\\..\\evil.bmp" << QStringList()
                                       << "_.._evil.bmp";
        // The leading dot is dropped, so the saved file is not hidden.
        QTest::newRow("hidden name") << "http://h/p/.profile" << QStringList() << "profile.BMP";
        // With no name left in the address, the fallback is drawImage.BMP.
        QTest::newRow("nothing left") << "http://h/p/" << QStringList() << "drawImage.BMP";
        // Both the plain name and the first numbered name are taken, so numbering moves on to (2).
        QTest::newRow("taken twice") << "http://h/p/logo.bmp" << QStringList{"logo.bmp", "logo (1).bmp"}
                                     << "logo (2).bmp";
    }
    void saveElsewhereUsesASafeFreeName()
    {
        QFETCH(QString, fileUrl);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        const QString folder = m_fixtures->filePath("chosen");
        QVERIFY(QDir().mkpath(folder));
        for (const QString &name : existing)
            QVERIFY(FileTest::writeBytes(folder + "/" + name, "mine"));
        const QByteArray bytes = pictureBytes(64, 48, Qt::black);
        QSignalSpy changed(m_control, &MouseOLEDControl::sig_oledFileChange);

        // The returned path is the file actually written, or empty on failure.
        const QString written = m_control->savePictureToFolder(bytes, folder, fileUrl, "logo");

        QCOMPARE(written, folder + "/" + expected);
        QCOMPARE(FileTest::readBytes(written), bytes);
        for (const QString &name : existing)
            QCOMPARE(FileTest::readBytes(folder + "/" + name), QByteArray("mine"));
        // Exactly one new file is added, and the pre-existing files keep their content.
        QCOMPARE(filesOf(folder).size(), existing.size() + 1);
        // Nothing may land in the fixture root, which shows that no name climbed out of the chosen
        // folder.
        QCOMPARE(filesOf(m_fixtures->path()), QStringList());
        // Saving elsewhere still emits the change signal once.
        QCOMPARE(changed.count(), 1);
    }

    void saveElsewhereIntoAMissingFolderFails()
    {
        const QString written = m_control->savePictureToFolder(pictureBytes(4, 4, Qt::black),
                                                               m_fixtures->filePath("none"),
                                                               "http://h/a.bmp", "a");
        // A missing target folder is not created; the call returns an empty path and shows a
        // write-failure tip.
        QVERIFY(written.isEmpty());
        QCOMPARE(m_tips->messages(), QStringList{"文件写入失败"});
    }

    void deleteRemovesTheFolder()
    {
        // A hidden file must not stop the whole folder from being removed.
        QVERIFY(FileTest::writeBytes(selectedFolder() + "/.hidden", "x"));
        QVERIFY(m_control->deleteOLEDPicture(kSelected));
        QVERIFY(!QFileInfo::exists(selectedFolder()));
        // Once the folder is gone, the lookup for that configuration reports no picture.
        QVERIFY(m_control->getOLEDPictureFile(kSelected).isEmpty());
    }
};

TESSEL_GUI_TEST_MAIN(TestMouseOLEDControl)
#include "tst_mouseoledcontrol.moc"
