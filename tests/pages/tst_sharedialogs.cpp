// The centre's share, detail, preview, new-name and smart dialogs, driven
// with clicks and typing through the real controllers to the fake cloud and
// the configuration files; screenshots of each at its design size.

#include "pages/sharedialogs/centredialogpresenter.h"
#include "pages/sharedialogs/gsmdialoginfo.h"
#include "pages/sharedialogs/gsmdialogoledpreview.h"
#include "pages/sharedialogs/gsmdialogshare.h"
#include "pages/sharedialogs/gsmdialogsmart.h"

#include "vocabulary/mousetype.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"
#include "config/mouseoledcontrol.h"
#include "config/templates.h"
#include "cloud/cloudtransport.h"
#include "cloud/kwebimage.h"
#include "cloud/sharedcloudrequestset.h"
#include "common/sharedialogsctl.h"

#include "cloudtestutils.h"
#include "filetestutils.h"
#include "loopbackserver.h"
#include "pagestage.h"
#include "recordingtips.h"
#include "screenlook.h"
#include "sharedialogrig.h"
#include "testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

using namespace ShareDialogRig;

namespace {

// Account that init hands to prepareCloudCase and then logs in with, so every test starts logged
// in to the fake cloud.
const QString kEmail = QStringLiteral("player@example.com");
const QString kPassword = QStringLiteral("secret-1");
// Request paths looked up in the loopback server's log: shareChecks counts uploads, and the record
// tests parse the body of the single share request.
const QString kUploadPath = QStringLiteral("/v1/file/upload");
const QString kSharePath = QStringLiteral("/v1/config/share");
// Upper bound for each QTRY wait on a network result; initTestCase shortens transfers to 2000 ms,
// so a stalled transfer ends well inside it.
constexpr int kWaitMs = 8000;

// Minimal configuration JSON served as a shared file; it carries the given name, so a download
// that stores it creates a file with that name.
QByteArray configBytes(const QString &name)
{
    return QJsonDocument(QJsonObject{{"configName", name}, {"ReportRate", "Hz1000"}}).toJson();
}

// Runs a dialog built with new modally, as its controller does.
template<typename Dialog>
QPointer<Dialog> runDialog(Dialog *dialog)
{
    // Dialogs made with new may delete themselves on close; the QPointer turns null then, so
    // callers can test guard.isNull() instead of touching a freed dialog.
    QPointer<Dialog> guard = dialog;
    dialog->exec();
    return guard;
}

} // namespace

// Drives the share-centre dialogs through their real widgets against one loopback server; a
// whenShown handler types and clicks once a modal dialog appears, and the server's request log
// shows what reached the fake cloud.
class TestShareDialogs : public QObject
{
    Q_OBJECT

private:
    // Shared by every test: started in initTestCase and stopped in cleanupTestCase; tests seed
    // files on it and count or read its logged requests.
    LoopbackServer m_server;
    // Recreated in init and deleted in cleanup, so each test sees only its own tips; tests check
    // the first message or look for one.
    RecordingTips *m_tips = nullptr;

    // Full URL on the loopback server for a path, put in fileUrl or configImgUrl so dialogs fetch
    // from the fake cloud.
    QString fileAddress(const QString &path) const { return m_server.url(path).toString(); }

    // A shared configuration of the fake cloud, its file served.
    TransferModel sharedConfig(const QString &name, const QString &deviceName)
    {
        // Every call uses id 501 and the same served path, so the request count for
        // "/files/501/shared.json" shows whether a dialog downloaded; description and nickname
        // hold markup tags as plain characters of the record.
        TransferModel item;
        item.id = 501;
        item.downloadCount = 12;
        item.deviceName = deviceName;
        item.shareType = ShareTypeConfig;
        item.configName = name;
        item.description = QStringLiteral("<b>低延迟</b> 竞技用");
        item.nickname = QStringLiteral("<i>玩家</i>");
        item.createdTime = QStringLiteral("2024-05-06 07:08");
        item.fileUrl = fileAddress(QStringLiteral("/files/501/shared.json"));
        // Seeded again on each call with the given name, so the served file always matches the
        // record's configName.
        m_server.seedFile(QStringLiteral("/files/501/shared.json"), configBytes(name));
        return item;
    }

    // Folder of the KR740 configuration files; configFileCount counts its *.json entries, and a
    // stored download raises that count by one.
    QString configFolder() const
    {
        return MouseConfigControl::getModelFolderPath(KR740, MouseConfigControl::kConfigSubFolder);
    }
    int configFileCount() const { return QDir(configFolder()).entryList({"*.json"}, QDir::Files).size(); }

private slots:
    // Page look is set before any dialog is built; the server must run before fileAddress gives
    // usable URLs; the shortened transfer timeout keeps failed transfers inside kWaitMs.
    void initTestCase()
    {
        QVERIFY(usePageLook());
        QVERIFY(m_server.start());
        CloudTransport::setTransferTimeoutMs(2000);
        installSharedCloudRequests();
    }
    void init()
    {
        // The three singletons are reset and the data root wiped before templates are installed,
        // so no row sees files or state left by the previous one.
        MouseConfigControl::resetInstance();
        MouseMacroControl::resetInstance();
        MouseOLEDControl::resetInstance();
        clearDataRoot();
        QVERIFY(installTemplates());
        QVERIFY(prepareCloudCase(m_server, kEmail, kPassword, QStringLiteral("玩家")));
        QVERIFY(loginOnCloud(kEmail, kPassword));
        // Built only to learn the image cache folder; removing it gives previewAndSaveAs an empty
        // cache, so its single-request count starts from zero.
        KWebImage images(nullptr);
        QDir(images.cacheFolder()).removeRecursively();
        // Made before MouseConfigControl::init so tips raised by the rest of the setup are
        // recorded too.
        m_tips = new RecordingTips;
        QVERIFY(MouseConfigControl::init());
        MouseConfigControl::instance()->setMouseType(KR740);
        // Configuration 3 named "竞技配置": localId 3 in the share tests points at it, and the
        // new-name rows collide with its name.
        QVERIFY(MouseConfigControl::writeConfigJsonObject(3, QJsonObject{{"configName", "竞技配置"}}, KR740));
    }
    void cleanup()
    {
        // Watchers are cancelled first so a whenShown handler left unfired by a failed row cannot
        // fire in the next test.
        cancelWatchers();
        delete m_tips;
        m_tips = nullptr;
        MouseConfigControl::resetInstance();
    }
    void cleanupTestCase() { m_server.stop(); }

    // The configuration and macro share dialogs close on a failed check,
    // the picture ones stay for a new description; only a passed check
    // uploads.
    void shareChecks_data()
    {
        // Name of the dialog class to build; it also selects the description field, because
        // picture dialogs use a different object name.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("staysOpen");
        // 36 copies of one CJK character; the row expects no tip and exactly one upload, so an
        // over-long description still passes the check.
        const QString long36(36, QChar(0x63cf));
        for (const QString dialog : {"GSMDialogTraditionShare", "GSMDialogMacroShared"}) {
            // A description padded with spaces passes, with no tip and one upload.
            QTest::newRow(qPrintable(dialog + " passes")) << dialog << "竞技配置" << " 低延迟 " << "" << false;
            QTest::newRow(qPrintable(dialog + " no description")) << dialog << "竞技配置" << "" << "描述不能为空" << false;
            QTest::newRow(qPrintable(dialog + " description of spaces"))
                << dialog << "竞技配置" << "    " << "描述不能为空" << false;
            // A name of spaces fails even with a valid description; the name tip comes first.
            QTest::newRow(qPrintable(dialog + " name of spaces")) << dialog << "   " << "低延迟" << "配置名称不能为空" << false;
            QTest::newRow(qPrintable(dialog + " 36 typed, 35 kept")) << dialog << "竞技配置" << long36 << "" << false;
        }
        for (const QString dialog : {"GSMDialogOLEDShared", "GSMDialogOLEDShared2"}) {
            // Picture rows give an empty name and still pass, so the picture dialogs do not check
            // the name.
            QTest::newRow(qPrintable(dialog + " passes")) << dialog << "" << "像素画" << "" << false;
            QTest::newRow(qPrintable(dialog + " no description")) << dialog << "" << "" << "描述不能为空" << true;
            QTest::newRow(qPrintable(dialog + " description of spaces")) << dialog << "" << "  " << "描述不能为空" << true;
        }
    }
    void shareChecks()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, tip);
        QFETCH(bool, staysOpen);
        // A macro file and a 64 by 48 black picture are written so the macro and picture dialogs
        // have a local file to upload.
        const QString macroFile = QDir(MouseConfigControl::getMacroFolderPath()).filePath("m.json");
        QVERIFY(FileTest::writeBytes(macroFile, QByteArray("{\"Name\":\"m\"}")));
        const QString picture = MouseOLEDControl::pictureFolder(3) + QStringLiteral("/drawImage.BMP");
        QVERIFY(FileTest::writeBytes(picture, FileTest::pictureFileBytes(QSize(64, 48), qRgb(0, 0, 0))));
        // Lower-case device name with localId 3, the configuration written in init; configName
        // comes from the row.
        TransferModel item;
        item.deviceName = QStringLiteral("kr740");
        item.configName = name;
        item.localId = 3;
        GSMDialogBase *shown = nullptr;
        // For the macro and picture dialogs the comma expression first sets localFileUrl and then
        // passes the updated item to the constructor.
        if (dialog == "GSMDialogTraditionShare")
            shown = new GSMDialogTraditionShare(item);
        else if (dialog == "GSMDialogMacroShared")
            shown = new GSMDialogMacroShared((item.localFileUrl = macroFile, item));
        else if (dialog == "GSMDialogOLEDShared")
            shown = new GSMDialogOLEDShared((item.localFileUrl = picture, item));
        else
            shown = new GSMDialogOLEDShared2((item.localFileUrl = picture, item));
        // The guard turns null once a configuration or macro dialog deletes itself after closing.
        QPointer<GSMDialogBase> guard = shown;
        // Picture dialogs name their description field mDescription, the others txtDescription.
        const char *field = dialog.contains("OLED") ? "mDescription" : "txtDescription";
        bool openAfterOk = false;
        // Runs once exec shows the dialog: types the description, clicks OK and notes visibility
        // straight away; a dialog still open is rejected, because exec would otherwise block the
        // test.
        whenShown(dialog, [&](QDialog *d) {
            typeAndClick(d, field, description, "btnOK");
            openAfterOk = d->isVisible();
            if (openAfterOk)
                d->reject();
        });
        shown->exec();
        QCOMPARE(openAfterOk, staysOpen);
        // mid(0, 1) yields an empty list when nothing was recorded, so a passing row also proves
        // that no tip at all was raised.
        QCOMPARE(m_tips->messages().mid(0, 1), tip.isEmpty() ? QStringList() : QStringList{tip});
        if (!staysOpen)
            QTRY_VERIFY(guard.isNull());
        // A passed check uploads exactly once, a failed one never.
        const int uploads = tip.isEmpty() ? 1 : 0;
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(kUploadPath).size(), uploads, kWaitMs);
        // Waiting 50 ms and counting again catches a second upload that arrives late.
        QTest::qWait(50);
        QCOMPARE(m_server.requests(kUploadPath).size(), uploads);
        // Frees a picture dialog that stayed open; a dialog that already deleted itself leaves a
        // null pointer, and deleting null does nothing.
        delete guard.data();
    }

    // The share goes on with what the dialog completed: a long name shown
    // and shared in its first 15 characters, the description trimmed, and a
    // picture under its file name.
    void sharedRecordIsCompleted_data()
    {
        // Picks the picture dialog instead of the configuration one; sharedName is the name the
        // share request must carry.
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("sharedName");
        // The stored name has 18 characters; ten numerals plus five stems are the first 15, which
        // the title field and the share request must both show.
        QTest::newRow("configuration of a long name") << false << "一二三四五六七八九十甲乙丙丁戊";
        // A picture is shared under its file name, not the record's configName.
        QTest::newRow("picture") << true << "drawImage.BMP";
    }
    void sharedRecordIsCompleted()
    {
        QFETCH(bool, picture);
        QFETCH(QString, sharedName);
        TransferModel item;
        item.deviceName = QStringLiteral("kr740");
        item.localId = 3;
        item.configName = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛");
        GSMDialogBase *dialog = nullptr;
        if (picture) {
            item.localFileUrl = MouseOLEDControl::pictureFolder(3) + QStringLiteral("/drawImage.BMP");
            // A 128 by 32 black picture at localId 3's picture folder gives the wide picture
            // dialog a real file.
            QVERIFY(FileTest::writeBytes(item.localFileUrl, FileTest::pictureFileBytes(QSize(128, 32), qRgb(0, 0, 0))));
            dialog = new GSMDialogOLEDShared2(item);
        } else {
            dialog = new GSMDialogTraditionShare(item);
            // The title field already holds the 15-character name before the dialog is shown.
            QCOMPARE(dialog->findChild<QLineEdit *>("txtTitle")->text(), sharedName);
        }
        // The dialog's object name is the key whenShown waits for.
        whenShown(dialog->objectName(), [picture](QDialog *d) {
            // Two spaces on each side of the description; the share request must carry it trimmed.
            typeAndClick(d, picture ? "mDescription" : "txtDescription", "  低延迟  ", "btnOK");
        });
        runDialog(dialog);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(kSharePath).size(), 1, kWaitMs);
        // The server logs each request's body as a string; it is parsed back to the JSON object
        // the dialog sent.
        const QJsonObject shared =
            QJsonDocument::fromJson(m_server.requests(kSharePath).first().toObject().value("body").toString().toUtf8()).object();
        QCOMPARE(shared.value("configName").toString(), sharedName);
        QCOMPARE(shared.value("description").toString(), QString("低延迟"));
        // The share type travels as the word shareTypeWord gives for the enum.
        QCOMPARE(shared.value("shareType").toString(), shareTypeWord(picture ? ShareTypeOled : ShareTypeConfig));
    }

    // An item made for another model asks first, with the detail dialog
    // hidden; Cancel downloads nothing; the detail dialog goes either way.
    // Model names are compared without regard to case.
    void modelQuestion_data()
    {
        // Detail dialog class to build; the macro one gets a macro record.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("downloaded");
        for (const QString dialog : {"GSMDialogTraditionInfo", "GSMDialogMacroInfo"}) {
            // Lower and upper case "kr740" both match the KR740 set in init, so no question is
            // asked and the file downloads.
            QTest::newRow(qPrintable(dialog + " lower case, same model")) << dialog << "kr740" << "" << false << true;
            QTest::newRow(qPrintable(dialog + " upper case, same model")) << dialog << "KR740" << "" << false << true;
            // answer is the object name of the warning button to click; it stays empty when no
            // warning should appear.
            QTest::newRow(qPrintable(dialog + " other model, Cancel")) << dialog << "k516c" << "mCancelBtn" << true << false;
            // "KR740Q" starts like the current model but is another, so the match covers the whole
            // name and not a prefix.
            QTest::newRow(qPrintable(dialog + " other model, OK")) << dialog << "KR740Q" << "mOkBtn" << true << true;
        }
    }
    void modelQuestion()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, deviceName);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, downloaded);
        // Record 501 with the row's device name; its file is served at the fixed path counted
        // below.
        TransferModel item = sharedConfig(QStringLiteral("新配置"), deviceName);
        GSMDialogBase *detail = dialog == "GSMDialogTraditionInfo"
                                    ? static_cast<GSMDialogBase *>(new GSMDialogTraditionInfo(item))
                                    : new GSMDialogMacroInfo((item.shareType = ShareTypeMacro, item));
        // The guard turns null once the detail dialog deletes itself, whichever button ends the
        // flow.
        QPointer<GSMDialogBase> guard = detail;
        bool questionShown = false;
        bool detailHidden = false;
        // Clicking download in the detail dialog is what leads to the model question or straight
        // to the download.
        whenShown(dialog, [&](QDialog *d) { click(d, "btnDownload"); });
        whenShown(QStringLiteral("GSMDialogWarningDriverType"), [&](QDialog *question) {
            questionShown = true;
            // True only if the detail dialog still exists but is hidden while the question is up.
            detailHidden = guard && !guard->isVisible();
            click(question, qPrintable(answer));
        });
        detail->exec();
        QCOMPARE(questionShown, asked);
        QCOMPARE(detailHidden, asked);
        // The detail dialog goes away in every row, Cancel included.
        QTRY_VERIFY(guard.isNull());
        const QString file = QStringLiteral("/files/501/shared.json");
        // Rows that download wait for the request first.
        if (downloaded)
            QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(file).size(), 1, kWaitMs);
        // After 100 ms the exact count is checked, so a Cancel row proves that no late request
        // came.
        QTest::qWait(100);
        QCOMPARE(m_server.requests(file).size(), downloaded ? 1 : 0);
    }

    // The new-name dialog: a refused name shows its reason and the item's
    // own name again; a free name of 1 to 8 characters downloads the item
    // under it.
    void newName_data()
    {
        // The name typed into the new-name dialog before OK is clicked.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Empty for refused names; otherwise the name the stored configuration must carry.
        QTest::addColumn<QString>("storedName");
        // A name of spaces counts as empty, so it is trimmed before the empty check.
        QTest::newRow("only spaces") << "   " << "名称不能为空" << "";
        // Nine characters are one past the limit of eight that the next rows accept.
        QTest::newRow("nine characters") << "一二三四五六七八九" << "名称长度过长" << "";
        QTest::newRow("taken name") << "竞技配置" << "配置名重复,请修改配置名称。" << "";
        // The taken name padded with spaces is still refused, so the name is trimmed before the
        // duplicate check.
        QTest::newRow("taken name inside spaces") << " 竞技配置 " << "配置名重复,请修改配置名称。" << "";
        QTest::newRow("eight characters, free") << "一二三四五六七八" << "" << "一二三四五六七八";
        // The trimmed single character is what gets stored.
        QTest::newRow("one character, trimmed") << " 新 " << "" << "新";
    }
    void newName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, storedName);
        // The shared item has a local configuration's name: the detail
        // dialog's download asks for another.
        auto *detail = new GSMDialogTraditionInfo(sharedConfig(QStringLiteral("竞技配置"), "kr740"));
        // The guard turns null once the detail dialog deletes itself after the rename flow.
        QPointer<GSMDialogTraditionInfo> guard = detail;
        QString shownMessage, shownName, initialMessage, selected;
        // The record has configuration 3's name, so download opens the new-name dialog instead of
        // storing at once.
        whenShown("GSMDialogTraditionInfo", [](QDialog *d) { click(d, "btnDownload"); });
        whenShown("GSMDialogConfigDownload", [&](QDialog *rename) {
            // Read before typing: the dialog opens showing the duplicate-name tip, with the
            // record's own name selected for overwriting.
            initialMessage = rename->findChild<QLabel *>("mTips")->text();
            selected = rename->findChild<QLineEdit *>("mConfigName")->selectedText();
            typeAndClick(rename, "mConfigName", typed, "mBtnOK");
            // Read after OK; for refused names these hold the reason and the name field reset to
            // the record's name.
            shownMessage = rename->findChild<QLabel *>("mTips")->text();
            shownName = rename->findChild<QLineEdit *>("mConfigName")->text();
            // A refused name leaves the dialog open, and Cancel closes it so exec returns.
            if (rename->isVisible())
                click(rename, "mBtnCancel");
        });
        // File count before the flow, compared afterwards to detect a stored download.
        const int before = configFileCount();
        detail->exec();
        QCOMPARE(initialMessage, QString("配置名重复,请修改配置名称。"));
        QCOMPARE(selected, QString("竞技配置"));
        QTRY_VERIFY(guard.isNull());
        // Refused rows: nothing is fetched and no configuration file appears.
        if (storedName.isEmpty()) {
            QCOMPARE(shownMessage, message);
            QCOMPARE(shownName, QString("竞技配置"));
            QTest::qWait(100);
            QCOMPARE(m_server.requests(QStringLiteral("/files/501/shared.json")).size(), 0);
            QCOMPARE(configFileCount(), before);
            return;
        }
        // Accepted rows store one new file under the typed name, trimmed.
        QTRY_COMPARE_WITH_TIMEOUT(configFileCount(), before + 1, kWaitMs);
        QVERIFY(MouseConfigControl::configNameExists(storedName, KR740));
    }

    // Cancel of the new-name dialog downloads nothing.
    void newNameCancelled()
    {
        // Upper-case "KR740" matches the current model, so only the new-name dialog appears.
        auto *detail = new GSMDialogTraditionInfo(sharedConfig(QStringLiteral("竞技配置"), "KR740"));
        whenShown("GSMDialogTraditionInfo", [](QDialog *d) { click(d, "btnDownload"); });
        whenShown("GSMDialogConfigDownload", [](QDialog *rename) { click(rename, "mBtnCancel"); });
        // runDialog hands back a guard that turns null once the dialog deletes itself.
        QPointer<GSMDialogTraditionInfo> guard = runDialog(detail);
        QTRY_VERIFY(guard.isNull());
        QTest::qWait(100);
        // Cancel in the new-name dialog means the shared file is never requested.
        QCOMPARE(m_server.requests(QStringLiteral("/files/501/shared.json")).size(), 0);
    }

    // The preview shows the picture at the record's address, from the cache
    // once fetched; "另存为" without a folder stays open, with one it saves
    // there and closes.
    void previewAndSaveAs()
    {
        // A 128 by 32 picture served at the record's address for the preview to fetch.
        QVERIFY(m_server.seedFile(QStringLiteral("/files/9/drawImage.BMP"), FileTest::pictureFileBytes(QSize(128, 32), qRgb(0, 0, 0))));
        TransferModel item;
        item.id = 9;
        item.deviceName = QStringLiteral("kr610");
        item.shareType = ShareTypeOled;
        item.configName = QStringLiteral("drawImage.BMP");
        item.fileUrl = fileAddress(QStringLiteral("/files/9/drawImage.BMP"));
        item.description = QStringLiteral("像素猫");
        QPointer<GSMDialogOLEDPreview2> preview = new GSMDialogOLEDPreview2(item);
        auto *image = preview->findChild<QLabel *>("mImage");
        QTRY_VERIFY_WITH_TIMEOUT(!image->pixmap(Qt::ReturnByValue).isNull(), kWaitMs);
        // Shown at three times the picture's size: 128 by 32 becomes 384 by 96.
        QCOMPARE(image->pixmap(Qt::ReturnByValue).size(), QSize(384, 96));
        // A second preview of the same record shows the picture at once, and the server still
        // logged one request, so it came from the cache that init emptied.
        QPointer<GSMDialogOLEDPreview2> again = new GSMDialogOLEDPreview2(item);
        QVERIFY(!again->findChild<QLabel *>("mImage")->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(m_server.requests(QStringLiteral("/files/9/drawImage.BMP")).size(), 1);
        delete again.data();

        // The folder chooser: cancelled keeps the preview open; a folder
        // chosen saves the picture there and closes it.
        QTemporaryDir target;
        // Object name under which whenShown catches the folder chooser.
        const QString chooser = QStringLiteral("QFileDialog");
        bool openAfterCancel = false;
        QString caption;
        // The first chooser handler is set before the first click and cancels; the second is set
        // before the second click and accepts a chosen folder, so each click meets its own
        // handler.
        whenShown("GSMDialogOLEDPreview2", [&](QDialog *d) {
            whenShown(chooser, [&](QDialog *files) {
                caption = files->windowTitle();
                files->reject();
            });
            click(d, "mSaveBtn");
            openAfterCancel = d->isVisible();
            whenShown(chooser, [&](QDialog *files) {
                qobject_cast<QFileDialog *>(files)->setDirectory(target.path());
                // accept is invoked through the meta-object, the same slot the chooser's own
                // button would call.
                QMetaObject::invokeMethod(files, "accept");
            });
            click(d, "mSaveBtn");
        });
        preview->exec();
        // The caption the chooser showed must equal the one the preview base class reports.
        QCOMPARE(caption, GSMDialogOLEDPreviewBase::folderChooserCaption());
        QVERIFY(openAfterCancel);
        QTRY_VERIFY(preview.isNull());
        // The chosen folder ends up with exactly one file, the saved picture.
        QTRY_COMPARE_WITH_TIMEOUT(QDir(target.path()).entryList(QDir::Files).size(), 1, kWaitMs);
    }

    // The smart dialogs show a program's icon: a picture on the server for a
    // shared item, the desktop's icon for a program of this computer, and
    // nothing for a value that is neither.
    void smartDialogsShowTheProgramIcon_data()
    {
        // Value put into configImgUrl; shown tells whether the icon label gets a pixmap.
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("requestedPath");
        // Only this row names a server path, so only it should add requests to the log.
        QTest::newRow("server picture") << fileAddress(QStringLiteral("/files/icon/app.png")) << true
                                        << QStringLiteral("/files/icon/app.png");
        // Absolute path of the running test program, a program of this computer; the icon comes
        // from the desktop with no request.
        QTest::newRow("program here") << QCoreApplication::applicationFilePath() << true << QString();
        // The same program given as a file URL is shown as well.
        QTest::newRow("program as file url")
            << QUrl::fromLocalFile(QCoreApplication::applicationFilePath()).toString() << true << QString();
        // A bare relative name is neither a server picture nor a local program, so nothing is
        // shown.
        QTest::newRow("relative name") << QStringLiteral("game.exe") << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
    }
    void smartDialogsShowTheProgramIcon()
    {
        QFETCH(QString, source);
        QFETCH(bool, shown);
        QFETCH(QString, requestedPath);
        // Seeded on every row so the server row can fetch the icon.
        QVERIFY(m_server.seedFile(QStringLiteral("/files/icon/app.png"),
                                  FileTest::pictureFileBytes(QSize(32, 32), Qt::red, "PNG")));
        TransferModel item = sharedConfig(QStringLiteral("智能"), QStringLiteral("kr740"));
        item.configImgUrl = source;
        // Request count taken before the dialogs are built; rows without a server picture must
        // leave it unchanged.
        const int requestsBefore = m_server.requests().size();
        // Both smart dialogs are built from the same record and must act the same way.
        GSMDialogSmartInfo info(item);
        GSMDialogSmartShared share(item);
        for (QDialog *dialog : {static_cast<QDialog *>(&info), static_cast<QDialog *>(&share)}) {
            auto *icon = dialog->findChild<QLabel *>(QStringLiteral("mProgramIcon"));
            QVERIFY(icon);
            // Shown rows wait for the pixmap, since a server picture arrives asynchronously.
            if (shown)
                QTRY_VERIFY_WITH_TIMEOUT(!icon->pixmap(Qt::ReturnByValue).isNull(), kWaitMs);
            else
                QVERIFY(icon->pixmap(Qt::ReturnByValue).isNull());
        }
        const QJsonArray requests = m_server.requests();
        if (requestedPath.isEmpty())
            QCOMPARE(requests.size(), requestsBefore);
        else
            QVERIFY(requests.size() > requestsBefore);
    }

    // The hook's presenter makes the dialog of each kind, parented to the
    // main window and application-modal, and lets it delete itself.
    void presenterOpensEachKind_data()
    {
        // The enum is stored as an int and cast back to ShareDialogKind when the row runs.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dialog");
        const QList<QPair<ShareDialogKind, QString>> kinds = {
            {ShareDialogKind::ConfigShare, "GSMDialogTraditionShare"},
            {ShareDialogKind::SmartConfigShare, "GSMDialogSmartShared"},
            {ShareDialogKind::ConfigInfo, "GSMDialogTraditionInfo"},
            {ShareDialogKind::SmartConfigInfo, "GSMDialogSmartInfo"},
            {ShareDialogKind::MacroShare, "GSMDialogMacroShared"},
            {ShareDialogKind::MacroInfo, "GSMDialogMacroInfo"},
            {ShareDialogKind::PictureShare, "GSMDialogOLEDShared"},
            {ShareDialogKind::PictureShare2, "GSMDialogOLEDShared2"},
            {ShareDialogKind::PicturePreview, "GSMDialogOLEDPreview"},
            {ShareDialogKind::PicturePreview2, "GSMDialogOLEDPreview2"},
        };
        for (const auto &kind : kinds)
            QTest::newRow(qPrintable(kind.second)) << int(kind.first) << kind.second;
    }
    void presenterOpensEachKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, dialog);
        QMainWindow window;
        // Registers the presenter with the window as parent of each dialog it opens.
        QVERIFY(registerCentreDialogPresenter(&window));
        // The test expects the dialog to be the active modal widget once openDialog returns.
        ShareDialogsCtl::instance()->openDialog(ShareDialogKind(kind), sharedConfig("竞技配置", "kr740"));
        auto *opened = dynamic_cast<GSMDialogBase *>(QApplication::activeModalWidget());
        QVERIFY(opened);
        // Each kind must open exactly the dialog class named in its row.
        QCOMPARE(QString(opened->metaObject()->className()), dialog);
        QCOMPARE(opened->parentWidget(), &window);
        QCOMPARE(opened->windowModality(), Qt::ApplicationModal);
        // The record passed to openDialog reaches the dialog's model.
        QCOMPARE(opened->model().configName, QString("竞技配置"));
        QPointer<GSMDialogBase> guard = opened;
        // Closing makes the dialog delete itself, which turns the guard null.
        opened->closeDialog();
        QTRY_VERIFY(guard.isNull());
    }

    // End to end: the share button's controller step opens the dialog
    // through the hook; the description typed there reaches the fake cloud
    // with the upload's path and the file's digest.
    void shareFromTheControllerToTheCloud()
    {
        // The window must outlive the dialog, since the presenter parents dialogs to it.
        QMainWindow window;
        QVERIFY(registerCentreDialogPresenter(&window));
        TransferModel item;
        item.configName = QStringLiteral("竞技配置");
        item.localId = 3;
        // The control is marked logged in before the share step runs.
        MouseConfigControl::instance()->setLogin(true);
        // Answers the share dialog that shareConfig opens through the registered presenter.
        whenShown("GSMDialogTraditionShare", [](QDialog *d) { typeAndClick(d, "txtDescription", "fast", "btnOK"); });
        MouseConfigControl::instance()->shareConfig(item);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(kSharePath).size(), 1, kWaitMs);
        const QJsonObject shared =
            QJsonDocument::fromJson(m_server.requests(kSharePath).first().toObject().value("body").toString().toUtf8()).object();
        QCOMPARE(shared.value("configName").toString(), QString("竞技配置"));
        QCOMPARE(shared.value("description").toString(), QString("fast"));
        // The item sets no device name, yet the request carries "kr740", the lower-case form of
        // the KR740 type set in init.
        QCOMPARE(shared.value("deviceName").toString(), QString("kr740"));
        // The digest sent equals the MD5 hex of configuration 3's file as stored on disk.
        QCOMPARE(shared.value("fileMd5").toString(),
                 QString(QCryptographicHash::hash(FileTest::readBytes(MouseConfigControl::getConfigFilePathById(
                                                      3, KR740, MouseConfigControl::kConfigSubFolder)),
                                                  QCryptographicHash::Md5).toHex()));
        // The success tip arrives only after the share request completes.
        QTRY_VERIFY(m_tips->messages().contains("分享成功"));
    }

    // A sharer's nickname that is wider than its place is cut with "…",
    // never through a glyph; a short one shows whole.
    void nicknameFitsItsPlace_data()
    {
        // Object name of the dialog to build; picture dialogs use mUserName for the nickname
        // label, the others txtUserName.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<bool>("cut");
        for (const char *dialog : {"GSMDialogTraditionInfo", "GSMDialogMacroInfo", "GSMDialogSmartInfo",
                                   "GSMDialogOLEDPreview", "GSMDialogOLEDPreview2"}) {
            // The markup nickname counts as too wide for its label and must be cut.
            QTest::addRow("%s, long", dialog) << dialog << QStringLiteral("<i>玩家</i>") << true;
            // A one-character nickname fits and must be shown unchanged.
            QTest::addRow("%s, short", dialog) << dialog << QStringLiteral("玩") << false;
        }
    }
    void nicknameFitsItsPlace()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, nickname);
        QFETCH(bool, cut);
        TransferModel item = sharedConfig(QStringLiteral("竞技配置"), "kr740");
        item.nickname = nickname;
        // The picture previews name their nickname label mUserName, so the label name depends on
        // this.
        const bool picture = dialog.startsWith(QLatin1String("GSMDialogOLEDPreview"));
        // unique_ptr frees the dialog when the row ends, whether it passes or fails.
        std::unique_ptr<GSMDialogBase> shown;
        if (dialog == QLatin1String("GSMDialogTraditionInfo"))
            shown.reset(new GSMDialogTraditionInfo(item));
        else if (dialog == QLatin1String("GSMDialogMacroInfo"))
            shown.reset(new GSMDialogMacroInfo(item));
        else if (dialog == QLatin1String("GSMDialogSmartInfo"))
            shown.reset(new GSMDialogSmartInfo(item));
        else if (dialog == QLatin1String("GSMDialogOLEDPreview"))
            shown.reset(new GSMDialogOLEDPreview(item));
        else
            shown.reset(new GSMDialogOLEDPreview2(item));
        // Shown so the layout gives the label its real width before the text is measured.
        shown->show();
        auto *label = shown->findChild<QLabel *>(picture ? "mUserName" : "txtUserName");
        QVERIFY(label);
        // The label's text must fit its width as drawn, which the "…" cut must keep.
        QVERIFY2(ScreenLook::textFits(label), qPrintable(label->text()));
        // A cut text ends with U+2026, the single ellipsis character.
        QCOMPARE(label->text().endsWith(QChar(0x2026)), cut);
        if (!cut)
            QCOMPARE(label->text(), nickname);
    }

    void screenshots()
    {
        // Pictures served for the preview dialogs and the program icon, so the shots show fetched
        // images.
        QVERIFY(m_server.seedFile(QStringLiteral("/files/9/drawImage.BMP"), FileTest::pictureFileBytes(QSize(64, 48), qRgb(0, 0, 0))));
        QVERIFY(m_server.seedFile(QStringLiteral("/files/10/icon.png"), FileTest::pictureFileBytes(QSize(32, 32), qRgb(0, 160, 200))));
        TransferModel item = sharedConfig(QStringLiteral("竞技配置"), "kr740");
        // A longer description so the shots show how the field lays out real text.
        item.description = QStringLiteral("低延迟，适合射击游戏，CPI 四档");
        item.localId = 3;
        item.configImgUrl = fileAddress(QStringLiteral("/files/10/icon.png"));
        // Copy of the configuration record turned into a picture record with a served and a local
        // file.
        TransferModel picture = item;
        picture.shareType = ShareTypeOled;
        picture.fileUrl = fileAddress(QStringLiteral("/files/9/drawImage.BMP"));
        picture.localFileUrl = MouseOLEDControl::pictureFolder(3) + QStringLiteral("/drawImage.BMP");
        QVERIFY(FileTest::writeBytes(picture.localFileUrl, FileTest::pictureFileBytes(QSize(64, 48), qRgb(0, 0, 0))));

        // All dialogs are built before the loop; each is shown, shot and deleted in turn.
        const QList<QPair<QString, GSMDialogBase *>> dialogs = {
            {"share_config_dialog", new GSMDialogTraditionShare(item)},
            {"share_macro_dialog", new GSMDialogMacroShared(item)},
            {"share_oled_dialog", new GSMDialogOLEDShared(picture)},
            {"share_oled_dialog_wide", new GSMDialogOLEDShared2(picture)},
            {"config_info_dialog", new GSMDialogTraditionInfo(item)},
            {"macro_info_dialog", new GSMDialogMacroInfo(item)},
            {"oled_preview_dialog", new GSMDialogOLEDPreview(picture)},
            {"oled_preview_dialog_wide", new GSMDialogOLEDPreview2(picture)},
            {"config_download_dialog", new GSMDialogConfigDownload(item)},
            {"smart_share_dialog", new GSMDialogSmartShared(item)},
            {"smart_info_dialog", new GSMDialogSmartInfo(item)},
        };
        for (const auto &entry : dialogs) {
            entry.second->show();
            // Waits until the window is on screen so the shot is not blank.
            QVERIFY(QTest::qWaitForWindowExposed(entry.second));
            // Gives asynchronous picture and icon fetches time to land before the shot.
            QTest::qWait(300);
            QVERIFY(saveScreenshot(entry.second, entry.first));
            delete entry.second;
        }
    }
};

TESSEL_GUI_TEST_MAIN(TestShareDialogs)
#include "tst_sharedialogs.moc"
