// The device worker's settings writes, page refreshes and configuration
// loads (opening is in dcdatahandle.cpp, firmware updates in
// dcdatahandle_firmware.cpp).

#include "device/dcdatahandle.h"

#include "vocabulary/logging.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/appsettings.h"
#include "common/gsmtipsctl.h"
#include "common/trace.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "config/paths.h"
#include "vocabulary/enumtexts.h"
#include "device/firmware/fwupdate.h"
#include "vocabulary/modelpredicates.h"
#include "vocabulary/modeltable.h"
#include "device/usbdrivermanger.h"

#include <QDebug>
#include <QFile>

#include <iterator>

namespace Names = AnalyticsEventNames;

namespace {

// Usage-event words and the tip shown when a configuration file cannot be renamed, with its
// display time in milliseconds.
const QString kEventReadOrWriteFailed = QStringLiteral("读取或写入鼠标数据失败");
const QString kEventFactoryReset = QStringLiteral("恢复出厂设置");
const QString kTipFileWriteFailed = QStringLiteral("文件写入失败");
constexpr int kTipMilliseconds = 2000;

} // namespace

// --- Usage-event words ------------------------------------------------------------

QString DCDataHandle::lightModeEventName(int mode)
{
    // The light mode number is the index into this list; a mode outside 0 to 5 gives the
    // placeholder word.
    static const QString names[] = {
        QStringLiteral("关闭灯光"), QStringLiteral("灯光常亮"),   QStringLiteral("呼吸模式"),
        QStringLiteral("Apm呼吸模式"), QStringLiteral("光谱循环"), QStringLiteral("幻彩模式"),
    };
    if (mode < 0 || mode >= int(std::size(names)))
        return QStringLiteral("???");
    return names[mode];
}

QString DCDataHandle::colourEventLabel(COLORREF colour)
{
    // Builds a label from the colour's three components, for example a colour whose components are
    // 255, 128 and 0 gives "(255,128,0)".
    return QStringLiteral("(%1,%2,%3)")
        .arg(colourRed(colour))
        .arg(colourGreen(colour))
        .arg(colourBlue(colour));
}

QString DCDataHandle::lightZoneLabel(const QString &action, bool isWheelLight)
{
    // The suffix tells the wheel light from the logo light, so one event word covers both zones.
    return action + (isWheelLight ? QStringLiteral("_滚轮") : QStringLiteral("_Logo"));
}

void DCDataHandle::sendZoneEvent(const QString &action, bool isWheelLight, const QString &label)
{
    sendOperationEventToGA(lightZoneLabel(action, isWheelLight), label);
}

// --- Failures and the common write flow ------------------------------------------

void DCDataHandle::warningReadOrWriteError()
{
    // Resets the battery filter, shows the read-or-write warning, and once the manager's failure
    // count reaches kRepairOfferFailureCount also opens the update widget offering a repair.
    m_batteryFilter.setStartMode();
    emit sig_ShowWarningDialog(WarningReadOrWrite);
    if (m_pUSBDriverManger
        && m_pUSBDriverManger->GetFailureCount() >= kRepairOfferFailureCount)
        emit sig_ShowUpdateWidget(true, true, currentMouseType(), false);
    sendOperationEventToGA(kEventReadOrWriteFailed, modelFolderName());
}

bool DCDataHandle::runManagerRequest(const std::function<bool()> &operation)
{
    // The refusal flag is cleared first so that wasRefused afterwards describes only this request.
    // Callers have already checked that the manager is not null.
    m_pUSBDriverManger->clearRefusal();
    if (operation())
        return true;
    // A refused request sent nothing and changed nothing; the manager logged
    // why. Warning 32 asks the user to wake the mouse: it is kept for
    // transfers that failed.
    if (m_pUSBDriverManger->wasRefused())
        qCDebug(lcDevice) << "the request was refused before anything was sent";
    else
        warningReadOrWriteError();
    return false;
}

void DCDataHandle::runWrite(const std::function<bool()> &operation,
                            const std::function<void(bool)> &after)
{
    // The loading dialog brackets both the request and the follow-up; after, when given, runs on
    // success and on failure and receives the outcome.
    emit sig_ShowLoadingDialog();
    const bool ok = runManagerRequest(operation);
    if (after)
        after(ok);
    emit sig_EndLoadingDialog();
}

// Copies the macro stored at macroPath into the selected configuration file under key, so that the
// configuration keeps what was written to the mouse.
void DCDataHandle::storeMacroInSelectedConfig(int key, const QString &macroPath)
{
    // Configuration 0 is the read-only template; below it nothing is selected.
    const int configNumber = m_configNumber.load();
    if (configNumber < 1) {
        qCDebug(lcDevice) << "no configuration selected: macro" << macroPath << "not stored";
        return;
    }
    const MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(macroPath);
    // A failed write is logged, with its path, by the writer.
    JsonHandle::saveMacroToConfigFile(configNumber, key, macro, currentMouseType());
}

// --- Settings writes -----------------------------------------------------------------

void DCDataHandle::slot_ChangeUsbReportRate(int value)
{
    if (!m_pUSBDriverManger)
        return;
    // The lambdas capture by reference, which is enough because runWrite calls both before it
    // returns. The usage event is sent whatever the outcome.
    runWrite([&] { return m_pUSBDriverManger->SetReportRate(value, m_currentProfile); },
             [&](bool) { sendOperationEventToGA(Names::ChangeReportRate, reportRateEventWord(value)); });
}

// The CPI levels and their enabled flags are written to the current profile; the follow-up only
// logs the outcome.
void DCDataHandle::slot_setCPIListValueOnMouse(QList<DWORD> dwordList, QList<BOOL> enableStateList)
{
    if (!m_pUSBDriverManger)
        return;
    runWrite(
        [&] {
            return m_pUSBDriverManger->SetCPIListValue(dwordList, enableStateList,
                                                       m_currentProfile);
        },
        [](bool ok) {
            qCDebug(lcDevice) << (ok ? "slot_setDPIValueOnMouse is True" : "slot_setDPIValueOnMouse is False");
        });
}

void DCDataHandle::slot_SetMouseColor(bool isWheelLightChange, COLORREF color)
{
    if (!m_pUSBDriverManger)
        return;
    runWrite(
        [&] {
            qCDebug(lcDevice) << "slot_SetMouseColor";
            return m_pUSBDriverManger->SetMouseColor(isWheelLightChange, color, m_currentProfile);
        },
        [&](bool) {
            // The follow-up ignores the outcome: the colour event is sent and the page is told
            // about the requested colour after every attempt.
            sendZoneEvent(Names::ChangeColour, isWheelLightChange, colourEventLabel(color));
            emit sig_RefreashMouseColorOnPage(isWheelLightChange, color);
        });
}

void DCDataHandle::slot_setMouseLightMode(bool isWheelLightChange, int value)
{
    if (!m_pUSBDriverManger)
        return;
    // Traced on entry, then written like the other light settings; the page is told about the
    // requested mode whatever the outcome.
    printFunctionStep(QStringLiteral("slot_setMouseLightMode"), TraceEnter);
    runWrite(
        [&] {
            return m_pUSBDriverManger->SetMouseLightMode(isWheelLightChange, value,
                                                         m_currentProfile);
        },
        [&](bool) {
            sendZoneEvent(Names::ChangeLightMode, isWheelLightChange, lightModeEventName(value));
            emit sig_RefreashMouseLightModeOnPage(isWheelLightChange, value);
        });
}

void DCDataHandle::slot_MouseContinueLightDegree(bool isWheelLightChange, int value)
{
    if (!m_pUSBDriverManger)
        return;
    runWrite(
        [&] {
            return m_pUSBDriverManger->SetMouseContinueLightDegree(isWheelLightChange, value,
                                                                   m_currentProfile);
        },
        [&](bool) {
            // The brightness value itself is the event label, so brightness 7 is sent as "7".
            sendZoneEvent(Names::ChangeSteadyLightBrightness, isWheelLightChange,
                          QString::number(value));
            emit sig_RefreashMouseContinueLightDegreeOnPage(isWheelLightChange, value);
        });
}

void DCDataHandle::slot_MouseBreathSpeed(bool isWheelLightChange, int value)
{
    if (!m_pUSBDriverManger)
        return;
    runWrite(
        [&] {
            return m_pUSBDriverManger->SetMouseBreathSpeed(isWheelLightChange, value,
                                                           m_currentProfile);
        },
        [&](bool) {
            // As with brightness, the speed number itself is the event label.
            sendZoneEvent(Names::ChangeBreathingSpeed, isWheelLightChange, QString::number(value));
            emit sig_RefreashMouseBreathRateOnPage(isWheelLightChange, value);
        });
}

void DCDataHandle::slot_ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType)
{
    if (!m_pUSBDriverManger)
        return;
    runWrite(
        [&] {
            return m_pUSBDriverManger->ChangeButtonToKey(button, int(vkCode), modifyKey,
                                                         changeType, m_currentProfile);
        },
        [&](bool ok) {
            if (!ok)
                qCDebug(lcDevice) << "slot_ChangeButtonToKey failed";
            // The button list is rebuilt from the configuration file on both outcomes, so the page
            // shows what that file holds.
            refreshButtonList();
        });
}

void DCDataHandle::slot_WriteSingleMacro(int button, QString path)
{
    if (!m_pUSBDriverManger)
        return;
    runWrite([&] { return m_pUSBDriverManger->WriteSingleMacro(button, path); },
             [&](bool ok) {
                 if (!ok) {
                     qCDebug(lcDevice) << "slot_WriteSingleMacro False";
                     return;
                 }
                 qCDebug(lcDevice) << "slot_WriteSingleMacro True";
                 // Only a macro the mouse took is copied into the selected configuration and shown
                 // in the button list.
                 storeMacroInSelectedConfig(button, path);
                 refreshButtonList();
             });
}

void DCDataHandle::slot_SetOLEDScreenpParameter(int behaviour)
{
    if (!m_pUSBDriverManger)
        return;
    runWrite([&] { return m_pUSBDriverManger->SetOLEDScreenParameter(behaviour); });
}

void DCDataHandle::slot_SetOLEDScreenLightIntensity(int intensity)
{
    if (!m_pUSBDriverManger)
        return;
    runWrite([&] { return m_pUSBDriverManger->SetOLEDScreenLightIntensity(intensity); });
}

void DCDataHandle::slot_WriteListMacro(QStringList macroList)
{
    if (!m_pUSBDriverManger)
        return;
    runWrite([&] { return m_pUSBDriverManger->WriteListMacro(macroList); },
             [&](bool ok) {
                 if (!ok)
                     return;
                 for (int i = 0; i < macroList.size(); ++i)
                     storeMacroInSelectedConfig(kFirstListMacroKey + i, macroList.at(i));
                 refreshButtonList();
                 emit sig_ShowWarningDialog(WarningListMacroWritten);
             });
}

void DCDataHandle::slot_WriteImageToMouse(QString configNumber)
{
    if (!m_pUSBDriverManger)
        return;
    runWrite(
        [&] {
            return m_pUSBDriverManger->writeImageToMouse(currentMouseType(), configNumber, 0, 1);
        },
        [&](bool ok) {
            if (!ok) {
                qCDebug(lcDevice) << "slot_WriteImageToMouse False";
                return;
            }
            // After a successful write the page reloads the OLED behaviour and brightness from the
            // manager.
            setOLEDPointerAndLightIntensityOnPage();
            qCDebug(lcDevice) << "slot_WriteImageToMouse True";
        });
}

void DCDataHandle::slotSetMouseSilentHeigh(int value)
{
    if (!m_pUSBDriverManger)
        return;
    // A failed write is reported like every other settings write.
    runWrite([&] { return m_pUSBDriverManger->SetSilentHeight(value, m_currentProfile); });
}

// Deliberately empty.
void DCDataHandle::SetSilentHeightOnPage()
{
    // No page shows the lift-off height (its row on the report-rate page is
    // disabled), so the mouse is not asked for it.
}

void DCDataHandle::slot_removeOldTxtFile()
{
    // Does nothing without a manager.
    if (m_pUSBDriverManger)
        m_pUSBDriverManger->RemoveOldTxtFile();
}

void DCDataHandle::slot_TurnNewFileToOldFile()
{
    qCDebug(lcDevice) << "slot_TurnNewFileToOldFile Start";
    // Only signals that the file upload should start; the work happens in whatever receives the
    // signal.
    emit sig_StartToUploadFile();
    qCDebug(lcDevice) << "slot_TurnNewFileToOldFile End";
}

int DCDataHandle::getOLEDScreenLightIntensity()
{
    // Without a manager the brightness reads as 0.
    return m_pUSBDriverManger ? m_pUSBDriverManger->getOLEDScreenLightIntensity() : 0;
}

// --- Pages ------------------------------------------------------------------------------

void DCDataHandle::setCPIValueOnPage()
{
    QList<DWORD> values;
    QList<BOOL> enabled;
    // The CPI values come from the selected configuration file, not from the mouse.
    JsonHandle::getDPIPageValue(values, enabled, currentMouseType(), m_configNumber.load());
    emit sig_SetCurrentDPIListValue(values, enabled);
}

void DCDataHandle::setUsbReportRateOnPage()
{
    emit sig_SetCurrentReportRate(
        JsonHandle::getReportRate(currentMouseType(), m_configNumber.load()));
}

void DCDataHandle::setLightParameterOnPage()
{
    emit sig_SetLightParameterOnPage(
        JsonHandle::getLightStructFromConfigFile(currentMouseType(), m_configNumber.load()));
}

void DCDataHandle::setOLEDPointerAndLightIntensityOnPage()
{
    printFunctionStep(QStringLiteral("setOLEDPointerAndLightIntensityOnPage"), TraceEnter);
    // Unlike the other page refreshes, these two values come from the manager, so a manager must
    // exist; both callers check for one first.
    emit sig_SetOLEDPointerAndLightIntensityOnPage(
        m_pUSBDriverManger->GetOLEDScreenParameter(),
        m_pUSBDriverManger->getOLEDScreenLightIntensity());
}

void DCDataHandle::refreshButtonList()
{
    emit sig_RefreashMouseButtonDataList(
        JsonHandle::getMouseButtonDisplayStringList(currentMouseType(), m_configNumber.load()));
}

void DCDataHandle::setPageData()
{
    if (!m_pUSBDriverManger)
        return;
    emit sig_ShowLoadingDialog();
    const int configNumber = m_configNumber.load();
    // A negative or unknown configuration id skips every refresh; only the loading dialog is shown
    // and closed.
    if (configNumber >= 0 && MouseConfigControl::configIdExists(configNumber, currentMouseType())) {
        qCDebug(lcDevice) << "setPageData" << m_pUSBDriverManger.get();
        setOLEDPointerAndLightIntensityOnPage();
        setCPIValueOnPage();
        setUsbReportRateOnPage();
        setLightParameterOnPage();
        refreshButtonList();
    }
    emit sig_EndLoadingDialog();
}

// --- Configurations -----------------------------------------------------------------------

void DCDataHandle::slot_LoadLocalConfigFileAndWriteIntoMouse(int number)
{
    if (!m_pUSBDriverManger)
        return;
    emit sig_ShowLoadingDialog();
    // SetConfigFileIntoMouseByNumber selects the same number again and opens its own loading
    // dialog inside this one.
    selectConfiguration(number);
    qCDebug(lcDevice) << "slot_LoadLocalConfigFileAndWriteIntoMouse m_configNumber" << m_configNumber.load();
    SetConfigFileIntoMouseByNumber(number);
    const int type = currentMouseType();
    // Only models with a screen that is set to show the user picture also get that configuration's
    // picture written.
    if (hasScreen(type) && m_pUSBDriverManger->GetOLEDScreenParameter() == ShowUserPicture)
        slot_WriteImageToMouse(QString::number(number));
    emit sig_EndLoadingDialog();
}

void DCDataHandle::SetConfigFileIntoMouseByNumber(int number)
{
    if (!m_pUSBDriverManger)
        return;
    const QString trace = QStringLiteral("setConfigFile");
    emit sig_ShowLoadingDialog();
    printFunctionValue(trace, QStringLiteral("SetConfigureNumber"));
    // Loading a configuration selects it: the controller hands the id to
    // every holder, the manager included.
    selectConfiguration(number);
    printFunctionValue(trace, QStringLiteral("SetConfigFileIntoMouseByNumber"));
    // A configuration the mouse did not take must not look loaded.
    runManagerRequest([&] { return m_pUSBDriverManger->LoadConfigFileByNumber(number); });
    printFunctionStep(trace, TraceEnter);
    setPageData();
    emit sig_EndLoadingDialog();
}

void DCDataHandle::slot_ResetConfigToOriginal()
{
    if (!m_pUSBDriverManger)
        return;
    qCDebug(lcDevice) << "DCDataHandle::slot_ResetConfigToOriginal";
    sendOperationEventToGA(kEventFactoryReset, QString());
    emit sig_ShowLoadingDialog();
    const int type = currentMouseType();
    // When the mouse did not take the template the record does not hold it:
    // saving it would overwrite the configurations with other settings.
    if (runManagerRequest([&] { return m_pUSBDriverManger->LoadConfigFileByNumber(0); })) {
        // Configurations 1 to kResetConfigurationCount each get the template settings now held by
        // the manager, and each one's picture file is deleted.
        for (int n = 1; n <= kResetConfigurationCount; ++n) {
            m_pUSBDriverManger->SaveConfigFileByConfigureNumber(n);
            const QString picture = getCurrentPicturePath(type, QString::number(n));
            qCDebug(lcDevice) << "slot_ResetConfigToOriginal" << picture;
            QFile::remove(picture);
        }
        // The KR610 gets the picture of configuration 0, the template.
        if (isKR610(type))
            slot_WriteImageToMouse(QStringLiteral("0"));
    }
    // The reset rewrote files, not the choice: the selection stays, and every
    // holder is brought into line with it.
    selectConfiguration(m_configNumber.load());
    printFunctionStep(QStringLiteral("slot_ResetConfigToOriginal"), TraceEnter);
    setPageData();
    emit sig_EndLoadingDialog();
}

void DCDataHandle::slot_SaveProfileToConfig1()
{
    if (!m_pUSBDriverManger)
        return;
    MouseConfigControl *control = MouseConfigControl::instance();
    const QString name = MouseConfigControl::kDefaultConfigName;
    const int type = currentMouseType();
    emit sig_ShowLoadingDialog();
    // The default configuration is created only when no configuration of that name exists for this
    // model; a failed creation ends here.
    if (!MouseConfigControl::configNameExists(name, type)
        && control->addConfigFromDefault(name, false).localId < 0) {
        qCDebug(lcDevice) << "生成默认配置文件失败";
        emit sig_EndLoadingDialog();
        return;
    }
    // Looking the id up by name covers both a configuration that already existed and one created
    // just now.
    const int id = MouseConfigControl::getConfigIdByName(name, type);
    if (id < 0) {
        qCDebug(lcDevice) << "生成默认配置文件失败";
        emit sig_EndLoadingDialog();
        return;
    }
    selectConfiguration(id);
    // The record holds what was read from the mouse.
    m_pUSBDriverManger->SaveConfigFileByConfigureNumber(id);
    printFunctionStep(QStringLiteral("slot_SaveProfileToConfig1"), TraceEnter);
    setPageData();
    // The configuration's name is written into its JSON file; the lambda returning true lets
    // update write the file.
    const bool named = JsonHandle::update(getConfigJsonFilePath(type, id),
                                          [&name](QJsonObject &object) {
                                              object.insert(JsonHandle::kConfigName, name);
                                              return true;
                                          });
    if (!named) {
        // The writer logged the failure with the file's path.
        GSMTipsCtl::instance()->showTips(kTipFileWriteFailed, GSMDialogTipsFail,
                                         kTipMilliseconds);
    }
    // The control is told of the selection only after the file is saved and named.
    control->selectConfigById(id, false);
    emit sig_EndLoadingDialog();
}
