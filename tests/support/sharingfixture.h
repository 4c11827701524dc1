#pragma once

// The set-up of the sharing tests (the controllers' and the centre page's)
// on the fake cloud: the real request set installed as the controllers'
// factory, the controllers made for a KR740 with configuration 3 selected,
// recording tips, analytics and dialogs, and a short transfer time-out so a
// stall ends quickly.

#include "cloud/cloudtransport.h"
#include "cloud/sharedcloudrequestset.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"
#include "config/mouseoledcontrol.h"
#include "vocabulary/mousetype.h"

#include "cloudtestutils.h"
#include "filetestutils.h"
#include "loopbackserver.h"
#include "recordinganalytics.h"
#include "recordingsharedialogs.h"
#include "recordingtips.h"
#include "testenvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QTest>

#include <functional>
#include <memory>

namespace SharingTest {

inline const QString kEmail = QStringLiteral("sharer@example.com");
inline const QString kPassword = QStringLiteral("Share6pass");
constexpr int kTimeoutMs = 1000;
constexpr int kStallMs = 2500;
constexpr int kWaitMs = 8000;
constexpr int kSelected = 3;

inline QByteArray md5Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

// Every file below a folder, as relative paths in name order.
inline QStringList filesBelow(const QString &folder)
{
    QStringList result;
    const QDir root(folder);
    const auto walk = [&](const auto &self, const QString &sub) -> void {
        const QDir dir(root.filePath(sub));
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            result << (sub.isEmpty() ? name : sub + QLatin1Char('/') + name);
        for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                 QDir::Name))
            self(self, sub.isEmpty() ? name : sub + QLatin1Char('/') + name);
    };
    walk(walk, QString());
    return result;
}

class Fixture
{
public:
    LoopbackServer &server;
    std::unique_ptr<RecordingTips> tips;
    std::unique_ptr<RecordingAnalytics> analytics;
    std::unique_ptr<RecordingShareDialogs> dialogs;

    explicit Fixture(LoopbackServer &cloud)
        : server(cloud)
    {
    }

    // Call from init().
    void start()
    {
        resetControllers();
        clearDataRoot();
        QVERIFY(prepareCloudCase(server, kEmail, kPassword, QStringLiteral("分享者")));
        CloudTransport::setTransferTimeoutMs(kTimeoutMs);
        installSharedCloudRequests();
        QVERIFY(MouseConfigControl::init());
        MouseConfigControl::instance()->changeSession(KR740, kSelected);
        QVERIFY(MouseMacroControl::init());
        QVERIFY(MouseOLEDControl::init());
        tips = std::make_unique<RecordingTips>();
        analytics = std::make_unique<RecordingAnalytics>();
        dialogs = std::make_unique<RecordingShareDialogs>();
    }
    // Call from cleanup().
    void stop()
    {
        resetControllers();
        dialogs.reset();
        analytics.reset();
        tips.reset();
        SharedCloudRequests::installFactory({});
    }

    static void resetControllers()
    {
        MouseOLEDControl::resetInstance();
        MouseMacroControl::resetInstance();
        MouseConfigControl::resetInstance();
    }

    static MouseConfigControl *configs() { return MouseConfigControl::instance(); }

    void login()
    {
        QVERIFY(loginOnCloud(kEmail, kPassword));
        configs()->setLogin(true);
    }

    // The address of a path on the server, the path's text kept as written.
    QString fileUrl(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path);
    }

    // Waits for the n-th tip; its message, or a note that none came.
    QString tipAfterWait(int n = 1) const
    {
        if (!QTest::qWaitFor([&] { return tips->tips().size() >= n; }, kWaitMs))
            return QStringLiteral("no tip");
        return tips->tips().at(n - 1).msg;
    }

    // Requests that reached the server at a path.
    int requestsTo(const QString &path) const { return server.requests(path).size(); }

    // The server's download count of an item.
    int downloadCountOf(int id) const
    {
        const QJsonArray items = server.cloudState().value(QStringLiteral("items")).toArray();
        for (const QJsonValue &item : items) {
            if (item.toObject().value(QStringLiteral("id")).toInt() == id)
                return item.toObject().value(QStringLiteral("downloadCount")).toInt();
        }
        return -1;
    }

    // Seeds one shared item with its file; returns the item as the centre
    // would hand it on. alter changes the item before the server lists it
    // (a broken address, a wrong digest).
    TransferModel seedShared(int id, const QString &name, ShareType type, const QString &path,
                             const QByteArray &bytes, bool withMd5 = true,
                             const std::function<void(TransferModel &)> &alter = {})
    {
        if (!path.isEmpty())
            [&] { QVERIFY(server.seedFile(path, bytes)); }();
        TransferModel item;
        item.id = id;
        item.configName = name;
        item.shareType = type;
        item.deviceName = QStringLiteral("kr740");
        item.fileUrl = fileUrl(path);
        item.fileMd5 = withMd5 ? QString::fromLatin1(md5Hex(bytes)) : QString();
        if (alter)
            alter(item);
        QJsonObject record = transferModelToJson(item);
        record.insert(QStringLiteral("id"), id);
        [&] { QVERIFY(server.seedItems(QJsonArray{record})); }();
        return item;
    }
};

} // namespace SharingTest
