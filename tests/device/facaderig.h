#pragma once

// A device worker on a thread of its own, as the main window runs it, with
// everything it says written into one ordered event log: its signals, the
// usage events it sends and, with a scripted manager, the manager operations
// it calls. Shared by the facade's tests and its benchmark.

#include "common/analyticssink.h"
#include "testvalues.h"
#include "device/dcdatahandle.h"
#include "device/usbdrivermanger.h"
#include "device/zemkousbdriver.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <functional>

// Usage events as signals, so that they reach the log queued and in order
// with the facade's own signals.
class OrderedAnalytics : public QObject, public AnalyticsSink
{
    Q_OBJECT

public:
    OrderedAnalytics() { setAnalyticsSink(this); }
    ~OrderedAnalytics() override
    {
        if (analyticsSink() == this)
            setAnalyticsSink(nullptr);
    }

    void sendOperationEvent(const QString &action, const QString &label,
                            const QString &forhead) override
    {
        emit noted(QStringLiteral("usage %1|%2%3").arg(action, label, forhead));
    }
    void sendUIEvent(const QString &action, const QString &, const QString &) override
    {
        emit noted(QStringLiteral("ui %1").arg(action));
    }
    void sendCategoryEvent(const QString &category, const QString &action, const QString &,
                           const QString &) override
    {
        emit noted(QStringLiteral("%1 %2").arg(category, action));
    }

signals:
    void noted(const QString &event);
};

// The events, in the order they happened on the device thread.
class FacadeEventLog : public QObject
{
    Q_OBJECT

public:
    void attach(DCDataHandle *facade);
    void attach(OrderedAnalytics *analytics);

    QStringList events;
    // The values of the last page refresh signals.
    QList<MouseKeyStateAndString> lastButtons;
    LightColorParam lastLight{};

public slots:
    void add(const QString &event) { events << event; }
};

// A manager whose operations answer as scripted: the settings operations
// (and loading a configuration) succeed or fail together and note their
// call in the log; opening, reading and comparing always succeed.
class ScriptedManager : public USBDriverManger
{
    Q_OBJECT

public:
    explicit ScriptedManager(bool succeed) : m_succeed(succeed) {}
    ~ScriptedManager() override { delete m_driver; }

    int failureCount = 1;
    int screenMode = 1;
    int screenBrightness = 5;
    // ChangeButtonToKey refuses to take the left-button function away.
    bool guardLeftButton = false;
    // GetFwVersion answers 0x300, or fails.
    bool versionReadable = true;

signals:
    void called(const QString &operation);

public slots:
    void SetUSBDriver(ZemkoUSBDriver *driver) override;
    bool OpenDevice() override { return true; }
    void SetVidPid(USHORT, USHORT) override {}
    bool ReadAllFromMouse() override { return true; }
    bool CompareFileAndMouse() override { return true; }
    bool GetFwVersion(DWORD &version) override;
    bool SetReportRate(int index, int profile) override;
    bool SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                         int profile) override;
    bool SetMouseColor(bool wheel, COLORREF colour, int profile) override;
    bool SetMouseLightMode(bool wheel, int mode, int profile) override;
    bool SetMouseContinueLightDegree(bool wheel, int brightness, int profile) override;
    bool SetMouseBreathSpeed(bool wheel, int speed, int profile) override;
    bool ChangeButtonToKey(int button, int keyCode, int modifiers, int changeType,
                           int profile) override;
    bool WriteSingleMacro(int button, const QString &macroPath) override;
    bool WriteListMacro(const QStringList &macroPaths) override;
    bool writeImageToMouse(int mouseType, const QString &configNumber, int pictureIndex,
                           int profile) override;
    bool SetOLEDScreenParameter(int mode) override;
    bool SetOLEDScreenLightIntensity(int brightness) override;
    bool SetSilentHeight(int value, int profile) override;
    bool GetSilentHeight(int &value, int profile) override;
    bool LoadConfigFileByNumber(int number) override;
    int GetOLEDScreenParameter() override { return screenMode; }
    int getOLEDScreenLightIntensity() override { return screenBrightness; }
    int GetFailureCount() override { return failureCount; }

private:
    bool answer(const QString &operation);

    bool m_succeed;
    ZemkoUSBDriver *m_driver = nullptr;
};

// The facade on its thread. Requests are run on the device thread and
// awaited; the signals they caused are in the log when run() returns.
class FacadeRig
{
public:
    static constexpr quint16 kVendor = kTestVendorId;

    // Writes the vendor id into the installation settings, then starts the
    // facade's thread.
    explicit FacadeRig(DeviceClock &clock);
    ~FacadeRig();

    // How a facade test starts, before its rig: a fresh data root with the
    // templates installed and a new configuration controller.
    static bool prepareDataRoot();

    // Runs the request on the device thread, waits for it and delivers the
    // signals it emitted.
    void run(const std::function<void(DCDataHandle &)> &request);
    // Delivers what the device thread has sent so far.
    static void deliver();

    // Every manager the facade makes from now on is a scripted one; the
    // last one made is kept in lastManager (owned by the facade).
    void useScriptedManagers(bool succeed);

    QThread thread;
    DCDataHandle *facade = nullptr;
    OrderedAnalytics analytics;
    FacadeEventLog log;
    ScriptedManager *lastManager = nullptr;
};
