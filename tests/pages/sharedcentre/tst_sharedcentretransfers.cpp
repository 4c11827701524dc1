// What the rows of the centre page and of the local configuration list set
// off: downloads, details and shares started by clicks on a row's buttons,
// through the real controllers and dialogs to the fake cloud over real HTTP
// and to the files on disk.

#include "pages/sharedcentre/gsmlistwidgetitemwithtext.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"
#include "pages/sharedialogs/centredialogpresenter.h"
#include "pages/sharedialogs/gsmdialogoledpreview.h"

#include "cloud/kwebimage.h"
#include "config/templates.h"

#include "centretabs.h"
#include "pagestage.h"
#include "sharedialogrig.h"
#include "sharingfixture.h"
#include "testmain.h"

#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

using namespace SharingTest;
using namespace ShareDialogRig;

namespace {

const QString kSharePath = QStringLiteral("/v1/config/share");

// The folder a download of that kind is stored in.
QString folderOf(int itemType)
{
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
    return itemType == ItemTypeConfig ? ShareTypeConfig : itemType == ItemTypeMacro ? ShareTypeMacro : ShareTypeOled;
}

// Every file below a folder with its bytes.
QMap<QString, QByteArray> contentsBelow(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    for (const QString &file : filesBelow(folder))
        contents.insert(file, FileTest::readBytes(folder + QLatin1Char('/') + file));
    return contents;
}

QByteArray configBytes(const QString &name)
{
    return QJsonDocument(QJsonObject{{"configName", name}, {"ReportRate", "Hz1000"}}).toJson();
}

// The configuration names of the model's files, in name order.
QStringList localConfigNames()
{
    QStringList names;
    for (const QString &file : filesBelow(folderOf(ItemTypeConfig)))
        names << QJsonDocument::fromJson(FileTest::readBytes(folderOf(ItemTypeConfig) + "/" + file))
                     .object()
                     .value("configName")
                     .toString();
    names.sort();
    return names;
}

using Break = std::function<void(LoopbackServer &, TransferModel &)>;

} // namespace

Q_DECLARE_METATYPE(Break)

class TestSharedCentreTransfers : public QObject
{
    Q_OBJECT

    LoopbackServer m_server;
    Fixture f{m_server};
    // The window the centre's dialogs open over; it hosts the page.
    std::unique_ptr<QMainWindow> m_window;

    // The centre page in a window, on the tab of the kind, its lists
    // fetched.
    GSMViewSharedCenter *openCentre(int itemType)
    {
        auto *page = new GSMViewSharedCenter;
        m_window->setCentralWidget(page);
        m_window->resize(1150, 552);
        m_window->show();
        [&] { QVERIFY(CentreTabs::openTab(*page, m_server, itemType)); }();
        return page;
    }

    // The row of the named item on the tab's list page.
    QWidget *rowOf(GSMViewSharedCenter *page, int itemType, const QString &name)
    {
        return CentreTabs::rowNamed(page->listWidget(itemType), name);
    }

    static void clickIn(QWidget *row, const char *button)
    {
        QPushButton *target = row ? row->findChild<QPushButton *>(QLatin1String(button)) : nullptr;
        QVERIFY2(target, button);
        QTest::mouseClick(target, Qt::LeftButton);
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
        QVERIFY(usePageLook());
        QVERIFY(m_server.start());
    }
    void init()
    {
        f.start();
        KWebImage images(nullptr);
        QDir(images.cacheFolder()).removeRecursively();
        m_window = std::make_unique<QMainWindow>();
        // The program's dialogs, not the recording ones.
        QVERIFY(registerCentreDialogPresenter(m_window.get()));
    }
    void cleanup()
    {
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
        const QByteArray config = configBytes(QStringLiteral("原名"));
        const QByteArray macro = R"({"Name":"连发","Events":[]})";
        const QByteArray picture = FileTest::pictureFileBytes(QSize(128, 32), qRgb(255, 255, 255));
        const QStringList oldPicture{"drawImage.BMP"};
        QTest::newRow("configuration") << int(ItemTypeConfig) << "c.json" << config << Break() << "配置下载成功"
                                       << QStringList{"Config1.json"};
        QTest::newRow("macro") << int(ItemTypeMacro) << "burst.json" << macro << Break() << "下载成功"
                               << QStringList{"burst.json"};
        QTest::newRow("picture") << int(ItemTypeOled) << "drawImage.BMP" << picture << Break() << "保存成功"
                                 << oldPicture;
        QTest::newRow("configuration, 404")
            << int(ItemTypeConfig) << "c.json" << config
            << Break([](LoopbackServer &, TransferModel &item) { item.fileUrl += QStringLiteral("-gone"); })
            << "下载配置失败!" << QStringList();
        QTest::newRow("configuration, not a JSON object")
            << int(ItemTypeConfig) << "c.json" << QByteArray("[1,2]") << Break() << "下载配置失败!" << QStringList();
        QTest::newRow("macro, 500")
            << int(ItemTypeMacro) << "burst.json" << macro
            << Break([](LoopbackServer &server, TransferModel &item) {
                   QVERIFY(server.fail(QUrl(item.fileUrl).path()));
               })
            << "下载文件失败" << QStringList();
        QTest::newRow("macro, MD5 mismatch")
            << int(ItemTypeMacro) << "burst.json" << macro
            << Break([](LoopbackServer &, TransferModel &item) { item.fileMd5 = QString(32, QLatin1Char('0')); })
            << "下载文件失败" << QStringList();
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
        const int id = 70 + itemType;
        const QString name = QStringLiteral("分享%1").arg(itemType);
        seed(itemType, id, name, fileName, bytes, [&](TransferModel &item) {
            if (breakIt)
                breakIt(m_server, item);
        });
        // The selected configuration's picture before a picture download.
        if (itemType == ItemTypeOled)
            QVERIFY(FileTest::writeBytes(folderOf(itemType) + "/drawImage.BMP",
                                         FileTest::pictureFileBytes(QSize(128, 32), qRgb(0, 0, 0))));
        const QMap<QString, QByteArray> before = contentsBelow(folderOf(itemType));

        GSMViewSharedCenter *page = openCentre(itemType);
        clickIn(rowOf(page, itemType, name), "mDownloadBtn");
        QCOMPARE(f.tipAfterWait(), tip);
        QCOMPARE(filesBelow(folderOf(itemType)), filesAfter);
        if (f.tips->tips().first().type != GSMDialogTipsSuccess) {
            QCOMPARE(contentsBelow(folderOf(itemType)), before);
            QTest::qWait(200);
            QCOMPARE(f.downloadCountOf(id), 0);
            return;
        }
        const QByteArray written = FileTest::readBytes(folderOf(itemType) + "/" + filesAfter.first());
        if (itemType == ItemTypeConfig)
            QCOMPARE(QJsonDocument::fromJson(written).object().value("configName").toString(), name);
        else
            QCOMPARE(written, bytes);
        QTRY_COMPARE_WITH_TIMEOUT(f.downloadCountOf(id), 1, kWaitMs);
    }
};

TESSEL_GUI_TEST_MAIN(TestSharedCentreTransfers)
#include "tst_sharedcentretransfers.moc"
