#include "device/checkdevice.h"

#include "vocabulary/logging.h"

#include "common/appsettings.h"
#include "vocabulary/mousetype.h"
#include "device/hid/hidbackend.h"
#include "vocabulary/modeltable.h"

#include <QDebug>
#include <QTimerEvent>

namespace {

struct NamedType
{
    const char *name;
    int mouseType;
};

// Model names in boot loader product strings; the longer names come first so
// that "KR160C" is not taken for "KR160".
constexpr NamedType kBootLoaderNames[] = {
    {"KR160C", KR160C}, {"KR160Q", KR160Q}, {"KR740C", KR740C},
    {"KR740Q", KR740Q}, {"KR160", KR160},   {"KR740", KR740},
};

// The priority list without the product ids of models the program does not
// open, each of them logged once.
QList<quint32> supportedIdList(const QList<quint16> &ids)
{
    QList<quint32> result;
    QList<quint16> skipped;
    for (quint16 id : ids) {
        if (!isUnsupportedProductId(id)) {
            result.append(id);
            continue;
        }
        if (skipped.contains(id))
            continue;
        skipped.append(id);
        qCWarning(lcDevice).noquote()
            << QStringLiteral("poller: product id 0x%1 (%2) is not supported and is skipped")
                   .arg(id, 4, 16, QLatin1Char('0'))
                   .arg(QLatin1String(lookUpProductId(id)->model->modelName));
    }
    return result;
}

// The cable product id of the model whose receiver has this id; 0 otherwise.
quint32 cableOfReceiver(quint32 productId)
{
    if (productId > 0xFFFF)
        return 0;
    const auto match = lookUpProductId(quint16(productId));
    return match && match->throughReceiver ? match->model->cableProductId : 0;
}

} // namespace

CheckDevice::CheckDevice(QObject *parent)
    : CheckDevice(AppSettings::current().vendorId, AppSettings::current().pollerProductIds, parent)
{
}

CheckDevice::CheckDevice(quint16 vendorId, const QList<quint16> &priorityList, QObject *parent)
    : QObject(parent), m_vendorId(vendorId), m_priorityList(supportedIdList(priorityList))
{
    connect(this, &CheckDevice::sigStartLoopTimer, this, &CheckDevice::startTheTimer,
            Qt::QueuedConnection);
    connect(this, &CheckDevice::sigStopLoopTimer, this, &CheckDevice::stopTheTimer,
            Qt::QueuedConnection);
    // Said once, here: every tick would otherwise find nothing in silence.
    if (m_vendorId == 0)
        qCWarning(lcDevice).noquote() << AppSettings::vendorIdUnsetText();
    startTheTimer();
}

void CheckDevice::startLoopTimer()
{
    qCDebug(lcDevice) << "CheckDevice::startLoopTimer";
    emit sigStartLoopTimer();
}

void CheckDevice::stopLoopTimer()
{
    qCDebug(lcDevice) << "CheckDevice::stopLoopTimer";
    emit sigStopLoopTimer();
}

void CheckDevice::startTheTimer()
{
    qCDebug(lcDevice) << "CheckDevice startTheTimer";
    if (!m_timer.isActive())
        m_timer.start(kPollIntervalMs, Qt::CoarseTimer, this);
}

void CheckDevice::stopTheTimer()
{
    qCDebug(lcDevice) << "CheckDevice stopTheTimer";
    m_timer.stop();
}

void CheckDevice::slot_ReloadMouse()
{
    m_reportedPid = 0;
}

void CheckDevice::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer.timerId())
        pollOnce();
    QObject::timerEvent(event);
}

void CheckDevice::pollOnce()
{
    // Without the maker's vendor id no device can be told as the maker's.
    if (m_vendorId == 0)
        return;
    scan();
    m_foundPid = chooseProductId(m_found);

    if (m_found != m_reportedFound) {
        m_reportedFound = m_found;
        m_reportedPid = m_foundPid;
        emit sigFound(m_found, m_foundPid, m_vendorId);
        if (m_found)
            rememberReportedPid(m_reportedPid);
    } else if (m_reportedPid != m_foundPid) {
        // First the removal of the old id; the next tick reports the new one.
        m_reportedFound = false;
        emit sigFound(false, m_reportedPid, m_vendorId);
        m_reportedPid = m_foundPid;
    }
}

void CheckDevice::scan()
{
    m_seen.clear();
    const QList<HidDeviceInfo> devices = HidBackend::instance().enumerate();
    for (const HidDeviceInfo &info : devices) {
        if (info.vendorId == m_vendorId) {
            m_seen.append(info.productId);
            if (info.productId == kBootLoaderProductId)
                turnDescriptorToMouseType(info);
        }
        if (info.vendorId == kSecondBrandVendorId && info.productId == kSecondBrandBootProductId) {
            m_seen.append(kSecondBrandBootProductId);
            emit sigBlootDescriptor(mouseTypeFromBootVersion(info.releaseNumber));
        }
    }
}

void CheckDevice::turnDescriptorToMouseType(const HidDeviceInfo &info)
{
    // A boot loader without a product string cannot be told at all.
    if (info.productString.isEmpty())
        return;
    qCDebug(lcDevice) << "turnDescriptorToMouseType" << info.productString;
    emit sigBlootDescriptor(mouseTypeFromProductString(info.productString));
}

int CheckDevice::mouseTypeFromProductString(const QString &productString)
{
    for (const NamedType &entry : kBootLoaderNames) {
        if (productString.contains(QLatin1String(entry.name)))
            return entry.mouseType;
    }
    return MouseTypeNone;
}

int CheckDevice::mouseTypeFromBootVersion(quint16 versionNumber)
{
    // The second brand's boot device gives the cable product id of its
    // model as its version number.
    const std::optional<ProductIdMatch> match = lookUpProductId(versionNumber);
    if (match && match->model->line == ModelLine::KR610 && !match->throughReceiver)
        return match->mouseType();
    return MouseTypeNone;
}

quint32 CheckDevice::chooseProductId(bool &found) const
{
    found = true;
    if (m_seen.contains(kBootLoaderProductId))
        return kBootLoaderProductId;
    if (m_seen.contains(kSecondBrandBootProductId))
        return kSecondBrandBootProductId;
    for (quint32 productId : m_priorityList) {
        if (m_seen.contains(productId))
            return productId;
    }
    found = false;
    return m_foundPid;
}

void CheckDevice::rememberReportedPid(quint32 reportedPid)
{
    int position = 1;
    const quint32 cable = cableOfReceiver(reportedPid);
    if (cable != 0 && m_priorityList.contains(cable)) {
        // The cable goes ahead of its receiver, so that a mouse plugged in by
        // cable as well is chosen through the cable.
        moveForward(cable, position);
        position = 2;
    }
    moveForward(reportedPid, position);
}

void CheckDevice::moveForward(quint32 productId, int position)
{
    const int index = m_priorityList.indexOf(productId);
    if (index > position && position < m_priorityList.size())
        m_priorityList.swapItemsAt(index, position);
}
