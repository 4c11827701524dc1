#pragma once

#include "common/deviceclock.h"
#include "config/records.h"
#include "device/kr740/kr740keyrecords.h"
#include "device/usbdrivermanger.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TranslateStructZemko;
class USBDriver740;

// The manager of the receiver-and-cable line: KR740 and KR740Q here, the
// KR160 family and the KR740C through the two subclasses of
// usbdrivermanger740variants.h, which differ only in the translator they
// make (key layout and CPI scale) and in the highest stage a CPI list
// selects.
//
// Every change is made on a copy of the configuration record and sent to the
// mouse first; only when the mouse took it does the copy become the record
// and the selected configuration file. A failed or refused change leaves
// record and file as they were and reports failure. Configuration 0 (the
// template) is never written. Every save also moves the mouse from profile 0
// to profile 1.
//
// Macros: the record's macro map holds the buttons 1 to 11 (single-macro
// slots) and the pull-down macros 18 to 20 (list slots 0 to 2). A macro is
// checked against the mouse's macro block before any traffic.
//
// Used only on the device worker thread. Every wait goes through the
// injected DeviceClock (the driver's waits through the driver's).
class UsbDriverManger740 : public USBDriverManger
{
    Q_OBJECT

public:
    // Highest stage a CPI list selects (the stage index is at most this).
    static constexpr int kKr740StageSelector = 3;
    static constexpr int kHundredScaleStageSelector = 2;
    // The most macros a list for button 1 holds.
    static constexpr int kMaxListMacros = 3;

    // The manager of one mouse of that type, made when the mouse is opened;
    // the type stays for the manager's life.
    explicit UsbDriverManger740(int mouseType, DeviceClock &clock = DeviceClock::system(),
                                QObject *parent = nullptr);
    ~UsbDriverManger740() override;

    // The configuration record: what was last read from the mouse, loaded,
    // or successfully written, with its macros.
    const MouseConfigRecord &record() const { return m_record; }
    int configureNumber() const { return m_configureNumber; }
    int mouseType() const { return m_mouseType; }
    // The driver and translator (null before SetUSBDriver).
    USBDriver740 *driver() const { return m_driver.get(); }
    const TranslateStructZemko *translator() const { return m_translator.get(); }

    // The memory address of a button's key record (profile 0) in the mouse's
    // key layout; nothing for a button outside 1 to 11.
    std::optional<DWORD> keyIndexToEepromAddress(int button) const;

public slots:
    void SetUSBDriver(ZemkoUSBDriver *driver) override;
    bool OpenDevice() override;
    void CloseDevice() override;
    void SetVidPid(USHORT productId, USHORT vendorId) override;

    bool SetCurrentProfile(int profile) override;
    bool SetReportRate(int index, int profile) override;
    bool GetSilentHeight(int &value, int profile) override;
    bool SetSilentHeight(int value, int profile) override;
    bool SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                         int profile) override;
    bool SetWorkByte(quint8 value, int profile) override;
    // The line has one light zone (the logo): the zone argument is ignored.
    bool SetMouseColor(bool wheel, COLORREF colour, int profile) override;
    bool SetMouseLightMode(bool wheel, int mode, int profile) override;
    bool SetMouseContinueLightDegree(bool wheel, int brightness, int profile) override;
    bool SetMouseBreathSpeed(bool wheel, int speed, int profile) override;

    bool ChangeButtonToKey(int button, int keyCode, int modifiers, int changeType,
                           int profile) override;
    bool WriteSingleMacro(int button, const QString &macroPath) override;
    bool WriteListMacro(const QStringList &macroPaths) override;
    // Gives a button (1 to 11) the macro in a single-macro slot.
    bool WriteKeyRecord(int button, int slot, int ignored, int profile);

    // Configuration "0": the custom picture off; any other text: that
    // configuration's picture into the mouse, shown. The record is saved into
    // the configuration the text names ("0": the selected one).
    bool writeImageToMouse(int mouseType, const QString &configNumber, int pictureIndex,
                           int profile) override;
    bool GetMousePid(int &productId) override;
    bool SetOLEDScreenParameter(int mode) override;
    bool SetOLEDScreenLightIntensity(int brightness) override;
    bool CompareFileAndMouse() override;
    bool ReadAllFromMouse() override;
    bool WriteAllToMouse() override;
    bool WriteRecordToMouse() override;
    bool GetFwVersion(DWORD &version) override;
    bool SetConfigureNumber(int number) override;
    bool LoadConfigFileByNumber(int number) override;
    void SaveConfigFileByConfigureNumber(int number) override;
    bool GetBatteryPower(int &level) override;
    // Old text configurations are not converted, and kept.
    void TurnOldTxtFileToNewJsonFile() override;
    // Removes the old text configurations 1 to 5.
    void RemoveOldTxtFile() override;
    int getOLEDScreenLightIntensity() override;
    int GetOLEDScreenParameter() override;

    // Writes the enabled levels of a CPI list (values and flags of equal
    // length, at most seven, at least one enabled; refused without traffic
    // otherwise) and selects stage min(enabled - 1, stageSelector).
    bool setCPIList(const QList<DWORD> &values, const QList<BOOL> &enables, int profile,
                    int stageSelector);

protected:
    // The translator of the model group; made when the driver is handed over.
    virtual TranslateStructZemko *createTranslator() const;

private:
    // --- saving ---------------------------------------------------------
    int selectedConfigId() const;
    // Takes the copy as the record and saves it as configuration `configId`
    // (nothing is written for the template or no selection), then moves the
    // mouse off profile 0. False when the file could not be written.
    bool commit(const MouseConfigRecord &record, int configId);
    bool commitSelected(const MouseConfigRecord &record);
    // Runs the write on the driver; when the mouse took it, changes a copy
    // of the record and commits it to the selected configuration. False
    // without a driver, when the mouse refused (the record stays) or when
    // the file could not be written.
    bool writeAndCommit(const std::function<bool(USBDriver740 &)> &write,
                        const std::function<void(MouseConfigRecord &)> &change);
    bool saveRecordAs(int configId);
    void leaveProfileZero();

    // --- buttons ----------------------------------------------------------
    struct ButtonChange
    {
        Kr740Keys::KeyRecord deviceRecord{};
        MouseKeyRecord entry;
    };
    std::optional<ButtonChange> buttonChange(int button, int keyCode, int modifiers,
                                             int changeType) const;
    bool isOnlyLeftButton(const MouseConfigRecord &record, int button) const;
    bool writeDeviceKeyRecord(int button, const Kr740Keys::KeyRecord &deviceRecord, int profile);
    // Recoil number and point back to 0 (button 1 leaving a macro list).
    bool clearRecoil(MouseConfigRecord &record);

    // --- macros -------------------------------------------------------------
    // The macro block of a macro, or nothing (logged) when it does not fit.
    std::optional<QByteArray> macroBlock(const MacroCommonStruct &macro) const;
    // Writes a block into the macro slot of a mouse-key number.
    bool writeMacroBlock(int key, const QByteArray &block);
    // An empty macro into the key's slot; on success the record's macro of
    // the key is empty.
    bool clearMacro(MouseConfigRecord &record, int key);
    void saveMacrosOf(const MouseConfigRecord &record, int configId) const;
    bool isMacroKeyInUse(const MouseConfigRecord &record, int key) const;

    // --- everything -----------------------------------------------------------
    // The profile and every macro with events into the mouse; nothing is
    // sent when a macro does not fit.
    bool writeEverything(const MouseConfigRecord &record);
    bool readMacrosInto(MouseConfigRecord &record);
    QString oldTextConfigPath(int number) const;

    const int m_mouseType;
    DeviceClock &m_clock;
    MouseConfigRecord m_record;
    std::unique_ptr<USBDriver740> m_driver;
    std::unique_ptr<TranslateStructZemko> m_translator;
    int m_configureNumber = 1;
};
