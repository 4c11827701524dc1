/*
 * Writes a new product id into a mouse that enumerates under the burned id, which is K81S's cable
 * id. writeProductId() picks the HID interface that matches vendor, burned product, usage and
 * usage page, and opens a write handle. It then sends feature report 0x14 0x01, followed by an
 * output report that carries the new id low byte first. Ids come from the model table, and a type
 * the table lacks gives 0.
 */
#include "device/firmware/productidwrite.h"

#include "vocabulary/mousetype.h"
#include "device/hid/khid.h"
#include "vocabulary/modelpredicates.h"
#include "vocabulary/modeltable.h"

#include <QDebug>

namespace ProductIdWrite {

namespace {

quint16 cableIdOf(int mouseType)
{
    const ModelInfo *model = findModelByType(mouseType);
    // An unknown type yields 0, which then matches no enumerated product id.
    return model ? model->cableProductId : 0;
}

} // namespace

quint16 burnedProductId()
{
    return cableIdOf(K81S);
}

quint16 productIdForModel(int mouseType)
{
    // K516-line types other than K516C keep their own cable id; every other type, K516C included,
    // gets K516C's id.
    return cableIdOf(isK516LineButK516C(mouseType) ? mouseType : int(K516C));
}

bool isTargetInterface(const KHID::KHidDetail &detail, quint16 vendorId)
{
    return detail.VendorID == vendorId && detail.ProductID == burnedProductId()
           && detail.capAbilities.Usage == kTargetUsage
           && detail.capAbilities.UsagePage == kTargetUsagePage;
}

QByteArray featureReport(int featureReportLength)
{
    // At least three bytes, so indices 1 and 2 exist even for a reported length of 0; byte 0 stays
    // report id 0.
    QByteArray report(qMax(featureReportLength, 3), '\0');
    report[1] = char(0x14);
    report[2] = char(0x01);
    return report;
}

QByteArray outputReport(quint16 productId)
{
    QByteArray report(kOutputReportLength, '\0');
    // Little-endian: id 0x1234 becomes byte 1 = 0x34, byte 2 = 0x12.
    report[1] = char(productId & 0xFF);
    report[2] = char(productId >> 8);
    return report;
}

Result writeProductId(quint16 vendorId, quint16 productId)
{
    KHID::KHidDetail target;
    bool found = false;
    // The whole walk: the last match is the one written to.
    KHID::enumerateHidDevices([&](KHID::KHidDetail detail, bool &) {
        if (!isTargetInterface(detail, vendorId))
            return;
        KHID::printHidDetail(detail);
        target = detail;
        found = true;
    });
    if (!found) {
        qWarning().noquote() << "product id write: no interface of the burned mouse";
        return Result::NoInterface;
    }
    KHID::HidHandle handle;
    if (!KHID::openWriteHandle(target.DevicePath, handle)) {
        qWarning().noquote() << "error: open write handle" << target.DevicePath;
        return Result::OpenFailed;
    }
    qDebug() << "why" << Qt::hex << productId;
    const QByteArray feature = featureReport(target.capAbilities.FeatureReportByteLength);
    const bool featureSent = KHID::setFeatureReport(
        handle.get(), reinterpret_cast<const quint8 *>(feature.constData()), feature.size(),
        kHidTransferTimeoutMs);
    // A failed feature report only logs; the output report is still attempted, and either failure
    // gives ReportsFailed.
    if (!featureSent)
        qWarning().noquote() << "error: sendFeature" << target.DevicePath;
    const QByteArray output = outputReport(productId);
    const bool outputSent = KHID::writeOutputReports(
        handle.get(), reinterpret_cast<const quint8 *>(output.constData()), output.size(),
        output.size(), kHidTransferTimeoutMs);
    if (!outputSent)
        qWarning().noquote() << "error: writePackageToHandle" << target.DevicePath;
    // The handle is released before the result is returned.
    handle.reset();
    qDebug() << "写入Pid完毕 " << Qt::hex << productId;
    return featureSent && outputSent ? Result::Written : Result::ReportsFailed;
}

} // namespace ProductIdWrite
