/*
 * Tests the mouse configuration controller against files on disk. Each test starts from an empty
 * data root with templates installed and a controller set to KR740. It writes configuration files
 * directly with the helpers below, then checks both the controller's answers and what is on disk.
 * Tips are caught by a RecordingTips made in init and signals by QSignalSpy. Modification times
 * set by writeConfig decide the order in which configurations are walked and listed. Several tests
 * drive the controller from other threads to check queued delivery, whole session reads and
 * path-lock order.
 */
#include "config/mouseconfigcontrol.h"

#include "config/confignamecache.h"
#include "config/jsonhandle.h"
#include "vocabulary/mousetype.h"
#include "config/templates.h"
#include "recordingtips.h"
#include "config/pathlock.h"
#include "messagecapture.h"
#include "testmain.h"
#include "testhelpers.h"
#include "testvalues.h"
#include "ziptestutils.h"

#include <QDateTime>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace {

// This model type is used for every file and lookup unless a test passes another.
const int kType = KR740;

QString configPath(int id, int type = kType)
{
    return MouseConfigControl::getConfigFilePathById(id, type,
                                                     MouseConfigControl::kConfigSubFolder);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, so any path can be written into a freshly cleared data root.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, so comparing with an empty array also matches
    // an absent file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A configuration file with the given name (none when empty) and an own
// member, modified at base + seconds when seconds >= 0.
void writeConfig(int id, const QString &name, int seconds = -1, int type = kType)
{
    // own carries the id, so a test can see that a rename keeps other members and that a rebuilt
    // default drops them.
    QJsonObject object{{"own", id}};
    if (!name.isEmpty())
        object.insert("configName", name);
    writeBytes(configPath(id, type), QJsonDocument(object).toJson());
    // Times count from 2020-01-01 00:00, so seconds 10 sorts before seconds 20. Without seconds,
    // the file keeps the real time of writing, later than any stamped one. The file is opened
    // because QFileDevice::setFileTime works only on an open file.
    if (seconds >= 0) {
        QFile file(configPath(id, type));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(seconds),
                                 QFileDevice::FileModificationTime));
    }
}

QString nameIn(const QString &path)
{
    // Returns an empty name for a missing file, broken JSON or a missing configName.
    return JsonHandle::getJsonObject(path).value("configName").toString();
}

TransferModel recordOf(const QSignalSpy &spy, int index)
{
    // Returns the TransferModel passed as the first argument of the index-th emission.
    return spy.at(index).at(0).value<TransferModel>();
}

// Records every session handed to it.
class SessionRecorder : public MouseSessionHolder
{
public:
    // addSessionHolder hands over the current session at once, so the list is never empty after
    // registering.
    void holdSession(const MouseSession &session) override { sessions.append(session); }
    QList<MouseSession> sessions;
};

QString sessionText(const MouseSession &session)
{
    // Renders a session as type/id, so sessions compare as strings and fit in a QSet.
    return QStringLiteral("%1/%2").arg(session.mouseType).arg(session.configId);
}

} // namespace

class TestMouseConfigControl : public QObject
{
    Q_OBJECT

private:
    RecordingTips *m_tips = nullptr;
    MouseConfigControl *m_control = nullptr;

    void expectTips(const QStringList &messages, GSMDialogTipsType type)
    {
        // The messages must match in order, and every recorded tip must have the given type and be
        // shown for 2000 ms.
        QCOMPARE(m_tips->messages(), messages);
        for (const RecordingTips::Tip &tip : m_tips->tips()) {
            QCOMPARE(tip.type, type);
            QCOMPARE(tip.msec, 2000);
        }
    }

private slots:
    void init()
    {
        // The previous controller and all data are dropped before templates are installed, so no
        // file or selection from another test remains.
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(installTemplates());
        m_tips = new RecordingTips;
        m_control = MouseConfigControl::init();
        QVERIFY(m_control);
        m_control->setMouseType(kType);
    }
    void cleanup()
    {
        // The tips recorder is deleted before the controller is reset.
        delete m_tips;
        MouseConfigControl::resetInstance();
    }

    // --- ids and names --------------------------------------------------------

    void freeIdIsSmallestMissing_data()
    {
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << QList<int>{} << 1;
        QTest::newRow("1 to 3") << QList<int>{1, 2, 3} << 4;
        QTest::newRow("2 missing") << QList<int>{1, 3} << 2;
    }
    void freeIdIsSmallestMissing()
    {
        QFETCH(QList<int>, existing);
        QFETCH(int, expected);
        for (int id : existing)
            writeConfig(id, QString());
        // Ids start at 1 and the smallest id with no file is chosen, so a gap is filled before the
        // end.
        QCOMPARE(MouseConfigControl::getFreeConfigId(kType), expected);
    }

    void idFromFileName_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<int>("id");
        QTest::newRow("Config12") << "Config12" << 12;
        QTest::newRow("Config007") << "Config007" << 7;
        QTest::newRow("Configabc") << "Configabc" << 0;
        QTest::newRow("Config") << "Config" << 0;
        QTest::newRow("Setup") << "Setup" << -1;
    }
    void idFromFileName()
    {
        QFETCH(QString, baseName);
        QFETCH(int, id);
        // Digits after Config give the id, with leading zeros ignored. Config with no number or
        // with non-digits gives 0, and any other base name gives -1.
        QCOMPARE(MouseConfigControl::getConfigIdFromFileName(baseName), id);
    }

    // Equal names: the earliest modified file wins; unreadable and nameless
    // files list as empty names and never match.
    void lookupsFollowWalkOrder()
    {
        // Walk order follows modification time: id 2 (10 s), id 1 (20 s), id 3 (30 s), then id 4,
        // which is unstamped and therefore newest. A lookup by name returns the first match in
        // that order, which is 2.
        writeConfig(1, "dup", 20);
        writeConfig(2, "dup", 10);
        writeConfig(3, QString(), 30);
        writeBytes(configPath(4), "not json");
        QCOMPARE(MouseConfigControl::getConfigIdByName("dup", kType), 2);
        QCOMPARE(MouseConfigControl::getConfigIdByName("nobody", kType), -1);
        // The nameless and the broken file list as empty names, yet an empty name is never found.
        QCOMPARE(MouseConfigControl::getConfigNameList(kType), (QStringList{"dup", "dup", "", ""}));
        QVERIFY(MouseConfigControl::configNameExists("dup", kType));
        QVERIFY(!MouseConfigControl::configNameExists(QString(), kType));
        QCOMPARE(MouseConfigControl::getConfigNameById(1, kType), QString("dup"));
        // Broken and missing files both answer with an empty name.
        QCOMPARE(MouseConfigControl::getConfigNameById(4, kType), QString());
        QCOMPARE(MouseConfigControl::getConfigNameById(9, kType), QString());
        // An id exists whenever its file does, named or not; -1 and an unused id do not.
        QVERIFY(MouseConfigControl::configIdExists(3, kType));
        QVERIFY(!MouseConfigControl::configIdExists(-1, kType));
        QVERIFY(!MouseConfigControl::configIdExists(9, kType));
    }

    // The names are read once and kept: a second look parses no file. A
    // name changed through the controller, a file deleted, added, or
    // rewritten by another program (even to the same size with its old
    // modification time put back) is never answered from what was kept.
    void namesReadOnceAndNeverStale()
    {
        ConfigNameCache &cache = ConfigNameCache::instance();
        for (int id = 1; id <= 4; ++id)
            writeConfig(id, QStringLiteral("名%1").arg(id), id);
        QTest::qWait(int(ConfigNameCache::kSettleMs) + 100); // the files' times settle
        QVERIFY(MouseConfigControl::configNameExists("名1", kType));
        // Reads are counted after a first look has filled the cache. The lookup by name and the
        // list that follow must add none.
        const int reads = cache.fileReads();
        QCOMPARE(MouseConfigControl::getConfigIdByName("名3", kType), 3);
        QCOMPARE(MouseConfigControl::getConfigNameList(kType), (QStringList{"名1", "名2", "名3", "名4"}));
        QCOMPARE(cache.fileReads(), reads);

        QVERIFY(m_control->renameConfig(1, "新1"));
        QVERIFY(m_control->deleteConfigById(2, true));
        // File times move in clock ticks of a few milliseconds: the new file
        // is written a tick later than the renamed one, so it lists after it.
        QTest::qWait(25);
        // Id 2 was freed by the delete, so the new configuration takes it.
        QCOMPARE(m_control->addConfigFromDefault("加5", false).localId, 2);
        const QDateTime modified = QFileInfo(configPath(3)).lastModified();
        QByteArray bytes = readBytes(configPath(3));
        // 名3 and 外3 are the same length in UTF-8, so the file keeps its size. With the old time
        // put back, neither size nor modification time shows the change.
        bytes.replace(QStringLiteral("名3").toUtf8(), QStringLiteral("外3").toUtf8());
        writeBytes(configPath(3), bytes);
        {
            QFile file(configPath(3));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        QCOMPARE(QFileInfo(configPath(3)).lastModified(), modified);
        QCOMPARE(QFileInfo(configPath(3)).size(), qint64(bytes.size()));

        const int readsBefore = cache.fileReads();
        // 外3 keeps its 3-second stamp and 名4 its 4-second one. They are followed by 新1, written by
        // the rename, and 加5, written after it. The three reads are files 3, 1 and 2, while file 4
        // is answered from the cache.
        QCOMPARE(MouseConfigControl::getConfigNameList(kType), (QStringList{"外3", "名4", "新1", "加5"}));
        // Only the changed and the new files were parsed again.
        QCOMPARE(cache.fileReads(), readsBefore + 3);
        for (const char *gone : {"名1", "名2", "名3"})
            QVERIFY2(!MouseConfigControl::configNameExists(QString::fromUtf8(gone), kType), gone);
        QCOMPARE(MouseConfigControl::getConfigIdByName("外3", kType), 3);
        QCOMPARE(MouseConfigControl::getConfigIdByName("加5", kType), 2);
    }

    // --- creation --------------------------------------------------------------

    void addNewConfigTakesFirstFreeName()
    {
        writeConfig(1, "新配置1");
        writeConfig(2, "新配置3");
        // The name and the id are chosen separately. The name is the first 新配置N not held by any
        // configuration (2 here), while the id is the first free id (3).
        const TransferModel created = m_control->addNewConfig();
        QCOMPARE(created.configName, QString("新配置2"));
        QCOMPARE(created.localId, 3);
        QCOMPARE(int(created.shareType), 1);

        // The new file is the template with only configName added.
        QJsonObject expected = JsonHandle::getJsonObject(MouseConfigControl::getTemplateFilePath(kType));
        QVERIFY(!expected.isEmpty());
        expected.insert("configName", "新配置2");
        QCOMPARE(JsonHandle::getJsonObject(configPath(3)), expected);
        expectTips({"添加成功"}, GSMDialogTipsSuccess);
    }

    void addNewConfigStopsAtLimit()
    {
        // Every name from 新配置1 to the limit is taken, so no new name is left. Since ids 1 to the
        // limit are taken as well, limit+1 is where a file would have gone.
        for (int n = 1; n <= MouseConfigControl::kMaxNewConfigNumber; ++n)
            writeConfig(n, "新配置" + QString::number(n));
        QCOMPARE(m_control->addNewConfig().localId, -1);
        QVERIFY(!QFileInfo::exists(configPath(MouseConfigControl::kMaxNewConfigNumber + 1)));
        expectTips({"文件达到上限"}, GSMDialogTipsFail);
    }

    void addConfigFromDefaultFailures_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("tip");
        QTest::newRow("template missing") << "template" << "默认文件缺失";
        QTest::newRow("no free id") << "ids" << "id申请失败";
        QTest::newRow("file not written") << "write" << "文件写入失败";
    }
    void addConfigFromDefaultFailures()
    {
        QFETCH(QString, cause);
        QFETCH(QString, tip);
        // Three ways to fail: no template, every id up to kMaxConfigId taken, or a folder standing
        // where the file must be written.
        if (cause == "template") {
            QVERIFY(QFile::remove(MouseConfigControl::getTemplateFilePath(kType)));
        } else if (cause == "ids") {
            for (int id = 1; id <= MouseConfigControl::kMaxConfigId; ++id)
                writeBytes(configPath(id), "{}");
        } else {
            QVERIFY(QDir().mkpath(configPath(1))); // a folder where the file goes
        }
        // With the tip flag set, each failure shows its own tip and still returns the requested
        // name with localId -1. No configuration with that name appears.
        const TransferModel record = m_control->addConfigFromDefault("甲", true);
        QCOMPARE(record.localId, -1);
        QCOMPARE(record.configName, QString("甲"));
        QCOMPARE(int(record.shareType), 1);
        expectTips({tip}, GSMDialogTipsFail);
        QVERIFY(!MouseConfigControl::configNameExists("甲", kType));
    }

    void addConfigFromDefaultWithoutTip()
    {
        // The same call with the flag off gives id 1, writes the name and shows no tip.
        QCOMPARE(m_control->addConfigFromDefault("乙", false).localId, 1);
        QCOMPARE(nameIn(configPath(1)), QString("乙"));
        QVERIFY(m_tips->tips().isEmpty());
    }

    // --- renaming and deletion ---------------------------------------------------

    void renameConfig_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<bool>("renamed");
        // Only a file holding a JSON object is renamed. A missing one is not created, and a broken
        // or array file stays byte-identical.
        QTest::newRow("valid") << QByteArray(R"({"configName":"a","own":1})") << true;
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not json") << QByteArray("{broken") << false;
        QTest::newRow("json array") << QByteArray("[1,2]") << false;
    }
    void renameConfig()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, renamed);
        if (!content.isEmpty())
            writeBytes(configPath(1), content);
        QCOMPARE(m_control->renameConfig(1, "b"), renamed);
        if (renamed) {
            const QJsonObject object = JsonHandle::getJsonObject(configPath(1));
            QCOMPARE(object.value("configName").toString(), QString("b"));
            // Members other than configName survive the rename.
            QCOMPARE(object.value("own").toInt(), 1);
        } else {
            QCOMPARE(readBytes(configPath(1)), content); // untouched, not created
            QCOMPARE(QFileInfo::exists(configPath(1)), !content.isEmpty());
        }
    }

    void renameSelectedAnnouncesAgain()
    {
        writeConfig(1, "a");
        writeConfig(2, "b");
        m_control->setSelectConfigId(1);
        QSignalSpy spy(m_control, &MouseConfigControl::sig_selectConfigByModel);
        QVERIFY(m_control->renameConfig(2, "c"));
        // Renaming a configuration that is not selected emits nothing. Renaming the selected one
        // announces it again with the new name and false as the second argument.
        QCOMPARE(spy.count(), 0);
        QVERIFY(m_control->renameConfig(1, "d"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(recordOf(spy, 0).localId, 1);
        QCOMPARE(recordOf(spy, 0).configName, QString("d"));
        QCOMPARE(spy.at(0).at(1).toBool(), false);
    }

    void deleteById()
    {
        writeConfig(1, "a");
        m_control->setSelectConfigId(1);
        // With the second argument false, the selected configuration is refused and kept, and an
        // unknown id is refused too. Each refusal shows its tip, in that order.
        QVERIFY(!m_control->deleteConfigById(1, false));
        QVERIFY(QFileInfo::exists(configPath(1)));
        QVERIFY(!m_control->deleteConfigById(5, false));
        expectTips({"不能删除选中配置", "未找到配置"}, GSMDialogTipsFail);
        // With it true, the selected configuration's file is removed.
        QVERIFY(m_control->deleteConfigById(1, true));
        QVERIFY(!QFileInfo::exists(configPath(1)));
    }

    void deleteByName()
    {
        // Id 0 has a file with a name, yet a name that resolves to id 0 is treated as missing.
        // Both misses show the same tip.
        writeBytes(configPath(0), R"({"configName":"零"})");
        writeConfig(2, "二");
        QVERIFY(!m_control->deleteConfigByName("零", false)); // id 0 counts as not found
        QVERIFY(!m_control->deleteConfigByName("无", false));
        expectTips({"未找到配置文件", "未找到配置文件"}, GSMDialogTipsFail);
        QVERIFY(QFileInfo::exists(configPath(0)));
        QVERIFY(m_control->deleteConfigByName("二", false));
        QVERIFY(!QFileInfo::exists(configPath(2)));
    }

    // --- selection ---------------------------------------------------------------

    void selectConfigById()
    {
        writeConfig(2, "x");
        QSignalSpy spy(m_control, &MouseConfigControl::sig_selectConfigByModel);
        // Selection is announced even for an id with no file, with an empty name, and the id is
        // stored in the settings file all the same.
        m_control->selectConfigById(2, true);
        m_control->selectConfigById(9, false); // no file: selected all the same
        QCOMPARE(spy.count(), 2);
        QCOMPARE(recordOf(spy, 0).localId, 2);
        QCOMPARE(recordOf(spy, 0).configName, QString("x"));
        QCOMPARE(spy.at(0).at(1).toBool(), true);
        QCOMPARE(recordOf(spy, 1).configName, QString());
        QCOMPARE(m_control->getSelectConfigId(), 9);
        QCOMPARE(m_control->getSelectConfigIdFromIni(), 9);
    }

    void selectConfigFromIni_data()
    {
        QTest::addColumn<int>("storedId"); // 0: nothing stored
        QTest::addColumn<QString>("fileName"); // "-": no file
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<int>("selectedId"); // -1: nothing selected
        QTest::newRow("stored, file missing") << 5 << "-" << false << -1;
        QTest::newRow("stored, nameless file") << 5 << "" << false << -1;
        QTest::newRow("stored, named file") << 5 << "五" << false << 5;
        QTest::newRow("nothing stored, no fallback") << 0 << "-" << false << -1;
        QTest::newRow("nothing stored, fallback") << 0 << "-" << true << 1;
        QTest::newRow("stored, file missing, fallback") << 5 << "-" << true << 1;
    }
    void selectConfigFromIni()
    {
        QFETCH(int, storedId);
        QFETCH(QString, fileName);
        QFETCH(bool, fallback);
        QFETCH(int, selectedId);
        // Only a positive id is stored; rows with 0 store nothing.
        if (storedId > 0)
            QVERIFY(m_control->setSelectConfigId(storedId));
        if (fileName != "-")
            writeConfig(5, fileName);
        QSignalSpy spy(m_control, &MouseConfigControl::sig_selectConfigByModel);
        // The same flag goes to both parameters. The stored id is selected only when its file has
        // a non-empty name. Otherwise, with the flag set, id 1 is announced under
        // kDefaultConfigName; without it, nothing is announced.
        m_control->selectConfigFromIni(fallback, fallback);
        if (selectedId < 0) {
            QCOMPARE(spy.count(), 0);
            return;
        }
        QCOMPARE(spy.count(), 1);
        QCOMPARE(recordOf(spy, 0).localId, selectedId);
        QCOMPARE(spy.at(0).at(1).toBool(), fallback);
        if (fallback)
            QCOMPARE(recordOf(spy, 0).configName, MouseConfigControl::kDefaultConfigName);
    }

    void selectDefaultConfigRebuildsIt_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("missing") << false;
        QTest::newRow("existing") << true;
    }
    void selectDefaultConfigRebuildsIt()
    {
        QFETCH(bool, existing);
        // Id 1 is taken by another name, so the default configuration lands at id 2 in both rows.
        writeConfig(1, "other", 10);
        const QString pictureFile = MouseConfigControl::getPictureFolderPath(kType, "2") + "/a.bmp";
        if (existing) {
            writeConfig(2, MouseConfigControl::kDefaultConfigName, 20);
            writeBytes(pictureFile, "picture");
        }
        QSignalSpy changed(m_control, &MouseConfigControl::sig_configFileChange);
        QSignalSpy selected(m_control, &MouseConfigControl::sig_selectConfigByModel);
        // Whether or not it existed, id 2 is written afresh from the template: own is gone and the
        // gaming-mode member is present. The picture file is removed, and the picture folder
        // remains only if it existed before. One file-change and one selection signal follow, the
        // id is saved in the settings file, and id 1 is untouched.
        m_control->selectDefaultConfig();

        QCOMPARE(changed.count(), 1);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(recordOf(selected, 0).localId, 2);
        QCOMPARE(selected.at(0).at(1).toBool(), true);
        QCOMPARE(m_control->getSelectConfigIdFromIni(), 2);
        const QJsonObject rebuilt = JsonHandle::getJsonObject(configPath(2));
        QCOMPARE(rebuilt.value("configName").toString(), MouseConfigControl::kDefaultConfigName);
        QVERIFY(!rebuilt.contains("own"));
        QVERIFY(rebuilt.contains(JsonHandle::kGamingModeV3));
        QVERIFY(!QFileInfo::exists(pictureFile));
        QCOMPARE(QDir(MouseConfigControl::getPictureFolderPath(kType, "2")).exists(), existing);
        QCOMPARE(nameIn(configPath(1)), QString("other"));
    }

    // --- threads -------------------------------------------------------------------

    // The device thread selects and deletes too: the selection reaches a
    // receiver on the main thread queued, and so does the tip.
    void workerThreadUse()
    {
        writeConfig(1, "a");
        // receiver belongs to the main thread, so a signal emitted on the worker reaches it
        // through a queued connection.
        QObject receiver;
        QList<QPair<TransferModel, QThread *>> received;
        connect(m_control, &MouseConfigControl::sig_selectConfigByModel, &receiver,
                [&](const TransferModel &model, bool) {
                    received.append({model, QThread::currentThread()});
                });
        runOnWorker([] {
            MouseConfigControl *control = MouseConfigControl::instance();
            control->selectConfigById(1, true);
            control->deleteConfigById(7, false);
        });
        // Nothing arrives before the event loop runs. QTRY_COMPARE spins the loop until the queued
        // selection and tip are delivered, both on the main thread.
        QVERIFY(received.isEmpty());
        QVERIFY(m_tips->tips().isEmpty());
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first.configName, QString("a"));
        QCOMPARE(received.first().second, QThread::currentThread());
        QTRY_COMPARE(m_tips->messages(), QStringList{"未找到配置"});
        QCOMPARE(m_tips->tips().first().thread, QThread::currentThread());
    }

    void workerNeverCreatesTheController()
    {
        MouseConfigControl::resetInstance();
        // Both start as the old pointer, so the comparisons prove the worker really stored null.
        MouseConfigControl *fromWorker = m_control;
        MouseConfigControl *initFromWorker = m_control;
        // Each refusal logs a critical message. ignoreMessage marks both as expected, so the test
        // does not fail on them.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("asked for on a worker thread"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot be created off the main thread"));
        runOnWorker([&] {
            fromWorker = MouseConfigControl::instance();
            initFromWorker = MouseConfigControl::init();
        });
        QCOMPARE(fromWorker, nullptr);
        QCOMPARE(initFromWorker, nullptr);
        // After the refusals, the main thread still creates the controller, owned by the main
        // thread, and init returns that same object.
        MouseConfigControl *created = MouseConfigControl::instance();
        QVERIFY(created);
        QCOMPARE(created->thread(), QThread::currentThread());
        QCOMPARE(MouseConfigControl::init(), created);
    }

    // --- settings file -------------------------------------------------------------

    void settingsFileDefaults()
    {
        MouseConfigControl::resetInstance();
        MouseConfigControl *control = MouseConfigControl::init();
        // A fresh controller has type 0 and no settings file, so a selection can be neither read
        // nor stored.
        QCOMPARE(control->getMouseType(), 0);
        // No model, no settings file: a selection made then is kept by no
        // model's file (the KR610's least of all).
        const QString kr610File = MouseConfigControl::getModelFolderPath(KR610) + "/MouseSetting.ini";
        QCOMPARE(control->settingsFilePath(), QString());
        QCOMPARE(control->getSelectConfigId(), -1);
        QCOMPARE(control->getSelectConfigIdFromIni(), -1);
        // The store fails and writes no settings file, not even the KR610's.
        QVERIFY(!control->setSelectConfigId(7));
        QVERIFY(!QFileInfo::exists(kr610File));

        control->setMouseType(KR160);
        const QString kr160File = MouseConfigControl::getModelFolderPath(KR160) + "/MouseSetting.ini";
        QCOMPARE(control->settingsFilePath(), kr160File);
        // Setting a type creates that model's settings file with init true.
        QCOMPARE(QSettings(kr160File, QSettings::IniFormat).value("init").toBool(), true);
        QCOMPARE(control->getSelectConfigIdFromIni(), -1);
        QVERIFY(control->setSelectConfigId(7));
        QCOMPARE(QSettings(kr160File, QSettings::IniFormat).value("selectConfigId").toInt(), 7);
        // Each model's file keeps its own selection: KR610 has none, and back on KR160 the 7 is
        // read again.
        control->setMouseType(KR610);
        QCOMPARE(control->getSelectConfigIdFromIni(), -1);
        control->setMouseType(KR160);
        QCOMPARE(control->getSelectConfigIdFromIni(), 7);

        control->setMousePid(cableProductIdOf(KR64));
        control->setLogin(true);
        QCOMPARE(control->getMousePid(), cableProductIdOf(KR64));
        QVERIFY(control->isLogin());
    }

    // --- session ---------------------------------------------------------------------

    // Every change of type or selection reaches the controller's values, the
    // settings file of the model and every holder in the same step.
    void sessionChangesReachEveryHolder()
    {
        SessionRecorder holder;
        m_control->addSessionHolder(&holder);
        // Registering alone delivers the current session, with no selection yet.
        QCOMPARE(holder.sessions.size(), 1); // the current session at once
        QCOMPARE(sessionText(holder.sessions.last()), sessionText({kType, -1}));

        writeConfig(4, "四");
        m_control->selectConfigById(4, false);
        QCOMPARE(sessionText(holder.sessions.last()), sessionText({kType, 4}));
        QCOMPARE(m_control->getSelectConfigIdFromIni(), 4);

        // Another model resumes its own remembered selection, no model has none.
        m_control->changeSession(KR160, 7);
        // changeSession left 7 for KR160, and switching back to the test type resumes the 4 stored
        // in its settings file.
        m_control->setMouseType(kType);
        QCOMPARE(sessionText(m_control->session()), sessionText({kType, 4}));
        QCOMPARE(sessionText(holder.sessions.last()), sessionText({kType, 4}));
        m_control->setMouseType(KR160);
        QCOMPARE(sessionText(holder.sessions.last()), sessionText({KR160, 7}));
        // No model means no selection, so the id is -1.
        m_control->setMouseType(MouseTypeNone);
        QCOMPARE(sessionText(holder.sessions.last()), sessionText({MouseTypeNone, -1}));

        // Once removed, a holder receives nothing more.
        m_control->removeSessionHolder(&holder);
        const int seen = holder.sessions.size();
        m_control->setMouseType(kType);
        QCOMPARE(holder.sessions.size(), seen);
    }

    // Deleting the selected configuration leaves nothing selected anywhere,
    // so no later change is saved into a file that is gone.
    void deletingTheSelectedConfigurationClearsTheSelection()
    {
        SessionRecorder holder;
        m_control->addSessionHolder(&holder);
        writeConfig(2, "二");
        writeConfig(3, "三");
        m_control->selectConfigById(2, false);
        // Deleting another configuration leaves the selection alone.
        QVERIFY(m_control->deleteConfigById(3, false));
        QCOMPARE(m_control->getSelectConfigId(), 2);
        // Deleting the selected one clears it in the controller, the settings file and the holder.
        QVERIFY(m_control->deleteConfigById(2, true));
        QCOMPARE(m_control->getSelectConfigId(), -1);
        QCOMPARE(m_control->getSelectConfigIdFromIni(), -1);
        QCOMPARE(sessionText(holder.sessions.last()), sessionText({kType, -1}));
        m_control->removeSessionHolder(&holder);
    }

    // A reader on another thread sees type and selection of one step, never
    // the type of one change with the selection of another.
    void sessionIsReadWhole()
    {
        const MouseSession first{K420, 3};
        const MouseSession second{KR64, 5};
        m_control->changeSession(first.mouseType, first.configId);
        std::atomic<bool> done{false};
        QSet<QString> seen;
        // The reader records each session it sees. Any text other than the two written would pair
        // the type of one change with the id of another.
        QThread *reader = QThread::create([&] {
            while (!done.load())
                seen.insert(sessionText(m_control->session()));
        });
        reader->start();
        // Even i writes second and odd i writes first, twenty changes in all.
        for (int i = 0; i < 20; ++i) {
            const MouseSession &next = i % 2 ? first : second;
            m_control->changeSession(next.mouseType, next.configId);
        }
        done.store(true);
        reader->wait();
        delete reader;
        seen.subtract({sessionText(first), sessionText(second)});
        // After removing the two whole sessions, nothing may remain.
        QCOMPARE(seen, QSet<QString>());
    }

    // --- path locks -------------------------------------------------------------------

    // Adding a configuration takes the folder's lock, then the new file's;
    // deleting one the same; a change made under a file's lock may write the
    // file again. Both nested paths run from two threads at once and each
    // thread finishes.
    void nestedPathLocksFromTwoThreads()
    {
        constexpr int kRounds = 20;
        constexpr int kFirstOwnId = 500;
        MessageCapture log;
        QList<int> added;
        QList<bool> deleted;
        // Twenty configurations are added from the default. The data root is fresh, so they must
        // get ids 1 to 20 in order.
        QThread *adder = QThread::create([&] {
            for (int i = 0; i < kRounds; ++i)
                added << m_control->addConfigFromDefault(QStringLiteral("添加%1").arg(i), false).localId;
        });
        QThread *remover = QThread::create([&] {
            for (int i = 0; i < kRounds; ++i) {
                // Ids 500 to 519 have no file at first. The write inside update creates one, so
                // each delete finds a file and returns true.
                const QString path = configPath(kFirstOwnId + i);
                // The file written again from inside its own locked change.
                JsonHandle::update(path, [&](QJsonObject &object) {
                    object.insert(QStringLiteral("configName"), QStringLiteral("删除%1").arg(i));
                    return JsonHandle::writeJsonFile(object, path);
                });
                deleted << m_control->deleteConfigById(kFirstOwnId + i, true);
            }
        });
        adder->start();
        remover->start();
        // A 60-second bound turns a deadlock into a failure instead of a hang. The second wait
        // runs even if the first timed out.
        const bool addsEnded = adder->wait(60000);
        const bool deletesEnded = remover->wait(60000);
        QVERIFY2(addsEnded && deletesEnded, "a thread waits for a path lock for good");
        delete adder;
        delete remover;

        QList<int> expectedIds;
        for (int id = 1; id <= kRounds; ++id)
            expectedIds << id;
        QCOMPARE(added, expectedIds);
        QCOMPARE(deleted.count(true), kRounds);
        // The twenty added configurations remain; the twenty written by the remover are gone.
        QCOMPARE(MouseConfigControl::getConfigNameList(kType).size(), kRounds);
        // No critical message is logged, so neither thread took a lock in the order reported by
        // the next test.
        QCOMPARE(log.texts(QtCriticalMsg), QStringList());
    }

    // A folder's lock asked for while a file in it is locked is against the
    // order and is reported.
    void lockOrderAgainstTheRuleIsReported()
    {
        MessageCapture log;
        {
            // File first, then folder, is against the order and is reported. Folder then file,
            // below, adds no report. Each block releases its locks as it ends.
            PathLocker file(configPath(1));
            PathLocker folder(MouseConfigControl::getModelFolderPath(kType, MouseConfigControl::kConfigSubFolder));
        }
        {
            PathLocker folder(MouseConfigControl::getModelFolderPath(kType, MouseConfigControl::kConfigSubFolder));
            PathLocker file(configPath(1));
        }
        QCOMPARE(log.lines().filter(QStringLiteral("path lock order")).size(), 1);
        QVERIFY(log.lines().filter(QStringLiteral("path lock order")).first().startsWith(
            QStringLiteral("critical tessel.config: path lock order: folder")));
    }

    // With no model open no configuration folder is walked, neither the
    // KR610's nor the working folder (where an empty path would lead; here
    // it holds a configuration without a name).
    void noModelWalksNoFolder()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // A nameless configuration sits in the working folder. If the walk ran there, the repair
        // would give it a name.
        writeBytes(work.path() + "/Config1.json", R"({"own":1})");
        writeConfig(1, "一", -1, KR610);
        writeConfig(2, QString(), -1, KR610);
        // A snapshot of the KR610 tree, to prove that no file in it changed.
        const auto kr610 = ZipTest::folderTree(MouseConfigControl::getModelFolderPath(KR610));
        const QString workingFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));

        MouseConfigControl::foreachConfigFileOfType(MouseTypeNone);
        const QStringList names = MouseConfigControl::getConfigNameList(MouseTypeNone);
        const bool found = MouseConfigControl::configNameExists("一", MouseTypeNone);
        // The working folder is restored before any check, so a failing check cannot leave it
        // changed for later tests.
        QVERIFY(QDir::setCurrent(workingFolder));

        QCOMPARE(names, QStringList());
        QVERIFY(!found);
        QCOMPARE(readBytes(work.path() + "/Config1.json"), QByteArray(R"({"own":1})"));
        QCOMPARE(ZipTest::folderTree(MouseConfigControl::getModelFolderPath(KR610)), kr610);
    }

    // --- repair and start-up -----------------------------------------------------------

    void repairNamesNamelessFilesOnly()
    {
        writeConfig(1, QString());
        writeBytes(configPath(2), "{broken");
        writeConfig(3, "keep");
        const QByteArray kept = readBytes(configPath(3));
        // The walk names a nameless file after its base name and keeps its other members. Broken
        // and named files stay byte-identical.
        MouseConfigControl::foreachConfigFileOfType(kType);
        QCOMPARE(nameIn(configPath(1)), QString("Config1"));
        QCOMPARE(JsonHandle::getJsonObject(configPath(1)).value("own").toInt(), 1);
        QCOMPARE(readBytes(configPath(2)), QByteArray("{broken"));
        QCOMPARE(readBytes(configPath(3)), kept);
    }

    void checkLocalFilesAtStart()
    {
        writeConfig(1, QString(), -1, KR610);  // type 10
        writeConfig(1, QString(), -1, KR160);  // type 12: repaired at start
        writeConfig(1, QString(), -1, KR830);  // type 13: left for its opening
        MouseConfigControl::checkLocalFiles();
        // Start-up also creates 默认文件夹 in the macro folder.
        QVERIFY(QFileInfo(MouseConfigControl::getMacroFolderPath("默认文件夹")).isDir());
        QCOMPARE(nameIn(configPath(1, KR610)), QString("Config1"));
        QCOMPARE(nameIn(configPath(1, KR160)), QString("Config1"));
        QCOMPARE(nameIn(configPath(1, KR830)), QString());
    }
};

TESSEL_TEST_MAIN(TestMouseConfigControl)
#include "tst_mouseconfigcontrol.moc"
