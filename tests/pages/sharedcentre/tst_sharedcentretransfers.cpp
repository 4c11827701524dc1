// What the rows of the centre page and of the local configuration list set
// off: downloads, details and shares started by clicks on a row's buttons,
// through the real controllers and dialogs to the fake cloud over real HTTP
// and to the files on disk.

#include "pages/sharedcentre/gsmlistwidgetitemwithtext.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"
#include "pages/sharedialogs/centredialogpresenter.h"
#include "pages/sharedialogs/gsmdialogoledpreview.h"

#include "cloud/kwebimage.h"
#include "config/confignamecache.h"
#include "config/templates.h"

#include "centretabs.h"
#include "pagestage.h"
#include "screenlook.h"
#include "sharedialogrig.h"
#include "sharingfixture.h"
#include "testmain.h"

#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

using namespace SharingTest;
using namespace ShareDialogRig;

namespace {

// The path under which the fake cloud records share requests; only the local-list share test reads
// the requests sent to it.
const QString kSharePath = QStringLiteral("/v1/config/share");

// The folder a download of that kind is stored in.
QString folderOf(int itemType)
{
    // Picks the folder by kind: configurations go to KR740's configuration sub-folder, macros to
    // the default macro folder, and every other kind to the picture folder of kSelected.
    switch (itemType) {
    case ItemTypeConfig:
        return MouseConfigControl::getModelFolderPath(KR740, MouseConfigControl::kConfigSubFolder);
    case ItemTypeMacro:
        return MouseConfigControl::getMacroFolderPath(MouseConfigControl::kDefaultMacroFolder);
    default:
        return MouseOLEDControl::pictureFolder(kSelected);
    }
}

ShareType shareTypeOf(int itemType)
{
    // Every kind that is neither a configuration nor a macro is seeded as an OLED share, so an
    // unknown kind behaves as a picture.
    return itemType == ItemTypeConfig ? ShareTypeConfig : itemType == ItemTypeMacro ? ShareTypeMacro : ShareTypeOled;
}

// Every file below a folder with its bytes.
QMap<QString, QByteArray> contentsBelow(const QString &folder)
{
    // Keyed by the path below the folder, so one comparison of two maps catches a file added,
    // removed or changed in content.
    QMap<QString, QByteArray> contents;
    for (const QString &file : filesBelow(folder))
        contents.insert(file, FileTest::readBytes(folder + QLatin1Char('/') + file));
    return contents;
}

QByteArray configBytes(const QString &name)
{
    // The file carries "原名" while the tests give the shared item another name, so a configuration
    // download can be checked for writing the item's name rather than the file's.
    return QJsonDocument(QJsonObject{{"configName", name}, {"ReportRate", "Hz1000"}}).toJson();
}

// The configuration names of the model's files, in name order.
QStringList localConfigNames()
{
    // Each file is read and parsed on its own; a file that is not a JSON object or has no
    // configName adds an empty string.
    QStringList names;
    for (const QString &file : filesBelow(folderOf(ItemTypeConfig)))
        names << QJsonDocument::fromJson(FileTest::readBytes(folderOf(ItemTypeConfig) + "/" + file))
                     .object()
                     .value("configName")
                     .toString();
    // Sorted so that the comparison does not depend on the order in which the folder lists its
    // files.
    names.sort();
    return names;
}

using Break = std::function<void(LoopbackServer &, TransferModel &)>;

} // namespace

// Lets a function be a QTest data column; a row with Break() carries an empty function, which
// downloadFromARow tests before calling.
Q_DECLARE_METATYPE(Break)

class TestSharedCentreTransfers : public QObject
{
    Q_OBJECT

    LoopbackServer m_server;
    // Declared after m_server, and members are built in declaration order, so the fixture is given
    // a server that already exists.
    Fixture f{m_server};
    // The window the centre's dialogs open over; it hosts the page.
    std::unique_ptr<QMainWindow> m_window;

    // The centre page in a window, on the tab of the kind, its lists
    // fetched.
    GSMViewSharedCenter *openCentre(int itemType)
    {
        // setCentralWidget gives the window ownership of the page and deletes any earlier central
        // widget, so one window can host several pages in turn.
        auto *page = new GSMViewSharedCenter;
        m_window->setCentralWidget(page);
        m_window->resize(1150, 552);
        m_window->show();
        // QVERIFY returns from the function it sits in, which must return void; the lambda takes
        // that return, so a failed tab is recorded and the page is still returned.
        [&] { QVERIFY(CentreTabs::openTab(*page, m_server, itemType)); }();
        return page;
    }

    // The row of the named item on the tab's list page.
    QWidget *rowOf(GSMViewSharedCenter *page, int itemType, const QString &name)
    {
        // The row may be null when no row has that name; clickIn turns that into a failure.
        return CentreTabs::rowNamed(page->listWidget(itemType), name);
    }

    static void clickIn(QWidget *row, const char *button)
    {
        // A null row gives a null target, so the failure is reported with the button's object name
        // instead of a crash, and nothing is clicked.
        QPushButton *target = row ? row->findChild<QPushButton *>(QLatin1String(button)) : nullptr;
        QVERIFY2(target, button);
        QTest::mouseClick(target, Qt::LeftButton);
    }

    // Where the dialog stands on the window.
    QRect dialogArea(QWidget *dialog) const
    {
        // The dialog is a window of its own, so its top-left is mapped from screen coordinates
        // into the window's to place it on the window's grab.
        return QRect(m_window->mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0))), dialog->size());
    }

    // The window with the dialog open over it, as the user sees them.
    QPixmap withDialog(QWidget *dialog) const
    {
        // The window's grab holds only its own widgets, so the dialog's grab is painted on top at
        // its place.
        QPixmap shot = m_window->grab();
        QPainter painter(&shot);
        painter.drawPixmap(dialogArea(dialog).topLeft(), dialog->grab());
        return shot;
    }

    bool saveWithDialog(QWidget *dialog, const QString &name)
    {
        // The folder is made first so that the save does not fail on a missing folder; false if
        // either step fails.
        return QDir().mkpath(screenshotFolder())
               && withDialog(dialog).save(screenshotFolder() + "/" + name + ".png", "PNG");
    }

    // A shared item of a kind, its file served with the bytes.
    TransferModel seed(int itemType, int id, const QString &name, const QString &fileName, const QByteArray &bytes,
                       const std::function<void(TransferModel &)> &alter = {})
    {
        return f.seedShared(id, name, shareTypeOf(itemType), QStringLiteral("/files/%1/%2").arg(id).arg(fileName),
                            bytes, true, alter);
    }

private slots:
    void initTestCase()
    {
        // Both are set up once for the whole case and not per test.
        QVERIFY(usePageLook());
        QVERIFY(m_server.start());
    }
    void init()
    {
        // The fixture is started per test, and the image cache folder is emptied so that no test
        // starts with pictures left by another.
        f.start();
        KWebImage images(nullptr);
        QDir(images.cacheFolder()).removeRecursively();
        // A fresh window per test, so no page or dialog of an earlier test remains.
        m_window = std::make_unique<QMainWindow>();
        // The main window's dark background under the pages.
        m_window->setStyleSheet(QStringLiteral("QMainWindow{background:#061317;}"));
        // The program's dialogs, not the recording ones.
        QVERIFY(registerCentreDialogPresenter(m_window.get()));
    }
    void cleanup()
    {
        // Watchers are ended first: one whose dialog never came would otherwise act in a later
        // test on locals of this one. The window goes next, taking the page and its dialogs with
        // it.
        cancelWatchers();
        m_window.reset();
        f.stop();
    }
    void cleanupTestCase() { m_server.stop(); }

    // A row's download button stores the item with its controller and
    // counts it; a failure ends in the failure tip and leaves the folder as
    // it was, uncounted.
    void downloadFromARow_data()
    {
        QTest::addColumn<int>("itemType");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Break>("breakIt");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("filesAfter");
        // Rows that break nothing pass Break(). A failure row lists no files after it, except the
        // picture rows, whose old picture must stay.
        const QByteArray config = configBytes(QStringLiteral("原名"));
        const QByteArray macro = R"({"Name":"连发","Events":[]})";
        const QByteArray picture = FileTest::pictureFileBytes(QSize(128, 32), qRgb(255, 255, 255));
        // The picture rows write a black drawImage.BMP before the download: success overwrites it
        // and a failure keeps it.
        const QStringList oldPicture{"drawImage.BMP"};
        // The configuration is stored as Config1.json whatever the served file is called, while
        // the macro keeps its own file name.
        QTest::newRow("configuration") << int(ItemTypeConfig) << "c.json" << config << Break() << "配置下载成功"
                                       << QStringList{"Config1.json"};
        QTest::newRow("macro") << int(ItemTypeMacro) << "burst.json" << macro << Break() << "下载成功"
                               << QStringList{"burst.json"};
        QTest::newRow("picture") << int(ItemTypeOled) << "drawImage.BMP" << picture << Break() << "保存成功"
                                 << oldPicture;
        // Appending "-gone" makes the item point at a path where nothing is served.
        QTest::newRow("configuration, 404")
            << int(ItemTypeConfig) << "c.json" << config
            << Break([](LoopbackServer &, TransferModel &item) { item.fileUrl += QStringLiteral("-gone"); })
            << "下载配置失败!" << QStringList();
        // Valid JSON, but an array, which the configuration download refuses.
        QTest::newRow("configuration, not a JSON object")
            << int(ItemTypeConfig) << "c.json" << QByteArray("[1,2]") << Break() << "下载配置失败!" << QStringList();
        QTest::newRow("macro, 500")
            << int(ItemTypeMacro) << "burst.json" << macro
            << Break([](LoopbackServer &server, TransferModel &item) {
                   // Makes the file's path answer with a failure; the QVERIFY sits in the lambda
                   // because the lambda returns void.
                   QVERIFY(server.fail(QUrl(item.fileUrl).path()));
               })
            << "下载文件失败" << QStringList();
        QTest::newRow("macro, MD5 mismatch")
            << int(ItemTypeMacro) << "burst.json" << macro
            << Break([](LoopbackServer &, TransferModel &item) { item.fileMd5 = QString(32, QLatin1Char('0')); })
            << "下载文件失败" << QStringList();
        // Bytes that do not decode as a picture: the save fails and the black picture written
        // before stays, as the snapshot comparison checks.
        QTest::newRow("picture, not a picture")
            << int(ItemTypeOled) << "drawImage.BMP" << QByteArray("no picture") << Break() << "文件保存失败"
            << oldPicture;
    }
    void downloadFromARow()
    {
        QFETCH(int, itemType);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(Break, breakIt);
        QFETCH(QString, tip);
        QFETCH(QStringList, filesAfter);
        // Ids and names differ per kind, so each row's download count and row name are its own.
        const int id = 70 + itemType;
        const QString name = QStringLiteral("分享%1").arg(itemType);
        seed(itemType, id, name, fileName, bytes, [&](TransferModel &item) {
            // Calling an empty std::function throws, hence the test before the call.
            if (breakIt)
                breakIt(m_server, item);
        });
        // The selected configuration's picture before a picture download.
        if (itemType == ItemTypeOled)
            QVERIFY(FileTest::writeBytes(folderOf(itemType) + "/drawImage.BMP",
                                         FileTest::pictureFileBytes(QSize(128, 32), qRgb(0, 0, 0))));
        // The snapshot is taken before the page opens and includes the black picture, so a failed
        // picture download must leave that exact file.
        const QMap<QString, QByteArray> before = contentsBelow(folderOf(itemType));

        GSMViewSharedCenter *page = openCentre(itemType);
        clickIn(rowOf(page, itemType, name), "mDownloadBtn");
        QCOMPARE(f.tipAfterWait(), tip);
        QCOMPARE(filesBelow(folderOf(itemType)), filesAfter);
        // The first tip's type decides the branch. A failure must leave every byte in the folder
        // as it was, and after 200 ms no download may have been counted.
        if (f.tips->tips().first().type != GSMDialogTipsSuccess) {
            QCOMPARE(contentsBelow(folderOf(itemType)), before);
            QTest::qWait(200);
            QCOMPARE(f.downloadCountOf(id), 0);
            return;
        }
        // A configuration must carry the item's name and not "原名" from the served file; macros and
        // pictures are compared byte for byte.
        const QByteArray written = FileTest::readBytes(folderOf(itemType) + "/" + filesAfter.first());
        if (itemType == ItemTypeConfig)
            QCOMPARE(QJsonDocument::fromJson(written).object().value("configName").toString(), name);
        else
            QCOMPARE(written, bytes);
        // The count reaches the cloud after the tip, so it is polled.
        QTRY_COMPARE_WITH_TIMEOUT(f.downloadCountOf(id), 1, kWaitMs);
    }

    // A configuration's download from the centre: an item of another model
    // asks first (Cancel downloads nothing); a name the model already has
    // asks for another (Cancel downloads nothing); the question comes
    // before the name check.
    void configurationDownloadChecks_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("clash");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QStringList>("namesAfter");
        // An empty answer means no question is expected; an empty newName means no rename dialog;
        // "<cancel>" as newName means Cancel in the rename dialog.
        const QString none;
        const QString cancel = QStringLiteral("<cancel>");
        // "kr740" is the model in use, so there is no question, only the rename; the download is
        // stored beside the local "竞技".
        QTest::newRow("name clash, new name") << "kr740" << true << none << "新名" << QStringList{"新名", "竞技"};
        QTest::newRow("name clash, cancelled") << "kr740" << true << none << cancel << QStringList{"竞技"};
        QTest::newRow("another model, OK") << "K420" << false << "mOkBtn" << none << QStringList{"竞技"};
        // Nothing is written locally in this row, so after Cancel the list stays empty.
        QTest::newRow("another model, Cancel") << "k420" << false << "mCancelBtn" << none << QStringList();
        // Another model with a clash: the question comes first, then the rename, and "别名" is
        // stored.
        QTest::newRow("another model, then a clash") << "k420" << true << "mOkBtn" << "别名"
                                                     << QStringList{"别名", "竞技"};
    }
    void configurationDownloadChecks()
    {
        QFETCH(QString, device);
        QFETCH(bool, clash);
        QFETCH(QString, answer);
        QFETCH(QString, newName);
        QFETCH(QStringList, namesAfter);
        const QString name = QStringLiteral("竞技");
        const TransferModel item = seed(ItemTypeConfig, 81, name, "c.json", configBytes(QStringLiteral("原名")),
                                        [&](TransferModel &shared) { shared.deviceName = device; });
        // The clash is made by a local KR740 configuration with id 4 that has the item's name.
        if (clash)
            QVERIFY(MouseConfigControl::writeConfigJsonObject(4, QJsonObject{{"configName", name}}, KR740));
        GSMViewSharedCenter *page = openCentre(ItemTypeConfig);
        QStringList shown;
        // Watchers are registered before the click, because each dialog runs its own modal loop
        // and can only be answered from the timers.
        if (!answer.isEmpty())
            whenShown("GSMDialogWarningDriverType", [&](QDialog *question) {
                shown << "question";
                click(question, qPrintable(answer));
            });
        if (!newName.isEmpty())
            whenShown("GSMDialogConfigDownload", [&](QDialog *rename) {
                shown << "new name";
                // The rename dialog is parented to the page, whereas the detail dialogs in
                // detailFromARow are parented to the window.
                QCOMPARE(rename->parentWidget(), static_cast<QWidget *>(page));
                if (newName == QStringLiteral("新名"))
                    QVERIFY(saveWithDialog(rename, QStringLiteral("sharedcentre_download_new_name")));
                if (newName == QStringLiteral("<cancel>"))
                    click(rename, "mBtnCancel");
                else
                    typeAndClick(rename, "mConfigName", newName, "mBtnOK");
            });
        clickIn(rowOf(page, ItemTypeConfig, name), "mDownloadBtn");
        QStringList expected;
        if (!answer.isEmpty())
            expected << "question";
        // After Cancel on the question the rename never shows, so it is not expected; its unused
        // watcher is ended in cleanup().
        if (!newName.isEmpty() && answer != QStringLiteral("mCancelBtn"))
            expected << "new name";
        // Polled, because the dialogs open and close inside the event loop.
        QTRY_COMPARE(shown, expected);
        // The list grows only on a download. "name clash, cancelled" gives 1 > 1, false; "name
        // clash, new name" gives 2 > 1, true; "another model, OK" gives 1 > 0, true; "another
        // model, Cancel" gives 0 > 0, false.
        const bool downloads = namesAfter.size() > (clash ? 1 : 0);
        if (downloads) {
            QCOMPARE(f.tipAfterWait(), QStringLiteral("配置下载成功"));
        } else {
            QTest::qWait(200);
            QCOMPARE(f.tips->messages(), QStringList());
            // Besides the absence of tips, the served file was never requested.
            QCOMPARE(f.requestsTo(QUrl(item.fileUrl).path()), 0);
        }
        QCOMPARE(localConfigNames(), namesAfter);
    }

    // A configuration's download checks the name once per name tried (the
    // item's, then the one typed on a clash), and the store once more under
    // the folder's lock; each configuration file is parsed once for all of
    // them.
    void configurationDownloadReadsTheNamesOnce_data()
    {
        QTest::addColumn<bool>("clash");
        QTest::newRow("free name") << false;
        QTest::newRow("name clash, new name") << true;
    }
    void configurationDownloadReadsTheNamesOnce()
    {
        QFETCH(bool, clash);
        constexpr int kFiles = 12;
        const QString name = QStringLiteral("竞技");
        for (int id = 1; id <= kFiles; ++id) {
            // With a clash, the 12th file takes the item's name, so the rename dialog opens and a
            // second name is checked.
            const QString local = clash && id == kFiles ? name : QStringLiteral("本地%1").arg(id);
            QVERIFY(MouseConfigControl::writeConfigJsonObject(id, QJsonObject{{"configName", local}}, KR740));
        }
        seed(ItemTypeConfig, 85, name, "c.json", configBytes(QStringLiteral("原名")));
        GSMViewSharedCenter *page = openCentre(ItemTypeConfig);
        // After the settle time, the cleared cache and the counters read here form the baseline
        // for the click alone.
        QTest::qWait(int(ConfigNameCache::kSettleMs) + 100); // names of settled files are kept
        ConfigNameCache &cache = ConfigNameCache::instance();
        cache.clear();
        const int fileReads = cache.fileReads();
        const int checks = cache.folderReads();
        if (clash)
            whenShown("GSMDialogConfigDownload",
                      [&](QDialog *rename) { typeAndClick(rename, "mConfigName", QStringLiteral("新名"), "mBtnOK"); });
        clickIn(rowOf(page, ItemTypeConfig, name), "mDownloadBtn");
        QCOMPARE(f.tipAfterWait(), QStringLiteral("配置下载成功"));
        // One folder read per name tried plus one under the lock: 1 + 1 = 2 for a free name, 2 + 1
        // = 3 with the rename.
        QCOMPARE(cache.folderReads() - checks, (clash ? 2 : 1) + 1);
        // Twelve file reads in total: each local file is parsed once, whatever the number of
        // checks.
        QCOMPARE(cache.fileReads() - fileReads, kFiles);
        // The 12 local files plus the one downloaded.
        QCOMPARE(filesBelow(folderOf(ItemTypeConfig)).size(), kFiles + 1);
    }

    // Twice the same macro: the second is numbered, each download counted.
    void macroDownloadedTwice()
    {
        const QByteArray macro = R"({"Name":"连发","Events":[]})";
        seed(ItemTypeMacro, 82, QStringLiteral("连发"), "burst.json", macro);
        GSMViewSharedCenter *page = openCentre(ItemTypeMacro);
        clickIn(rowOf(page, ItemTypeMacro, "连发"), "mDownloadBtn");
        QCOMPARE(f.tipAfterWait(1), QStringLiteral("下载成功"));
        // The first count is awaited before the second click, so each count belongs to its own
        // download.
        QTRY_COMPARE_WITH_TIMEOUT(f.downloadCountOf(82), 1, kWaitMs);
        clickIn(rowOf(page, ItemTypeMacro, "连发"), "mDownloadBtn");
        QCOMPARE(f.tipAfterWait(2), QStringLiteral("下载成功"));
        // The second copy gets the number 2 before its extension, and its bytes are those served.
        QCOMPARE(filesBelow(folderOf(ItemTypeMacro)), QStringList({"burst.json", "burst2.json"}));
        QCOMPARE(FileTest::readBytes(folderOf(ItemTypeMacro) + "/burst2.json"), macro);
        QTRY_COMPARE_WITH_TIMEOUT(f.downloadCountOf(82), 2, kWaitMs);
    }

    // A row's detail button opens the dialog of its kind over the window;
    // the dialog's own download stores the item.
    void detailFromARow_data()
    {
        QTest::addColumn<int>("itemType");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("downloadButton");
        QTest::addColumn<QString>("tip");
        QTest::newRow("configuration") << int(ItemTypeConfig) << "kr740" << "GSMDialogTraditionInfo" << "btnDownload"
                                       << "配置下载成功";
        QTest::newRow("macro") << int(ItemTypeMacro) << "kr740" << "GSMDialogMacroInfo" << "btnDownload"
                               << "下载成功";
        // The pictures use the row's own download button name, the configuration and macro detail
        // dialogs "btnDownload"; the device picks which preview class opens.
        QTest::newRow("KR740 picture") << int(ItemTypeOled) << "KR740" << "GSMDialogOLEDPreview" << "mDownloadBtn"
                                       << "保存成功";
        QTest::newRow("KR610 picture") << int(ItemTypeOled) << "kr610" << "GSMDialogOLEDPreview2"
                                       << "mDownloadBtn" << "保存成功";
    }
    void detailFromARow()
    {
        QFETCH(int, itemType);
        QFETCH(QString, device);
        QFETCH(QString, dialog);
        QFETCH(QString, downloadButton);
        QFETCH(QString, tip);
        const bool picture = itemType == ItemTypeOled;
        // KR740 pictures are 64x48 and the others 128x32, each of a size the preview of that
        // device opens.
        const QByteArray bytes = picture ? FileTest::pictureFileBytes(device == "KR740" ? QSize(64, 48) : QSize(128, 32),
                                                                      qRgb(255, 255, 255))
                                         : configBytes(QStringLiteral("详情"));
        const QString name = QStringLiteral("详情%1").arg(itemType);
        // Nickname, description and time fill the dialog's fields for the screenshot.
        seed(itemType, 83, name, picture ? "drawImage.BMP" : "d.json", bytes, [&](TransferModel &item) {
            item.deviceName = device;
            item.nickname = QStringLiteral("玩家");
            item.description = QStringLiteral("低延迟，适合射击游戏");
            item.createdTime = QStringLiteral("2024-05-06 07:08");
        });
        GSMViewSharedCenter *page = openCentre(itemType);
        QWidget *row = rowOf(page, itemType, name);
        // The row's picture is awaited first, so the detail opens for a row whose picture has
        // loaded.
        if (picture) {
            auto *image = row->findChild<QLabel *>("mImage");
            QTRY_VERIFY_WITH_TIMEOUT(!image->pixmap(Qt::ReturnByValue).isNull(), kWaitMs);
        }
        clickIn(row, "mDetailBtn");
        QTRY_VERIFY(QApplication::activeModalWidget());
        // A QPointer becomes null when the dialog is deleted, which the end of the test waits for.
        QPointer<QWidget> opened = QApplication::activeModalWidget();
        QCOMPARE(QString(opened->metaObject()->className()), dialog);
        QCOMPARE(opened->parentWidget(), m_window.get());
        // Every detail class is expected to derive from GSMDialogBase; its model holds the item
        // that was clicked.
        QCOMPARE(dynamic_cast<GSMDialogBase *>(opened.data())->model().configName, name);
        if (picture) {
            auto *image = opened->findChild<QLabel *>("mImage");
            QTRY_VERIFY_WITH_TIMEOUT(!image->pixmap(Qt::ReturnByValue).isNull(), kWaitMs);
        }
        // The data tag names the file, e.g. "KR740 picture" gives
        // sharedcentre_detail_KR740_picture.
        QVERIFY(saveWithDialog(opened, QStringLiteral("sharedcentre_detail_%1").arg(QString(QTest::currentDataTag()).replace(' ', '_'))));
        // The page recedes behind the dialog: nothing of it, the rows the
        // dialog's edges cut through included, stands out beside the edges.
        const QImage shot = withDialog(opened).toImage();
        const QRect area = dialogArea(opened);
        constexpr int kBand = 12;
        // Four bands 12 pixels wide, just outside the top, bottom, left and right edges; QRect's
        // bottom() and right() are the last pixel inside, hence the +1.
        const QRect beside[] = {QRect(area.left(), area.top() - kBand, area.width(), kBand),
                                QRect(area.left(), area.bottom() + 1, area.width(), kBand),
                                QRect(area.left() - kBand, area.top(), kBand, area.height()),
                                QRect(area.right() + 1, area.top(), kBand, area.height())};
        for (const QRect &band : beside) {
            const double contrast = ScreenLook::contrastIn(shot, band);
            // On failure the message gives the contrast and the band's corner.
            QVERIFY2(contrast < 1.5, qPrintable(QStringLiteral("%1 at %2,%3").arg(contrast).arg(band.x()).arg(band.y())));
        }
        // The dialog's own download stores the item and closes the dialog; exactly one file is
        // then in the kind's folder.
        clickIn(opened, qPrintable(downloadButton));
        QCOMPARE(f.tipAfterWait(), tip);
        QTRY_VERIFY(opened.isNull());
        QCOMPARE(filesBelow(folderOf(itemType)).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(f.downloadCountOf(83), 1, kWaitMs);
    }

    // A picture's preview saves it into a folder the user picks.
    void pictureSavedElsewhereFromARow()
    {
        const QByteArray bytes = FileTest::pictureFileBytes(QSize(64, 48), qRgb(255, 255, 255));
        seed(ItemTypeOled, 84, QStringLiteral("像素猫"), "cat.BMP", bytes);
        GSMViewSharedCenter *page = openCentre(ItemTypeOled);
        clickIn(rowOf(page, ItemTypeOled, "像素猫"), "mDetailBtn");
        QTRY_VERIFY(qobject_cast<GSMDialogOLEDPreviewBase *>(QApplication::activeModalWidget()));
        QDialog *preview = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Deleted with its contents when the test returns.
        QTemporaryDir target;
        whenShown("QFileDialog", [&](QDialog *files) {
            // The watcher points the file dialog at the temporary folder and accepts it through
            // its slot, as a user's OK would.
            qobject_cast<QFileDialog *>(files)->setDirectory(target.path());
            QMetaObject::invokeMethod(files, "accept");
        });
        clickIn(preview, "mSaveBtn");
        QCOMPARE(f.tipAfterWait(), QStringLiteral("保存成功"));
        // The file keeps the name it was served under.
        QCOMPARE(filesBelow(target.path()), QStringList{"cat.BMP"});
        QCOMPARE(FileTest::readBytes(target.filePath("cat.BMP")), bytes);
        // The selected configuration's picture is not touched.
        QVERIFY(filesBelow(folderOf(ItemTypeOled)).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(f.downloadCountOf(84), 1, kWaitMs);
    }

    // The share button of a local configuration's row opens the share
    // dialog; what the user types there reaches the fake cloud with the
    // upload's path and the file's digest.
    void configurationSharedFromTheLocalList()
    {
        // Sharing sends requests as the logged-in user, hence the login before the list opens.
        f.login();
        // Ids 1 and 3 give two rows, read from the files on a worker.
        QVERIFY(MouseConfigControl::writeConfigJsonObject(1, QJsonObject{{"configName", "默认配置"}}, KR740));
        QVERIFY(MouseConfigControl::writeConfigJsonObject(3, QJsonObject{{"configName", "竞技配置"}}, KR740));
        auto *list = new GSMViewTraditionConfig;
        m_window->setCentralWidget(list);
        m_window->resize(343, 552);
        m_window->show();
        list->updateWidgetData(KR740, false);
        QTRY_VERIFY(!list->isFilling()); // the rows follow the files read on a worker
        QCOMPARE(list->rows().size(), 2);
        // The row keeps its share button hidden; the button's click is
        // what reaches the list.
        QPushButton *share = list->rows().at(1)->findChild<QPushButton *>("mSharedBtn");
        QCOMPARE(list->rows().at(1)->getModel().configName, QStringLiteral("竞技配置"));
        share->click();
        // Read right after click() has returned, so the share dialog is open without blocking that
        // call.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(QString(dialog->metaObject()->className()), QStringLiteral("GSMDialogTraditionShare"));
        typeAndClick(dialog, "txtDescription", QStringLiteral("fast"), "btnOK");
        QCOMPARE(f.tipAfterWait(), QStringLiteral("分享成功"));
        // One upload of the file, then one share request whose JSON body carries the typed text.
        QCOMPARE(f.requestsTo("/v1/file/upload"), 1);
        const QJsonArray shares = m_server.requests(kSharePath);
        QCOMPARE(shares.size(), 1);
        const QJsonObject shared = QJsonDocument::fromJson(LoopbackServer::body(shares.first().toObject())).object();
        QCOMPARE(shared.value("configName").toString(), QStringLiteral("竞技配置"));
        QCOMPARE(shared.value("description").toString(), QStringLiteral("fast"));
        // The model is sent as "kr740" for KR740.
        QCOMPARE(shared.value("deviceName").toString(), QStringLiteral("kr740"));
        // The digest must be the hex MD5 of configuration 3's file as it lies on disk.
        QCOMPARE(shared.value("fileMd5").toString(),
                 QString::fromLatin1(md5Hex(FileTest::readBytes(
                     MouseConfigControl::getConfigFilePathById(3, KR740, MouseConfigControl::kConfigSubFolder)))));
    }
};

// The test class is declared in this .cpp, so its moc output is included after the main macro.
TESSEL_GUI_TEST_MAIN(TestSharedCentreTransfers)
#include "tst_sharedcentretransfers.moc"
