#pragma once

#include "common/deviceclock.h"
#include "config/records.h"
#include "device/k516/k516keyrecords.h"
#include "device/usbdrivermanger.h"

#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <memory>

class USBDriver_516;

// The manager of the K516 line (mouse types 2 to 8). It keeps the mouse's
// configuration record, changes the mouse through the line's driver and
// saves the record as the selected configuration of the model.
//
// Every setting change writes the mouse first; only when the mouse took it
// does the new value enter the record and the selected configuration file.
// A failed write leaves record and file as they were and reports failure.
// Writing everything and loading a configuration change the mouse only: they
// never save into the selected configuration (that is the caller's choice).
// The template (configuration 0) is never written.
//
// Used only on the device worker thread. Every wait goes through the
// injected DeviceClock.
class UsbDriverManger_516 : public USBDriverManger
{
    Q_OBJECT

public:

    // The manager of one mouse of that type (2 to 8), made when the mouse
    // is opened; the type stays for the manager's life.
    explicit UsbDriverManger_516(int mouseType, DeviceClock &clock = DeviceClock::system(),
                                 QObject *parent = nullptr);
    ~UsbDriverManger_516() override;

    // The configuration record: what was last read from the mouse, loaded,
    // or successfully written.
    const MouseConfigRecord &record() const { return m_record; }
    int configureNumber() const { return m_configureNumber; }
    int mouseType() const { return m_mouseType; }
    // The entry that button numbers without an entry of their own (0, 6, 7,
    // above 15) reach; a disabled record until one of them is assigned.
    const MouseKeyRecord &spareEntry() const { return m_spareEntry; }
    bool isOpened() const { return m_opened; }

    // The CPI value of each stage value of the current mouse type.
    const QMap<int, quint16> &stageValueMap() const { return m_stageValues; }

    // Whether a change of a button of the mouse that holds this entry would
    // leave no button with the left-button function.
    bool checkIsChangeOnlyLeftButton(const MouseKeyRecord &entry) const;
    // The 64-byte key matrix of the mouse's buttons.
    bool ReadMouseKeyMatrix(quint8 *buffer, int length);

signals:
    // No macro id is free for a new macro.
    void sigNoUsefulMacroID();

public slots:
    void SetUSBDriver(ZemkoUSBDriver *driver) override;
    bool OpenDevice() override;
    void CloseDevice() override;
    void SetVidPid(USHORT productId, USHORT vendorId) override;

    bool GetReportRate(int &index, int profile) override;
    bool SetReportRate(int index, int profile) override;
    bool GetCPIStageMatrix(QList<DWORD> &values, QList<BOOL> &enables) override;
    bool SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                         int profile) override;
    bool GetLightParameter(LightColorParam &light, int profile) override;
    // The line has one light zone (the logo): the zone argument is ignored.
    bool SetMouseColor(bool wheel, COLORREF colour, int profile) override;
    bool SetMouseLightMode(bool wheel, int mode, int profile) override;
    bool SetMouseContinueLightDegree(bool wheel, int brightness, int profile) override;
    bool SetMouseBreathSpeed(bool wheel, int speed, int profile) override;
    bool ChangeButtonToKey(int button, int keyCode, int modifiers, int changeType,
                           int profile) override;
    bool WriteSingleMacro(int button, const QString &macroPath) override;
    // Gives the button the macro id in the record only; nothing is sent.
    bool SetChangeButtonToMacro(int button, int macroId, int extra) override;
    void SetConnectionText(const QString &text) override;
    bool CompareFileAndMouse() override;
    bool ReadAllFromMouse() override;
    bool WriteAllToMouse() override;
    bool GetFwVersion(DWORD &version) override;
    bool SetConfigureNumber(int number) override;
    bool LoadConfigFileByNumber(int number) override;
    void SaveConfigFileByConfigureNumber(int number) override;

    // Writes the CPI values (non-zero ones, in order) as the mouse's stages.
    virtual bool SetCPIStageList(const QList<int> &values);
    virtual bool GetLedColor(COLORREF &colour, int entryOffset, int profile);
    virtual bool GetDPICurrentStage(quint8 &stage, int profile);

private:
    int selectedConfigId() const;
    // Macro ids handed out run from 1 to the model's macro slots.
    int macroSlots() const;
    bool isMacroEntry(const MouseKeyRecord &entry) const;
    // Why the mouse cannot take the macro, or nothing; checked before any
    // traffic.
    std::optional<QString> macroRefusal(const MacroCommonStruct &macro) const;
    bool configurationMacrosFit(const MouseConfigRecord &record) const;
    // The entry after a change of the given type, or nothing when the line
    // has no form for the key asked for.
    std::optional<MouseKeyRecord> changedEntry(const MouseKeyRecord &entry, int button,
                                               int keyCode, int modifiers, int changeType) const;
    // The logo light and the CPI stages of the settings block just read.
    bool readLightInto(MouseConfigRecord &record);
    bool readStagesInto(MouseConfigRecord &record);
    void rebuildStageValueMap();
    void sleep(int milliseconds);
    // Calls the step up to `tries` times until it succeeds, sleeping before
    // each call.
    bool retry(int tries, int sleepBeforeMs, const std::function<bool()> &step);

    // Saves the record as the selected configuration. True when there is
    // nothing to save into; false when the file could not be written.
    bool saveSelected();
    // Sends a report rate again after a change of another setting (the
    // mouse's block write may have reset it); its result does not matter.
    void resendReportRate(int index);

    // Device writes. They change the mouse only; the caller stores.
    bool writeReportRate(int index);
    bool writeStageList(const QList<int> &values);
    // Writes a light mode with the brightness and speed of `source` the way
    // the model takes them; `zone` receives what the mouse was given.
    bool writeLightMode(int mode, const LightZoneStruct &source, LightZoneStruct &zone);
    bool writeButtons(const MouseButtonParameterStruct &buttons);
    bool writeMacroToMouse(quint8 macroId, const MacroCommonStruct &macro);
    bool writeEverything(const MouseConfigRecord &record);

    // Reads the mouse's buttons into the table; the three-try form reads the
    // matrix without waits.
    bool readButtons(MouseButtonParameterStruct &buttons, bool threeTries);
    // Buttons of the mouse that do the left-button function.
    int leftButtonCount(const MouseButtonParameterStruct &buttons) const;
    // Whether changing the button would leave the mouse without the
    // left-button function; logs the count.
    bool isOnlyLeftButton(const MouseButtonParameterStruct &buttons, int button,
                          const MouseKeyRecord &entry) const;

    // Loads configuration n, its macros included, into the record.
    void getLocalProfileByConfigureNumber(MouseConfigRecord &record, int number);
    bool writeConfigurationMacros(const MouseConfigRecord &record);
    void setMacroKeyRecords(const MouseConfigRecord &record);
    void saveConfigurationMacros(const MouseConfigRecord &record, int number);

    const int m_mouseType;
    DeviceClock &m_clock;
    MouseConfigRecord m_record;
    std::unique_ptr<USBDriver_516> m_driver;
    int m_configureNumber = 1;
    bool m_opened = false;
    QString m_connectionText;
    QMap<int, quint16> m_stageValues;
    MouseKeyRecord m_spareEntry;
};
