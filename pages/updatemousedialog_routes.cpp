// The firmware update dialog's three routes and the end of the burner.

#include "pages/updatemousedialog.h"

#include "common/programstarter.h"
#include "common/trace.h"
#include "vocabulary/warnings.h"
#include "config/filehelpers.h"
#include "config/firmwarepaths.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/modelpredicates.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/logging.h"

#include <QFileInfo>
#include <QMetaMethod>
#include <QPushButton>

void UpdateMouseDialog::slot_runUpdateExe()
{
    // A boot device takes only its own line's firmware, through that line's
    // route; nothing else is started for it (the chosen model is of that
    // line or none).
    if (isForBootDevice() && !bootDeviceTakesModel(m_openProductId, m_mouseType))
        return;
    if (isKR740Line(m_mouseType))
        runReceiverLineUpdate();
    else if (isK516Line(m_mouseType))
        runBurner();
    else if (isKR610Line(m_mouseType))
        runSecondBrandUpdater();
}

void UpdateMouseDialog::runReceiverLineUpdate()
{
    lockUpdateButton();
    emit sig_UpdateFirmwareZemko(receiverLineImagePath(m_mouseType, m_isLocalUpdateState),
                                 getMouseTypeFolderName(m_mouseType).toLower());
}

// --- The burner ------------------------------------------------------------------------------

void UpdateMouseDialog::runBurner()
{
    emit sig_IsHideMainWindow(true);
    const QString source = modelFirmwareFolder(m_mouseType, true);
    const QString work = burnerWorkFolder();
    qCDebug(lcUi) << "update path" << source;
    // The burner works on copies of the model's files; without all three it
    // would burn whatever an earlier run left.
    QStringList failed;
    for (const QString &name : burnerFileNames()) {
        if (!copyFile(QFileInfo(source + name), QFileInfo(work + name), true))
            failed << name;
    }
    if (!failed.isEmpty()) {
        qCWarning(lcUi).noquote() << "burner files not copied from" << source << ":"
                                  << failed.join(QStringLiteral(", "));
        emit sig_IsHideMainWindow(false);
        slot_UpdateButtonEnable();
        emit sig_ShowWarningDialog(WarningUpdateFailed);
        return;
    }
    lockUpdateButton();
    ProgramRun *burner = ProgramStarter::instance()->startChild(Program::Burner, {}, work, this);
    m_burner = burner;
    connect(burner, &ProgramRun::ended, this, &UpdateMouseDialog::burnerEnded);
    qCDebug(lcUi) << "UpdateMouseDialog::slot_runUpdateExe" << work;
}

void UpdateMouseDialog::burnerEnded(bool started, int exitCode)
{
    if (!started) {
        // Counts as ended, without the product id write.
        qCWarning(lcUi) << "the burner could not be started:" << programFilePath(Program::Burner);
        emit sig_IsHideMainWindow(false);
        emit sig_ShowWarningDialog(WarningUpdateFailed);
        emit sig_ReloadMouse();
        close();
        return;
    }
    slot_tesselProcessFinished(exitCode, QProcess::NormalExit);
}

void UpdateMouseDialog::slot_tesselProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    Q_UNUSED(exitCode)
    Q_UNUSED(exitStatus)
    qCDebug(lcUi) << "烧录完毕，写入PID";
    // The model chosen here set the id; the open mouse's type may be another.
    const bool writesId = isK516LineButK516C(m_mouseType)
                          && isSignalConnected(
                              QMetaMethod::fromSignal(&UpdateMouseDialog::sig_WriteProductId));
    if (!writesId) {
        finishBurnerRoute();
        return;
    }
    m_waitingForProductId = true;
    emit sig_WriteProductId(m_productId);
}

void UpdateMouseDialog::slot_ProductIdWritten(bool ok)
{
    if (!m_waitingForProductId)
        return;
    m_waitingForProductId = false;
    qCDebug(lcUi) << "product id written:" << ok;
    finishBurnerRoute();
}

void UpdateMouseDialog::finishBurnerRoute()
{
    qCDebug(lcUi) << "slot_tesselProcessFinished";
    emit sig_IsHideMainWindow(false);
    emit sig_ReloadMouse();
    close();
}

// --- The second brand's updater --------------------------------------------------------------

void UpdateMouseDialog::runSecondBrandUpdater()
{
    lockUpdateButton();
    startCountdown();
    const QString folder = modelFirmwareFolder(m_mouseType, m_isLocalUpdateState);
    printTimeDebug(QStringLiteral("runUpdateExe ") + programFilePath(Program::Updater) + QStringLiteral(" in ")
                   + folder);
    const bool started = ProgramStarter::instance()->startDetachedIn(Program::Updater, {}, folder);
    printTimeDebug(started ? QStringLiteral("runUpdateExe ok1") : QStringLiteral("runUpdateExe fail1"));
    if (started)
        return;
    // Nothing updates the mouse: the dialog stays open with its button
    // usable again, and warning 7 tells the user, as on the burner's route.
    qCWarning(lcUi) << "the updater could not be started:" << programFilePath(Program::Updater);
    stopCountdown();
    slot_UpdateButtonEnable();
    emit sig_ShowWarningDialog(WarningUpdateFailed);
}
