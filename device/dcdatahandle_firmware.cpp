// The device worker's firmware update by cable (the rest of the class is in
// dcdatahandle.cpp and dcdatahandle_settings.cpp).

#include "device/dcdatahandle.h"

#include "vocabulary/logging.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/appsettings.h"
#include "common/trace.h"
#include "device/firmware/fwupdate.h"
#include "vocabulary/enumtexts.h"
#include "vocabulary/modeltable.h"

#include <QDebug>

namespace Names = AnalyticsEventNames;

namespace {

const QString kEventUpdateResult = QStringLiteral("固件更新结果");

} // namespace

// --- Firmware -----------------------------------------------------------------------------

void DCDataHandle::slot_UpdateFirmwareZemko(QString path, QString mouseType)
{
    // The flag is raised before the refusals are checked and lowered on every return, so other
    // threads see a request in progress for its whole run.
    m_updatingFirmware.store(true);
    qCDebug(lcDevice) << "slot_UpdateFirmwareZemko" << path << mouseType;
    // Refused requests count too. With the limit of 35, the 36th request is the first refused.
    ++m_firmwareUpdateRequests;
    printFunctionValue(QStringLiteral("UpdateTimes"), QString::number(m_firmwareUpdateRequests));
    if (m_firmwareUpdateRequests > kMaxFirmwareUpdateRequests) {
        emit sig_ShowWarningDialog(WarningTooManyUpdates);
        m_updatingFirmware.store(false);
        return;
    }
    emit sig_StopCheckDeviceTimer();
    // The check timer stopped just above is restarted on this refusal.
    if (m_pUSBDriverManger && m_throughReceiver) {
        // The firmware goes in by cable only.
        emit sig_StartCheckDeviceTimer();
        emit sig_CloseUpdateMouseDialog();
        emit sig_ShowWarningDialog(WarningUpdateThroughReceiver);
        m_updatingFirmware.store(false);
        return;
    }
    // By cable, or with only the boot loader present: the engine finds the
    // mouse or its loader by itself, no device needs to be open.
    FirmwareUpdate(path, mouseType);
    m_updatingFirmware.store(false);
}

void DCDataHandle::FirmwareUpdate(const QString &path, const QString &mouseType)
{
    qCDebug(lcDevice) << "FirmwareUpdate" << path;
    emit sig_ShowWarningDialog(WarningUpdateRunning);
    m_fwUpdate = std::make_unique<FwUpdate>(m_clock);
    const quint16 vendorId = AppSettings::current().vendorId;
    const ModelInfo *model = findModelByType(mouseTypeFromString(mouseType));
    // Only KR740-line models get the cable and boot-loader ids; others rely on the engine's own
    // lookup.
    if (model && model->line == ModelLine::KR740)
        m_fwUpdate->setDeviceIds(cableDeviceText(*model, vendorId),
                                 FwUpdate::bootLoaderText(vendorId));

    bool result = false;
    // The engine is made on this thread, so these automatic connections are direct and emitting
    // sig_Update runs the whole update before the next line.
    connect(this, &DCDataHandle::sig_Update, m_fwUpdate.get(), &FwUpdate::slotUpdate);
    connect(m_fwUpdate.get(), &FwUpdate::sigPercent, this, &DCDataHandle::onFirmwarePercent);
    // The lambda writes the local result by reference. This works only because the run completes
    // inside the emit and the engine, with its connections, is destroyed before the function
    // returns.
    connect(m_fwUpdate.get(), &FwUpdate::sigUpdateResult, this,
            [&result](bool ok) { result = ok; });
    emit sig_Update(path);
    // The engine goes once its run has returned, never from its own signal.
    m_fwUpdate.reset();
    // The folder name labels the result event and is then cleared. A result arriving from the
    // manager's signal is labelled with the open model's folder.
    m_updateFolderName = mouseType;
    FirmWareUpdateResult(result);
    m_updateFolderName.clear();
}

void DCDataHandle::onFirmwarePercent(uint percent)
{
    qCDebug(lcDevice) << "updateFirmware740 percent" << percent;
    printFunctionValue(QStringLiteral("updateFirmware740 percent"), QString::number(percent));
    emit sig_ProcessVaule(int(percent));
}

void DCDataHandle::FirmWareUpdateResult(bool ok)
{
    qCDebug(lcDevice) << "FirmWareUpdateResult" << ok;
    // The 500 ms pause comes before the progress widget closes; after the check timer restarts, a
    // further 100 ms pause ends the step.
    m_clock.sleep(kUpdateResultWaitMs);
    emit sig_closeUpdatingWidget();
    const QString folder = m_updateFolderName.isEmpty() ? modelFolderName() : m_updateFolderName;
    if (ok) {
        printFunctionValue(QStringLiteral("firmWareUpdateResult"), QStringLiteral("TRUE"));
        emit sig_ShowWarningDialog(WarningUpdateSucceeded);
        emit sig_CloseUpdateMouseDialog();
        // The label joins the outcome word and the folder with an underscore.
        sendOperationEventToGA(kEventUpdateResult, Names::Success + QLatin1Char('_') + folder);
    } else {
        printFunctionValue(QStringLiteral("firmWareUpdateResult"), QStringLiteral("FALSE"));
        emit sig_ShowWarningDialog(WarningUpdateFailed);
        sendOperationEventToGA(kEventUpdateResult, Names::Failure + QLatin1Char('_') + folder);
    }
    emit sig_StartCheckDeviceTimer();
    m_clock.sleep(kAfterUpdateWaitMs);
}
