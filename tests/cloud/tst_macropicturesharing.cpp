// Sharing and downloading macros and screen pictures through their
// controllers, against the fake cloud over real HTTP: file names from the
// address's last segment, numbering on a clash, failures that write
// nothing, and pictures that are stored only when they are what the item
// says.

#include "filetestutils.h"
#include "sharingfixture.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

using namespace SharingTest;

namespace {

// Its Name is expected as the share dialog's configName, and downloads are compared with these
// bytes.
const QByteArray kMacro = R"({"Name":"压枪","Macro":[]})";

QString defaultMacroFolder()
{
    // The folder that shared macros are downloaded into.
    return MouseConfigControl::getMacroFolderPath(MouseConfigControl::kDefaultMacroFolder);
}

constexpr QSize kPictureSize(32, 16);

QString selectedPicture()
{
    // The selected slot's picture is always drawImage.BMP inside its folder.
    return MouseOLEDControl::pictureFolder(kSelected) + QStringLiteral("/drawImage.BMP");
}

using Break = std::function<void(Fixture &, TransferModel &)>;

} // namespace

// Lets rows carry a step that breaks the fixture or the item before the download.
Q_DECLARE_METATYPE(Break)
Q_DECLARE_METATYPE(ShareDialogKind)

class TestMacroPictureSharing : public QObject
{
    Q_OBJECT

private:
    LoopbackServer m_server;
    // Built on the server; start and stop run around each case.
    Fixture f{m_server};

    static MouseMacroControl *macros() { return MouseMacroControl::instance(); }
    static MouseOLEDControl *pictures() { return MouseOLEDControl::instance(); }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init() { f.start(); }
    void cleanup() { f.stop(); }
    void cleanupTestCase() { m_server.stop(); }

    // --- Macros -------------------------------------------------------------

    void macroShareNeedsALogin()
    {
        const QString path = MouseConfigControl::getMacroFolderPath(QStringLiteral("a/m.json"));
        QVERIFY(FileTest::writeBytes(path, kMacro));
        // Counts jumps to the login page.
        QSignalSpy jump(f.configs(), &MouseConfigControl::sig_jumpToLogin);
        macros()->shareMacroFile(path);
        // Without a login the share only asks for one and opens no dialog.
        QCOMPARE(jump.size(), 1);
        QVERIFY(f.dialogs->opened().isEmpty());
        f.configs()->setLogin(true);
        macros()->shareMacroFile(path);
        // After logging in, the same call opens one MacroShare dialog and adds no jump.
        QCOMPARE(jump.size(), 1);
        QCOMPARE(f.dialogs->kinds(), QList<ShareDialogKind>{ShareDialogKind::MacroShare});
        QCOMPARE(f.dialogs->opened().first().item.configName, QStringLiteral("压枪"));
    }

    // The checks before the upload; exactly 1 MiB is shared as a macro.
    void macroUploadChecks_data()
    {
        // -2 means an empty path, -1 a path with no file, and any other size a file of that many
        // spaces.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("tips");
        QTest::newRow("empty path") << qint64(-2) << QStringList();
        QTest::newRow("no file") << qint64(-1) << QStringList{"找不到文件"};
        QTest::newRow("1,048,577 bytes") << qint64(1048577) << QStringList{"文件过大"};
        QTest::newRow("1,048,576 bytes") << qint64(1048576) << QStringList{"分享成功"};
    }
    void macroUploadChecks()
    {
        QFETCH(qint64, size);
        QFETCH(QStringList, tips);
        f.login();
        TransferModel item = MouseMacroControl::macroShareItem(
            size == -2 ? QString() : MouseConfigControl::getMacroFolderPath(QStringLiteral("a/m.json")));
        if (size >= 0)
            QVERIFY(FileTest::writeBytes(item.localFileUrl, QByteArray(size, ' ')));
        macros()->uploadMacroFile(item);
        // Rows that expect a tip wait for it; the empty-path row expects none.
        if (!tips.isEmpty())
            f.tipAfterWait();
        // Extra time so a late tip or upload would still be counted.
        QTest::qWait(100);
        QCOMPARE(f.tips->messages(), tips);
        // Only the 1048576-byte row uploads, so the 1 MiB limit is inclusive.
        QCOMPARE(f.requestsTo("/v1/file/upload"), size == 1048576 ? 1 : 0);
        if (size == 1048576) {
            const QJsonObject shared = QJsonDocument::fromJson(LoopbackServer::body(
                m_server.requests("/v1/config/share").first().toObject())).object();
            QCOMPARE(shared.value("shareType").toString(), QStringLiteral("macro"));
            // The share carries the MD5 of the file's bytes.
            QCOMPARE(shared.value("fileMd5").toString(),
                     QString::fromLatin1(md5Hex(QByteArray(size, ' '))));
            QCOMPARE(f.analytics->events().last().label, QStringLiteral("宏分享-分享成功"));
        }
    }

    // The file name comes from the decoded last segment of the address,
    // made safe with ".json" forced; the item's name when nothing is left.
    void macroNameFromTheAddress_data()
    {
        // Each row gives the address path, the path the server serves, and the expected stored
        // name; the query row is served without its query, and 300 characters are cut to 95 plus
        // ".json".
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("served");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "/files/9/m.json" << "/files/9/m.json" << "m.json";
        QTest::newRow("no suffix") << "/files/9/macro" << "/files/9/macro" << "macro.json";
        QTest::newRow("empty segment") << "/files/9/" << "/files/9/" << "宏一.json";
        QTest::newRow("leading dot") << "/files/9/.x" << "/files/9/.x" << "x.json";
        QTest::newRow("encoded slash") << "/files/9/a%2Fb.json" << "/files/9/a%2Fb.json" << "a_b.json";
        QTest::newRow("encoded backslash") << "/files/9/a%5Cb" << "/files/9/a%5Cb" << "a_b.json";
        QTest::newRow("query") << "/files/9/x?y=1" << "/files/9/x" << "x.json";
        QTest::newRow("300 characters") << "/files/9/" + QString(300, 'a') << "/files/9/" + QString(300, 'a')
                                        << QString(95, 'a') + ".json";
    }
    void macroNameFromTheAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, served);
        QFETCH(QString, stored);
        QVERIFY(m_server.seedFile(served, kMacro));
        // No path is seeded here; the row's address is set on the item next.
        TransferModel item = f.seedShared(51, QStringLiteral("宏一"), ShareTypeMacro, QString(), kMacro);
        item.fileUrl = f.fileUrl(path);
        QSignalSpy changed(macros(), &MouseMacroControl::sig_macroFileChange);
        macros()->downloadSharedMacro(item);
        QCOMPARE(f.tipAfterWait(), QStringLiteral("下载成功"));
        // Exactly one file, under the expected name.
        QCOMPARE(filesBelow(defaultMacroFolder()), QStringList{stored});
        QCOMPARE(FileTest::readBytes(defaultMacroFolder() + "/" + stored), kMacro);
        QCOMPARE(changed.size(), 1);
        // The download count is reported after the tip, hence the retrying compare.
        QTRY_COMPARE(f.downloadCountOf(51), 1);
    }

    // Dot segments name no file: the item's name is taken. (Such an address
    // is fetched as its parent folder, which the server does not serve.)
    void macroNameOfDotSegments_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::newRow("..") << "..";
        QTest::newRow("encoded ..") << "%2E%2E";
        QTest::newRow(".") << ".";
        QTest::newRow("only dots and blanks") << " ... ";
    }
    void macroNameOfDotSegments()
    {
        QFETCH(QString, tail);
        TransferModel item;
        item.configName = QStringLiteral("宏/一");
        item.fileUrl = f.fileUrl("/files/9/" + tail);
        // Every row falls back to the item's name, with its slash turned into '_'.
        QCOMPARE(MouseMacroControl::downloadFileName(item), QStringLiteral("宏_一.json"));
    }

    // A clash is numbered before the suffix; when m.json to m98.json are all
    // taken nothing is written and nothing replaced.
    void macroClashesAreNumbered()
    {
        // The first download stores m.json and the second m2.json, so numbering starts at 2.
        TransferModel item = f.seedShared(52, QStringLiteral("宏"), ShareTypeMacro, "/files/52/m.json", kMacro);
        macros()->downloadSharedMacro(item);
        QCOMPARE(f.tipAfterWait(1), QStringLiteral("下载成功"));
        // One count at a time: the first is answered before the second.
        QTRY_COMPARE(f.downloadCountOf(52), 1);
        macros()->downloadSharedMacro(item);
        QCOMPARE(f.tipAfterWait(2), QStringLiteral("下载成功"));
        QCOMPARE(filesBelow(defaultMacroFolder()), (QStringList{"m.json", "m2.json"}));

        // Fills m3.json up to the last numbered name, so together with m.json and m2.json every
        // candidate is taken.
        for (int k = 3; k <= MouseMacroControl::kMaxNumberedName; ++k)
            QVERIFY(FileTest::writeBytes(defaultMacroFolder() + QStringLiteral("/m%1.json").arg(k), "old"));
        QTRY_COMPARE(f.downloadCountOf(52), 2);
        macros()->downloadSharedMacro(item);
        QCOMPARE(f.tipAfterWait(3), QStringLiteral("文件写入失败"));
        // No file was added or replaced.
        QCOMPARE(filesBelow(defaultMacroFolder()).size(), MouseMacroControl::kMaxNumberedName);
        QCOMPARE(FileTest::readBytes(defaultMacroFolder() + "/m98.json"), QByteArray("old"));
        QTest::qWait(100);
        // Only the two successful downloads were counted.
        QCOMPARE(f.requestsTo("/v1/config/share/download/count"), 2);
    }

    void failedMacroDownloadWritesNothing_data()
    {
        QTest::addColumn<Break>("breakIt");
        // The item points at an address the server does not have.
        QTest::newRow("404") << Break([](Fixture &fx, TransferModel &item) {
            item.fileUrl = fx.fileUrl("/files/none.json");
        });
        QTest::newRow("500") << Break([](Fixture &fx, TransferModel &) {
            // The file's address answers with a failure status.
            QVERIFY(fx.server.fail("/files/53/m.json"));
        });
        QTest::newRow("stall") << Break([](Fixture &fx, TransferModel &) {
            // The server holds the answer past the transfer wait.
            QVERIFY(fx.server.stall("/files/53/m.json", kStallMs));
        });
        QTest::newRow("MD5 mismatch") << Break([](Fixture &, TransferModel &item) {
            // The served bytes no longer match the item's MD5.
            item.fileMd5 = QString::fromLatin1(md5Hex("other"));
        });
        QTest::newRow("not a JSON object") << Break([](Fixture &fx, TransferModel &item) {
            // Valid JSON that is not an object; the MD5 is cleared so only the shape check can
            // fail.
            QVERIFY(fx.server.seedFile("/files/53/m.json", "\"text\""));
            item.fileMd5.clear();
        });
        // A file: address is refused although the local file exists and holds the macro.
        QTest::newRow("file: address") << Break([](Fixture &, TransferModel &item) {
            const QString local = MouseConfigControl::getMacroFolderPath("m.json");
            QVERIFY(FileTest::writeBytes(local, kMacro));
            item.fileUrl = QUrl::fromLocalFile(local).toString();
        });
    }
    void failedMacroDownloadWritesNothing()
    {
        QFETCH(Break, breakIt);
        TransferModel item = f.seedShared(53, QStringLiteral("宏"), ShareTypeMacro, "/files/53/m.json", kMacro);
        breakIt(f, item);
        QSignalSpy changed(macros(), &MouseMacroControl::sig_macroFileChange);
        macros()->downloadSharedMacro(item);
        QCOMPARE(f.tipAfterWait(), QStringLiteral("下载文件失败"));
        QCOMPARE(filesBelow(defaultMacroFolder()), QStringList());
        QTest::qWait(100);
        QCOMPARE(changed.size(), 0);
        // A failed download reports no count.
        QCOMPARE(f.requestsTo("/v1/config/share/download/count"), 0);
        // The failure is still recorded as an analytics event with this label.
        QCOMPARE(f.analytics->events().last().label, QStringLiteral("宏下载-下载失败"));
    }

    // --- Screen pictures ----------------------------------------------------

    void pictureShareDialogByModel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<ShareDialogKind>("kind");
        // The model picks the dialog kind; without a picture the dialog still opens, with an empty
        // local path.
        QTest::newRow("KR740") << int(KR740) << true << ShareDialogKind::PictureShare;
        QTest::newRow("KR740Q") << int(KR740Q) << true << ShareDialogKind::PictureShare2;
        QTest::newRow("KR740, no picture") << int(KR740) << false << ShareDialogKind::PictureShare;
    }
    void pictureShareDialogByModel()
    {
        QFETCH(int, type);
        QFETCH(bool, withPicture);
        QFETCH(ShareDialogKind, kind);
        // Makes the row's model the current one for the selected slot.
        f.configs()->changeSession(type, kSelected);
        if (withPicture)
            QVERIFY(FileTest::writeBytes(selectedPicture(), FileTest::pictureFileBytes(kPictureSize, Qt::white)));
        TransferModel item;
        item.localId = kSelected;
        pictures()->shareOLEDPicture(item);
        QCOMPARE(f.dialogs->kinds(), QList<ShareDialogKind>{kind});
        const TransferModel shown = f.dialogs->opened().first().item;
        // The absolute path when the picture exists, otherwise empty.
        QCOMPARE(shown.localFileUrl, withPicture ? QFileInfo(selectedPicture()).absoluteFilePath() : QString());
        QCOMPARE(shown.deviceName, MouseConfigControl::getModelName(type));
        // The dialog's confirmation: an empty path only logs.
        pictures()->uploadOLEDFile(shown);
        if (withPicture)
            QCOMPARE(f.tipAfterWait(), QStringLiteral("上传文件失败")); // not logged in
        QTest::qWait(50);
        // An empty path gives no tip at all.
        QCOMPARE(f.tips->messages().size(), withPicture ? 1 : 0);
        // The picture share records no analytics event in either case.
        QVERIFY(f.analytics->events().isEmpty());
    }

    void pictureShareSendsTheFile()
    {
        // Logged in, so the upload goes through to the share request.
        f.login();
        QVERIFY(FileTest::writeBytes(selectedPicture(), FileTest::pictureFileBytes(kPictureSize, Qt::black)));
        TransferModel item;
        item.localId = kSelected;
        pictures()->shareOLEDPicture(item);
        pictures()->uploadOLEDFile(f.dialogs->opened().first().item);
        QCOMPARE(f.tipAfterWait(), QStringLiteral("分享成功"));
        const QJsonObject shared = QJsonDocument::fromJson(LoopbackServer::body(
            m_server.requests("/v1/config/share").first().toObject())).object();
        QCOMPARE(shared.value("shareType").toString(), QStringLiteral("oled"));
        QCOMPARE(shared.value("fileMd5").toString(), QString::fromLatin1(md5Hex(FileTest::pictureFileBytes(kPictureSize, Qt::black))));
        // Unlike the macro share, a successful picture share records no event.
        QVERIFY(f.analytics->events().isEmpty());
    }

    void storedPictureReplacesTheFolder()
    {
        QVERIFY(FileTest::writeBytes(selectedPicture(), FileTest::pictureFileBytes(kPictureSize, Qt::white)));
        // An extra file in the folder shows that storing replaces the folder's whole content.
        QVERIFY(FileTest::writeBytes(MouseOLEDControl::pictureFolder(kSelected) + "/other.png", "x"));
        const QByteArray served = FileTest::pictureFileBytes(kPictureSize, Qt::red);
        const TransferModel item = f.seedShared(61, "drawImage.BMP", ShareTypeOled, "/files/61/drawImage.BMP", served);
        QSignalSpy changed(pictures(), &MouseOLEDControl::sig_oledFileChange);
        // Returns only after the download, so the tip is already there without waiting.
        QVERIFY(pictures()->saveSharedOLEDToCurrentConfig(item));
        QCOMPARE(f.tips->messages(), QStringList{"保存成功"});
        QCOMPARE(filesBelow(MouseOLEDControl::pictureFolder(kSelected)), QStringList{"drawImage.BMP"});
        QCOMPARE(FileTest::readBytes(selectedPicture()), served);
        QCOMPARE(changed.size(), 1);
        QTRY_COMPARE(f.downloadCountOf(61), 1);
    }

    // A failed store leaves the old picture byte-identical.
    void failedPictureStoreKeepsTheOldOne_data()
    {
        QTest::addColumn<Break>("breakIt");
        QTest::newRow("404") << Break([](Fixture &fx, TransferModel &item) {
            item.fileUrl = fx.fileUrl("/files/none.BMP");
        });
        QTest::newRow("MD5 mismatch") << Break([](Fixture &, TransferModel &item) {
            item.fileMd5 = QString::fromLatin1(md5Hex("other"));
        });
        QTest::newRow("not a picture") << Break([](Fixture &fx, TransferModel &item) {
            QVERIFY(fx.server.seedFile("/files/62/drawImage.BMP", "not a picture"));
            item.fileMd5.clear();
        });
        QTest::newRow("stall past the wait") << Break([](Fixture &fx, TransferModel &) {
            QVERIFY(fx.server.stall("/files/62/drawImage.BMP", kStallMs));
            // Shortens the wait so the call gives up before the stall ends.
            MouseOLEDControl::instance()->setPictureWaitMs(300);
        });
        QTest::newRow("file: address") << Break([](Fixture &, TransferModel &item) {
            const QString local = MouseConfigControl::getMacroFolderPath("p.BMP");
            QVERIFY(FileTest::writeBytes(local, FileTest::pictureFileBytes(kPictureSize, Qt::red)));
            item.fileUrl = QUrl::fromLocalFile(local).toString();
            // The MD5 is cleared so only the file: address is refused.
            item.fileMd5.clear();
        });
    }
    void failedPictureStoreKeepsTheOldOne()
    {
        QFETCH(Break, breakIt);
        const QByteArray old = FileTest::pictureFileBytes(kPictureSize, Qt::white);
        QVERIFY(FileTest::writeBytes(selectedPicture(), old));
        TransferModel item = f.seedShared(62, "drawImage.BMP", ShareTypeOled, "/files/62/drawImage.BMP",
                                          FileTest::pictureFileBytes(kPictureSize, Qt::red));
        breakIt(f, item);
        QSignalSpy changed(pictures(), &MouseOLEDControl::sig_oledFileChange);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!pictures()->saveSharedOLEDToCurrentConfig(item));
        // Every row fails before the stall would end, so no row waits it out.
        QVERIFY(clock.elapsed() < kStallMs);
        QCOMPARE(f.tips->messages(), QStringList{"文件保存失败"});
        QCOMPARE(filesBelow(MouseOLEDControl::pictureFolder(kSelected)), QStringList{"drawImage.BMP"});
        QCOMPARE(FileTest::readBytes(selectedPicture()), old);
        QCOMPARE(changed.size(), 0);
        QTest::qWait(100);
        // A failed store reports no count.
        QCOMPARE(f.requestsTo("/v1/config/share/download/count"), 0);
    }

    // While one store waits, a second is refused at once; the first goes on.
    void secondPictureStoreWhileWaitingIsRefused()
    {
        const QByteArray served = FileTest::pictureFileBytes(kPictureSize, Qt::green);
        const TransferModel item = f.seedShared(63, "drawImage.BMP", ShareTypeOled, "/files/63/drawImage.BMP", served);
        // Holds the answer long enough that the first store is still waiting when the timer fires.
        QVERIFY(m_server.stall("/files/63/drawImage.BMP", 400));
        int secondResult = -1;
        // Runs during the first call's wait; the result is stored as an int, so -1 means the
        // second call never ran.
        QTimer::singleShot(100, [&] { secondResult = pictures()->saveSharedOLEDToCurrentConfig(item); });
        QVERIFY(pictures()->saveSharedOLEDToCurrentConfig(item));
        QCOMPARE(secondResult, 0);
        // The refusal's tip comes first, then the first store's success.
        QCOMPARE(f.tips->messages(), (QStringList{"文件保存失败", "保存成功"}));
        QCOMPARE(FileTest::readBytes(selectedPicture()), served);
    }

    void pictureSaveAs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("saved") << "/files/64/drawImage.BMP" << "保存成功" << QStringList{"drawImage.BMP"};
        // The 404 row writes nothing into the folder.
        QTest::newRow("404") << "/files/none.BMP" << "下载失败" << QStringList();
    }
    void pictureSaveAs()
    {
        QFETCH(QString, path);
        QFETCH(QString, tip);
        QFETCH(QStringList, files);
        const QByteArray served = FileTest::pictureFileBytes(kPictureSize, Qt::blue);
        TransferModel item = f.seedShared(64, "drawImage.BMP", ShareTypeOled, "/files/64/drawImage.BMP", served);
        item.fileUrl = f.fileUrl(path);
        const QString folder = MouseConfigControl::getMacroFolderPath("elsewhere");
        QVERIFY(QDir().mkpath(folder));
        pictures()->saveAsSharedOLED(item, folder);
        QCOMPARE(f.tipAfterWait(), tip);
        QCOMPARE(filesBelow(folder), files);
        if (!files.isEmpty()) {
            QCOMPARE(FileTest::readBytes(folder + "/" + files.first()), served);
            // Only a saved picture reports a download count.
            QTRY_COMPARE(f.downloadCountOf(64), 1);
        }
    }

    void previewByTheItemsModel_data()
    {
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<ShareDialogKind>("kind");
        // The model name matches whatever its case; the other model gets the second preview kind.
        QTest::newRow("lower case") << "kr740" << ShareDialogKind::PicturePreview;
        QTest::newRow("upper case") << "KR740" << ShareDialogKind::PicturePreview;
        QTest::newRow("another model") << "kr740q" << ShareDialogKind::PicturePreview2;
    }
    void previewByTheItemsModel()
    {
        QFETCH(QString, deviceName);
        QFETCH(ShareDialogKind, kind);
        TransferModel item;
        item.deviceName = deviceName;
        pictures()->showOLEDPreviewDialog(item);
        QCOMPARE(f.dialogs->kinds(), QList<ShareDialogKind>{kind});
    }
};

TESSEL_TEST_MAIN(TestMacroPictureSharing)
#include "tst_macropicturesharing.moc"
