/*
 * Builds a device worker on its own thread and turns everything it emits into lines of one string
 * log. FacadeEventLog connects each facade signal, and the analytics object's noted signal, to
 * code running on the log's thread, so emissions from the device thread arrive queued and in
 * emission order. ScriptedManager stands in as the manager: its settings operations all answer
 * with one success flag and write an "op" line into the same log. FacadeRig writes the vendor id
 * into the settings file before making the facade, then moves the facade to its thread; run()
 * executes a request there and pumps this thread's queue, so the request's signals are logged
 * before it returns.
 */
#include "facaderig.h"
#include "testhelpers.h"

#include "common/appsettings.h"
#include "config/mouseconfigcontrol.h"
#include "config/templates.h"
#include "testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QString boolText(bool value)
{
    // Booleans appear as "1" or "0" in every log line, so tests compare short fixed strings.
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// --- FacadeEventLog --------------------------------------------------------------

void FacadeEventLog::attach(OrderedAnalytics *analytics)
{
    // noted is emitted on whichever thread sent the usage event; with the log on the thread that
    // built the rig, the automatic connection queues it, which keeps usage lines in order with the
    // facade's own signals.
    connect(analytics, &OrderedAnalytics::noted, this, &FacadeEventLog::add);
}

void FacadeEventLog::attach(DCDataHandle *facade)
{
    using F = DCDataHandle;
    // Each lambda has the log as its context object, so it runs on the log's thread. The
    // connections are made before the facade moves, but an automatic connection picks its type at
    // each emission, so emissions from the device thread are queued.
    auto note = [this](const QString &event) { events << event; };
    connect(facade, &F::sig_ShowLoadingDialog, this, [note] { note("show"); });
    connect(facade, &F::sig_EndLoadingDialog, this, [note] { note("end"); });
    connect(facade, &F::sig_ShowWarningDialog, this,
            [note](int number) { note(QStringLiteral("warning %1").arg(number)); });
    connect(facade, &F::sig_OpenDeviceResult, this, [note](bool result, int type, bool wireless) {
        // For example, a successful open of type 11 with wireless false logs "result 1 11 0".
        note(QStringLiteral("result %1 %2 %3").arg(boolText(result)).arg(type).arg(boolText(wireless)));
    });
    // The version is written in hex without padding, so 0x300 logs as "version 300".
    connect(facade, &F::sig_VersionNumber, this,
            [note](int version) { note(QStringLiteral("version %1").arg(version, 0, 16)); });
    connect(facade, &F::sig_SetCurrentDPIListValue, this,
            [note](QList<DWORD> values, QList<BOOL> enables) {
                // Both lists are rendered by the joined helper, with " / " between them.
                note(QStringLiteral("cpi %1 / %2").arg(joined(values), joined(enables)));
            });
    connect(facade, &F::sig_SetCurrentReportRate, this,
            [note](int rate) { note(QStringLiteral("rate %1").arg(rate)); });
    connect(facade, &F::sig_SetLightParameterOnPage, this, [this, note](LightColorParam light) {
        // The parameter itself is kept, so a test can check the last light values next to the bare
        // "light" line.
        lastLight = light;
        note(QStringLiteral("light"));
    });
    connect(facade, &F::sig_SetOLEDPointerAndLightIntensityOnPage, this,
            [note](int mode, int brightness) {
                note(QStringLiteral("screen %1 %2").arg(mode).arg(brightness));
            });
    connect(facade, &F::sig_RefreashMouseButtonDataList, this,
            [this, note](QList<MouseKeyStateAndString> buttons) {
                // The whole button list is kept as well; the log line records only its size.
                lastButtons = buttons;
                note(QStringLiteral("buttons %1").arg(buttons.size()));
            });
    connect(facade, &F::sig_RefreashMouseColorOnPage, this, [note](bool wheel, COLORREF colour) {
        // The colour is written as six zero-padded hex digits after the wheel flag, so 0xFF with
        // the wheel flag set logs as "colour 1 0000ff".
        note(QStringLiteral("colour %1 %2").arg(boolText(wheel)).arg(colour, 6, 16, QLatin1Char('0')));
    });
    connect(facade, &F::sig_RefreashMouseLightModeOnPage, this, [note](bool wheel, int value) {
        note(QStringLiteral("light mode %1 %2").arg(boolText(wheel)).arg(value));
    });
    connect(facade, &F::sig_RefreashMouseContinueLightDegreeOnPage, this,
            [note](bool wheel, int value) {
                note(QStringLiteral("brightness %1 %2").arg(boolText(wheel)).arg(value));
            });
    connect(facade, &F::sig_RefreashMouseBreathRateOnPage, this, [note](bool wheel, int value) {
        note(QStringLiteral("speed %1 %2").arg(boolText(wheel)).arg(value));
    });
    connect(facade, &F::sig_RemoveReloadWidget, this, [note] { note("removed"); });
    connect(facade, &F::sig_StopCheckDeviceTimer, this, [note] { note("poller stop"); });
    connect(facade, &F::sig_StartCheckDeviceTimer, this, [note] { note("poller start"); });
    connect(facade, &F::sig_ProcessVaule, this,
            [note](int percent) { note(QStringLiteral("percent %1").arg(percent)); });
    connect(facade, &F::sig_closeUpdatingWidget, this, [note] { note("updating closed"); });
    connect(facade, &F::sig_CloseUpdateMouseDialog, this, [note] { note("update dialog closed"); });
    connect(facade, &F::sig_ShowUpdateWidget, this,
            [note](bool changeable, bool local, int type, bool now) {
                // The two-argument arg fills %1 and %2 at once; the next two calls fill %3 and %4,
                // giving for example "offer update 1 0 3 1".
                note(QStringLiteral("offer update %1 %2 %3 %4")
                         .arg(boolText(changeable), boolText(local))
                         .arg(type)
                         .arg(boolText(now)));
            });
    connect(facade, &F::sig_StartToUploadFile, this, [note] { note("upload"); });
    connect(facade, &F::sig_startTimer, this,
            [note](int interval) { note(QStringLiteral("timer start %1").arg(interval)); });
    connect(facade, &F::sig_stopTimer, this, [note] { note("timer stop"); });
    connect(facade, &F::sig_startCode, this,
            [note](bool entered) { note(QStringLiteral("start code %1").arg(boolText(entered))); });
    connect(facade, &F::sig_finishCode, this,
            [note](bool paired) { note(QStringLiteral("finish code %1").arg(boolText(paired))); });
    connect(facade, &F::sig_BatteryPower, this,
            [note](DWORD level) { note(QStringLiteral("battery %1").arg(level)); });
}

// --- ScriptedManager -------------------------------------------------------------

void ScriptedManager::SetUSBDriver(ZemkoUSBDriver *driver)
{
    // The manager owns the driver it is given. The previous driver is deleted unless the same
    // pointer comes back, because deleting it then would free the driver that stays in use. The
    // destructor deletes the last driver.
    if (driver != m_driver)
        delete m_driver;
    m_driver = driver;
}

bool ScriptedManager::GetFwVersion(DWORD &version)
{
    // When versionReadable is false, the out parameter is left untouched and no op line is
    // written.
    if (!versionReadable)
        return false;
    version = 0x300;
    return true;
}

bool ScriptedManager::SetSilentHeight(int value, int profile)
{
    return answer(QStringLiteral("SetSilentHeight %1 %2").arg(value).arg(profile));
}

bool ScriptedManager::GetSilentHeight(int &value, int profile)
{
    // The out value is set to 2 whether or not the scripted answer is a success.
    value = 2;
    return answer(QStringLiteral("GetSilentHeight %1").arg(profile));
}

bool ScriptedManager::answer(const QString &operation)
{
    // Every settings operation goes through here. Each one logs an "op" line and returns the same
    // m_succeed given at construction.
    emit called(QStringLiteral("op ") + operation);
    return m_succeed;
}

bool ScriptedManager::SetReportRate(int index, int profile)
{
    return answer(QStringLiteral("SetReportRate %1 %2").arg(index).arg(profile));
}

bool ScriptedManager::SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                                      int profile)
{
    // Logged for example as "SetCPIListValue <values> / <enables> 1", with the profile last.
    return answer(QStringLiteral("SetCPIListValue %1 / %2 %3")
                      .arg(joined(values), joined(enables))
                      .arg(profile));
}

bool ScriptedManager::SetMouseColor(bool wheel, COLORREF colour, int profile)
{
    return answer(QStringLiteral("SetMouseColor %1 %2 %3")
                      .arg(boolText(wheel))
                      .arg(colour, 6, 16, QLatin1Char('0'))
                      .arg(profile));
}

bool ScriptedManager::SetMouseLightMode(bool wheel, int mode, int profile)
{
    return answer(
        QStringLiteral("SetMouseLightMode %1 %2 %3").arg(boolText(wheel)).arg(mode).arg(profile));
}

bool ScriptedManager::SetMouseContinueLightDegree(bool wheel, int brightness, int profile)
{
    return answer(QStringLiteral("SetMouseContinueLightDegree %1 %2 %3")
                      .arg(boolText(wheel))
                      .arg(brightness)
                      .arg(profile));
}

bool ScriptedManager::SetMouseBreathSpeed(bool wheel, int speed, int profile)
{
    return answer(
        QStringLiteral("SetMouseBreathSpeed %1 %2 %3").arg(boolText(wheel)).arg(speed).arg(profile));
}

bool ScriptedManager::ChangeButtonToKey(int button, int keyCode, int modifiers, int changeType,
                                        int profile)
{
    // With the guard on, button 1 is refused: the warning signal carries 6 and the call still
    // reports success. No op line is written, so a test sees the warning instead of the operation.
    if (guardLeftButton && button == 1) {
        emit sig_WarningOnlyLeftButton(6);
        return true;
    }
    // The key code is logged in hex; the other numbers are logged in decimal.
    return answer(QStringLiteral("ChangeButtonToKey %1 %2 %3 %4 %5")
                      .arg(button)
                      .arg(keyCode, 0, 16)
                      .arg(modifiers)
                      .arg(changeType)
                      .arg(profile));
}

bool ScriptedManager::WriteSingleMacro(int button, const QString &macroPath)
{
    // Only the file name is logged, so the line does not depend on the temporary directory that
    // holds the macro.
    return answer(QStringLiteral("WriteSingleMacro %1 %2")
                      .arg(button)
                      .arg(QFileInfo(macroPath).fileName()));
}

bool ScriptedManager::WriteListMacro(const QStringList &macroPaths)
{
    // Only the number of macro files is logged.
    return answer(QStringLiteral("WriteListMacro %1").arg(macroPaths.size()));
}

bool ScriptedManager::writeImageToMouse(int mouseType, const QString &configNumber,
                                        int pictureIndex, int profile)
{
    return answer(QStringLiteral("writeImageToMouse %1 %2 %3 %4")
                      .arg(mouseType)
                      .arg(configNumber)
                      .arg(pictureIndex)
                      .arg(profile));
}

bool ScriptedManager::SetOLEDScreenParameter(int mode)
{
    return answer(QStringLiteral("SetOLEDScreenParameter %1").arg(mode));
}

bool ScriptedManager::SetOLEDScreenLightIntensity(int brightness)
{
    return answer(QStringLiteral("SetOLEDScreenLightIntensity %1").arg(brightness));
}

bool ScriptedManager::LoadConfigFileByNumber(int number)
{
    return answer(QStringLiteral("LoadConfigFileByNumber %1").arg(number));
}

// --- FacadeRig ---------------------------------------------------------------------

FacadeRig::FacadeRig(DeviceClock &clock)
{
    {
        // The settings object lives in its own block, so it is destroyed after the explicit sync
        // and before reload reads the file. The facade is made only after the reload.
        QSettings settings(AppSettings::filePath(), QSettings::IniFormat);
        // The id is stored as "0x" followed by four zero-padded hex digits.
        settings.setValue(QStringLiteral("Device/VendorId"),
                          QStringLiteral("0x%1").arg(kVendor, 4, 16, QLatin1Char('0')));
        settings.sync();
    }
    AppSettings::reload();

    // The facade is made on this thread and connected to the log here, before it moves.
    facade = new DCDataHandle(clock);
    log.attach(facade);
    log.attach(&analytics);
    // The facade is moved before the thread starts, so every queued call from run() is handled on
    // the device thread.
    facade->moveToThread(&thread);
    thread.start();
}

bool FacadeRig::prepareDataRoot()
{
    // The old configuration controller is dropped before the data root is emptied. init runs only
    // when the templates were installed, because && stops at the first failure.
    MouseConfigControl::resetInstance();
    clearDataRoot();
    return installTemplates() && MouseConfigControl::init();
}

FacadeRig::~FacadeRig()
{
    if (thread.isRunning()) {
        // The thread deletes the facade when its event loop ends.
        facade->deleteLater();
        // wait blocks until the thread has finished, so the device thread is no longer running
        // when the rig's other members are destroyed.
        thread.quit();
        thread.wait();
    } else {
        // A thread that is not running has no event loop to handle deleteLater, so the facade is
        // deleted here directly.
        delete facade;
    }
}

void FacadeRig::run(const std::function<void(DCDataHandle &)> &request)
{
    // The pointer is copied, so the queued lambda does not capture the rig.
    DCDataHandle *target = facade;
    // BlockingQueuedConnection makes this thread wait until the request has returned on the device
    // thread. Called from the device thread itself, it would deadlock.
    QMetaObject::invokeMethod(
        target, [target, request] { request(*target); }, Qt::BlockingQueuedConnection);
    // By now the signals the request emitted are queued for the log's thread; deliver hands them
    // over.
    deliver();
}

void FacadeRig::deliver()
{
    // sendPostedEvents delivers the queued signal calls posted to this thread; processEvents then
    // handles whatever else is pending.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void FacadeRig::useScriptedManagers(bool succeed)
{
    FacadeEventLog *target = &log;
    // The factory is installed on the device thread through run, so it is in place before any
    // later request makes a manager.
    run([this, succeed, target](DCDataHandle &worker) {
        // The int the facade passes is ignored; every manager gets the same success flag.
        worker.setManagerFactory([this, succeed, target](int) {
            auto *manager = new ScriptedManager(succeed);
            // Each new manager writes its op lines into the same log, queued when it emits on
            // another thread, so they interleave with the facade's signals in emission order.
            QObject::connect(manager, &ScriptedManager::called, target, &FacadeEventLog::add);
            // lastManager is overwritten on every call. The facade owns the manager, so the
            // pointer is valid only while the facade keeps it.
            lastManager = manager;
            return manager;
        });
    });
}
