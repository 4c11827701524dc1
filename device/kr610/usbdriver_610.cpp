/*
 * Drives a KR610-line mouse over two HID feature channels. InitDevice finds and opens the command
 * and data channels. Each request goes out on the command channel and its reply is read from the
 * data channel, while each write goes out on the data channel and is followed by a status poll.
 * The driver keeps the last profile image it read together with its adjustment bytes.
 * SetProfileData writes only after GetProfileData has read and verified a profile, and it merges
 * the new 476 bytes into that held image. Every profile read and write runs the model check and
 * the seal, and every pause goes through the injected DeviceClock.
 */
#include "device/kr610/usbdriver_610.h"

#include "common/appsettings.h"
#include "config/mouseconfigcontrol.h"
#include "device/hid/hidbackend.h"
#include "device/kr610/kr610protocol.h"

#include <QDebug>

#include <cerrno>

using namespace Kr610;

namespace {

// The platform's reason for the last failed HID call, for the logs.
int lastErrorCode()
{
    return errno;
}

QString hex(uint value)
{
    return QString::number(value, 16);
}

void logInterface(const HidDeviceInfo &info, quint16 vendorId, quint16 productId)
{
    qDebug().noquote() << "name:" << info.productString;
    qDebug().noquote() << QStringLiteral("Attributes: %1 %2 %3 %4")
                              .arg(hex(info.vendorId), hex(info.productId), hex(vendorId),
                                   hex(productId));
    for (const HidCollectionInfo &collection : info.collections) {
        qDebug().noquote() << "Usage:" << hex(collection.usage) << "UsagePage:"
                           << hex(collection.usagePage) << "Feature report:"
                           << collection.featureReportIds.size() << "FeatureReportByteLength:"
                           << collection.featureReportLength << "InputReportByteLength:"
                           << collection.inputReportLength << "OutputReportByteLength:"
                           << collection.outputReportLength;
        for (quint8 id : collection.featureReportIds)
            qDebug().noquote() << QStringLiteral("out  report id:%1").arg(hex(id));
    }
}

} // namespace

USBDriver_610::USBDriver_610(DeviceClock &clock, QObject *parent)
    : ZemkoUSBDriver(parent), m_clock(clock), m_image(kImageLength, '\0')
{
}

USBDriver_610::~USBDriver_610()
{
    CloseChannels();
}

bool USBDriver_610::isOpen() const
{
    // Both channels must be open; they may share a single connection.
    return m_command.connection && m_data.connection;
}

int USBDriver_610::mouseType() const
{
    const MouseConfigControl *control = MouseConfigControl::instance();
    // Type 0 is used when no MouseConfigControl instance exists.
    return control ? control->getMouseType() : 0;
}

void USBDriver_610::forgetProfile()
{
    // Clearing m_hasProfile makes SetProfileData refuse to write until a new read succeeds.
    m_image.fill('\0', kImageLength);
    m_adjustment = Adjustment();
    m_hasProfile = false;
}

// --- channels ---------------------------------------------------------------

bool USBDriver_610::InitDevice()
{
    // Closing and forgetting first means a failed init leaves the driver closed and without a
    // profile.
    CloseChannels();
    forgetProfile();
    // A vendor id given to SetVidPid takes precedence over the settings; the product id has no
    // such fallback.
    const quint16 vendorId = m_wantedVendorId ? m_wantedVendorId : AppSettings::current().vendorId;
    if (vendorId == 0 || m_wantedProductId == 0)
        return false;

    const QList<HidDeviceInfo> interfaces = HidBackend::instance().enumerate();
    // This loop only logs; channel selection happens in findChannelPair.
    for (const HidDeviceInfo &info : interfaces) {
        if (info.vendorId == vendorId && info.productId == m_wantedProductId)
            logInterface(info, vendorId, m_wantedProductId);
    }
    const std::optional<ChannelPair> pair = findChannelPair(interfaces, vendorId, m_wantedProductId);
    if (!pair) {
        qDebug() << "610: no mouse offers both feature channels";
        return false;
    }

    std::shared_ptr<HidConnection> command = HidBackend::instance().open(pair->command.path);
    // When both channels share a path, one connection is shared instead of opening the path twice.
    std::shared_ptr<HidConnection> data = pair->data.path == pair->command.path
                                              ? command
                                              : std::shared_ptr<HidConnection>(
                                                  HidBackend::instance().open(pair->data.path));
    // Neither channel is stored on failure, and the shared_ptr releases any connection that did
    // open.
    if (!command || !data) {
        qDebug().noquote() << "read:" << pair->command.path << bool(command) << "write:"
                           << pair->data.path << bool(data) << "error" << lastErrorCode();
        return false;
    }
    m_command = OpenChannel{pair->command, command};
    m_data = OpenChannel{pair->data, data};
    m_versionNumber = pair->releaseNumber;
    return true;
}

void USBDriver_610::UnInitDevice()
{
    CloseChannels();
}

void USBDriver_610::CloseChannels()
{
    m_command = OpenChannel();
    m_data = OpenChannel();
}

void USBDriver_610::SetVidPid(USHORT productId, USHORT vendorId)
{
    // The product id comes first in the parameter list.
    m_wantedProductId = productId;
    m_wantedVendorId = vendorId;
}

// --- transfers --------------------------------------------------------------

bool USBDriver_610::SetFeatureReport(Channel which, const QByteArray &body)
{
    const OpenChannel &target = channel(which);
    // Byte 0 holds the report id, so the body must be shorter than the report. A 6-byte report
    // takes at most 5 body bytes.
    if (!target.connection || body.isEmpty() || body.size() >= target.info.featureLength)
        return false;
    // The rest of the report is zero-padded.
    QByteArray report(target.info.featureLength, '\0');
    report[0] = char(target.info.reportId);
    report.replace(1, body.size(), body);
    if (!target.connection->setFeatureReport(report, kTransferTimeoutMs)) {
        qDebug().noquote() << "HidD_SetFeature fail: " << lastErrorCode();
        return false;
    }
    return true;
}

bool USBDriver_610::GetFeatureReport(Channel which, QByteArray &buffer, int length)
{
    const OpenChannel &target = channel(which);
    if (!target.connection || length <= 0 || length > target.info.featureLength)
        return false;
    // The whole report is fetched with its id in byte 0, then cut to the requested length. The
    // buffer keeps that id byte, which matches the DataReportByte positions.
    QByteArray report(target.info.featureLength, '\0');
    report[0] = char(target.info.reportId);
    if (!target.connection->getFeatureReport(report, kTransferTimeoutMs)) {
        qDebug().noquote() << QString::asprintf("HidD_GetFeature Failed, Error Code %d\n",
                                                lastErrorCode());
        return false;
    }
    buffer = report.left(length);
    return true;
}

bool USBDriver_610::WriteCommand(Channel which, const QByteArray &body)
{
    return SetFeatureReport(which, body);
}

bool USBDriver_610::ReadCommand(Channel which, QByteArray &buffer, int length)
{
    return GetFeatureReport(which, buffer, length);
}

bool USBDriver_610::request(const QByteArray &body, QByteArray &reply)
{
    if (!WriteCommand(Channel::Command, body))
        return false;
    if (!ReadCommand(Channel::Data, reply, kDataReportLength))
        return false;
    // A reply that does not echo the command, such as a stale one, fails the request instead of
    // being accepted. Byte 0 of every request body is its command.
    if (!isReplyTo(reply, quint8(body.at(0)))) {
        qDebug().noquote() << "610: the reply to" << hex(quint8(body.at(0))) << "came as"
                           << reply.left(ReplyBlock).toHex(' ');
        return false;
    }
    return true;
}

bool USBDriver_610::writeAndWait(const QByteArray &body, int statusIndex)
{
    if (!WriteCommand(Channel::Data, body))
        return false;
    // Pauses before the first status query. The status value itself is discarded; only success
    // counts.
    m_clock.sleep(kWriteSettleMs);
    quint8 status = 0;
    return GetStatus(status, statusIndex);
}

bool USBDriver_610::GetStatus(quint8 &status, int statusIndex)
{
    qDebug() << "GetStatus";
    // Status 0 means the mouse has finished. A nonzero status is retried after a pause, while an
    // invalid reply ends the wait at once.
    for (int attempt = 0; attempt < kStatusAttempts; ++attempt) {
        if (!WriteCommand(Channel::Command, statusRequest()))
            return false;
        QByteArray reply;
        // Eight bytes are enough to cover bytes 0 to 7 of a status reply.
        if (!ReadCommand(Channel::Data, reply, ReplyBlock))
            return false;
        // Only the first query treats the not-ready byte as a failure.
        const std::optional<quint8> value = statusOf(reply, statusIndex, attempt == 0);
        if (!value) {
            qDebug().noquote() << "610: no valid status reply:" << reply.toHex(' ');
            return false;
        }
        status = *value;
        if (status == 0)
            return true;
        m_clock.sleep(kStatusRetryMs);
    }
    qDebug() << "610: status" << statusIndex << "still" << status << "after" << kStatusAttempts
             << "queries";
    return false;
}

// --- profile ------------------------------------------------------------------

bool USBDriver_610::VerifyAndSealProfile(quint8 *image)
{
    const int type = mouseType();
    const ModelCheckOutcome check =
        checkModelRegion(image, m_adjustment, type, installedProfileCheck());
    // A type without a configured check passes and is still sealed.
    if (check.result == ModelCheckOutcome::NotConfigured) {
        qDebug().noquote() << "610: no model check configured for" << profileCheckKey(type)
                           << "- the profile passes";
    } else {
        qDebug().noquote() << QStringLiteral("crcNumber VALUE %1 %2 %3")
                                  .arg(hex(image[ModelCheckLeftOut]), hex(check.low),
                                       hex(check.high));
        // A failing image returns before sealing and is left as it was.
        if (check.result == ModelCheckOutcome::Failed) {
            qWarning().noquote() << "610: the profile fails the model check of"
                                 << profileCheckKey(type);
            return false;
        }
    }
    // The seal always uses m_adjustment, the bytes of the last profile read.
    sealProfile(image, m_adjustment);
    qDebug().noquote() << QStringLiteral("ccrNumber %1 %2")
                              .arg(hex(image[ChecksumLow]), hex(image[ChecksumHigh]));
    return true;
}

bool USBDriver_610::GetProfileData(QByteArray &profile)
{
    QByteArray reply;
    qDebug() << "GetProfileData len:" << m_data.info.featureLength << 1;
    if (!request(readProfileRequest(), reply))
        return false;
    QByteArray image = replyBlock(reply);
    if (image.isEmpty())
        return false;
    profile = image.left(kProfileLength);
    // This must come before the check, because VerifyAndSealProfile reads m_adjustment.
    m_adjustment = Adjustment{quint8(image.at(AdjustmentSign)), quint8(image.at(AdjustmentValue))};
    // profile is already filled and m_image is replaced even when the check fails; only
    // m_hasProfile records the failure.
    m_hasProfile = VerifyAndSealProfile(reinterpret_cast<quint8 *>(image.data()));
    m_image = image;
    return m_hasProfile;
}

bool USBDriver_610::SetProfileData(const QByteArray &profile)
{
    // The profile must be exactly 476 bytes, bytes 0 to 475.
    if (profile.size() != kProfileLength) {
        qWarning() << "610: a profile of" << profile.size() << "bytes is not written";
        return false;
    }
    if (!m_hasProfile) {
        qWarning() << "610: no profile was read from this mouse; nothing is written";
        return false;
    }
    // Bytes 476 onward come from the last read, so echo bytes 481 to 503 go back as the mouse gave
    // them.
    QByteArray image = m_image;
    image.replace(0, kProfileLength, profile);
    QByteArray body = profileWriteBody(image);
    qDebug() << "SetProfileData+++++";
    // The image sits at offset 7 in the body, so the check and the seal run on the body's copy.
    if (!VerifyAndSealProfile(reinterpret_cast<quint8 *>(body.data()) + kWriteHeaderLength))
        return false;
    if (!writeAndWait(body, StatusProfile))
        return false;
    // The held image is updated only after the status wait succeeds.
    m_image.replace(0, kProfileLength, profile);
    return true;
}

// --- macros -------------------------------------------------------------------

bool USBDriver_610::parseMacroBlock(const QByteArray &reply, GunShootMacro &macro)
{
    const std::optional<GunShootMacro> decoded = decodeMacroReply(reply);
    if (!decoded)
        return false;
    macro = *decoded;
    return true;
}

bool USBDriver_610::ReadOneMacro(quint8 macroIndex, GunShootMacro &macro)
{
    QByteArray reply;
    if (!request(readMacroRequest(macroIndex), reply))
        return false;
    GunShootMacro decoded;
    // An empty slot fails in the same way as a bad reply.
    if (!parseMacroBlock(reply, decoded))
        return false;
    m_clock.sleep(kMacroReadSettleMs);
    quint8 status = 0;
    if (!GetStatus(status, StatusMacro))
        return false;
    // The caller's macro is assigned only after the status wait succeeds.
    macro = decoded;
    return true;
}

bool USBDriver_610::SetMacroStruct(const GunShootMacro &macro, quint8 macroIndex)
{
    // Fails for more than 511 items.
    const std::optional<QByteArray> block = encodeMacroBlock(macro);
    if (!block) {
        qWarning() << "610: a macro of" << macro.items.size() << "items does not fit; not written";
        return false;
    }
    for (const GunShootMacroItem &item : macro.items)
        qDebug().noquote() << QStringLiteral("item: %1 %2").arg(hex(item.first), hex(item.second));
    qDebug() << "SetMacroStruct" << "MacroItemLength" << macro.items.size() * 2;
    return writeAndWait(blockWriteBody(CmdWriteMacro, macroIndex, *block), StatusMacro);
}

// --- picture block --------------------------------------------------------------

bool USBDriver_610::WriteDataBlock(const QByteArray &block)
{
    // The block must be exactly 1024 bytes.
    if (block.size() != kBlockLength)
        return false;
    return writeAndWait(blockWriteBody(CmdWritePicture, kPictureArgument, block), StatusPicture);
}

bool USBDriver_610::ReadDataBlock(QByteArray &block)
{
    QByteArray reply;
    if (!request(readPictureRequest(), reply))
        return false;
    // Empty when the reply is shorter than 1032 bytes.
    block = replyBlock(reply);
    return !block.isEmpty();
}
