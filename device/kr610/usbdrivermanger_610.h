#pragma once

#include "common/deviceclock.h"
#include "config/records.h"
#include "device/kr610/translatestruct.h"
#include "device/usbdrivermanger.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class USBDriver_610;

// The manager of the second brand's line: KR420, KR610, KR830, KR420S and
// KR830S (mouse types 9, 10, 13, 14, 15). It keeps the mouse's configuration
// record with sixteen macro slots (one per button with a device macro index,
// device/kr610/kr610buttons.h), holds the mouse's 476-byte profile image,
// turns the record into the image's settings region through TranslateStruct
// and sends it through USBDriver_610.
//
// Every change is made on a copy of the record: the copy is translated and
// written, and only when the mouse took it (its status said done) does it
// become the record and the selected configuration file. A failed write
// leaves record, profile image, macro slots and file as they were, so the
// next write never carries a refused value. The template (configuration 0)
// is never written.
//
// Used only on the device worker thread. Every wait goes through the
// injected DeviceClock. The manager owns its driver.
class UsbDriverManger_610 : public USBDriverManger
{
    Q_OBJECT

public:
    // The pause between a picture write and the profile write that switches
    // the screen to it.
    static constexpr int kPictureSettleMs = 100;
    // The screen picture: 128 x 32 pixels, one bit each, sent twice in a
    // 1024-byte block.
    static constexpr int kScreenBytes = 512;
    static constexpr int kPictureBlockBytes = 2 * kScreenBytes;
    // The picture number a configuration of this line is saved with.
    static constexpr int kSavedScreenNumber = 7;

    // The manager of one mouse of that type, made when the mouse is opened;
    // the type stays for the manager's life.
    explicit UsbDriverManger_610(int mouseType, DeviceClock &clock = DeviceClock::system(),
                                 QObject *parent = nullptr);
    ~UsbDriverManger_610() override;

    const MouseConfigRecord &record() const { return m_record; }
    // The profile image: byte 0 the profile number, bytes 242 to 475 the
    // settings region (476 bytes).
    const QByteArray &profile() const { return m_profile; }
    int mouseType() const { return m_mouseType; }
    int configureNumber() const { return m_configureNumber; }
    bool isOpened() const { return m_opened; }
    quint8 flagByte() const { return m_flagByte; }

    // The screen bytes of a 128 x 32 one-bit picture (least significant bit
    // first): byte 128p + x holds column x of page p, its top pixel in bit 7;
    // a bit is set for a pixel of colour index 0. False, and out unchanged,
    // for an image that is not 512 bytes or a length other than 512.
    static bool ImageToByteArr(const QImage &image, QByteArray &out, int length);
    // The picture file as the mouse's 128 x 32 one-bit picture; a null image
    // when the file does not load.
    static QImage loadScreenPicture(const QString &path);

public slots:
    void SetUSBDriver(ZemkoUSBDriver *driver) override;
    bool OpenDevice() override;
    void CloseDevice() override;
    void SetVidPid(USHORT productId, USHORT vendorId) override;

    bool SetCurrentProfile(int profile) override;
    bool GetCurrentProfile(int &profile) override;
    bool GetReportRate(int &index, int profile) override;
    bool SetReportRate(int index, int profile) override;
    // Refused (nothing sent) for lists of unequal length, empty lists, more
    // than seven levels, or no enabled level.
    bool SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                         int profile) override;
    bool GetWorkByte(quint8 &value, int profile) override;
    // Changes the record only; nothing is sent or saved.
    bool SetWorkByte(quint8 value, int profile) override;
    bool WriteLightSettings(const LightColorParam &light, int profile) override;
    bool GetLightParameter(LightColorParam &light, int profile) override;
    bool SetMouseColor(bool wheel, COLORREF colour, int profile) override;
    bool SetMouseLightMode(bool wheel, int mode, int profile) override;
    bool SetMouseContinueLightDegree(bool wheel, int brightness, int profile) override;
    bool SetMouseBreathSpeed(bool wheel, int speed, int profile) override;
    // The left-button guard comes first: a change of the only button with
    // the left-button function gives warning 6, whatever the change. Then
    // refused before anything is sent or saved: buttons without a key
    // record of their own, and changes the line has no form for (an
    // unknown change type, a key without a keyboard usage, modifier bits
    // beyond the four). Key 0 with modifiers is the modifiers alone.
    bool ChangeButtonToKey(int button, int keyCode, int modifiers, int changeType,
                           int profile) override;
    bool WriteSingleMacro(int button, const QString &macroPath) override;
    // One to four macro files on the left button; any other count is
    // refused before any traffic.
    bool WriteListMacro(const QStringList &macroPaths) override;
    // The button's entry names a macro of that type (the int between is not
    // used); written and saved.
    bool SetChangeButtonToMacro(int button, int unused, int macroType) override;
    // configNumber "0": the selected configuration goes back to the model's
    // factory picture; any other number: that configuration's picture.
    bool writeImageToMouse(int mouseType, const QString &configNumber, int pictureIndex,
                           int profile) override;
    bool SetOLEDScreenParameter(int mode) override;
    bool SetOLEDScreenLightIntensity(int brightness) override;
    void SetConnectionText(const QString &text) override;
    bool CompareFileAndMouse() override;
    bool ReadAllFromMouse() override;
    bool GetFwVersion(DWORD &version) override;
    bool SetConfigureNumber(int number) override;
    bool LoadConfigFileByNumber(int number) override;
    void SaveConfigFileByConfigureNumber(int number) override;
    bool WriteRecordToMouse() override;
    // This line reports no battery level: always false.
    bool GetBatteryPower(int &level) override;
    void TurnOldTxtFileToNewJsonFile() override;
    void RemoveOldTxtFile() override;
    int getOLEDScreenLightIntensity() override;
    int GetOLEDScreenParameter() override;
    int GetFailureCount() override;

    quint8 SetFlagByte(quint8 value);
    bool GetStateByte(quint8 &value);
    // Changes the record only; nothing is sent or saved.
    bool SetStateByte(quint8 value);
    bool SetInfoText(const QString &text);

    // Macros (usbdrivermanger_610_macros.cpp).
    // Empties the button's slot and stores it so in the selected
    // configuration; nothing is sent.
    void clearCorrespondingMacro(int button);
    // Sends the button's slot to its macro index; false for a button
    // without one (nothing is sent) or a macro the mouse cannot take.
    bool writeMacroOfButton(int button);
    // Reads the button's macro from the mouse into its slot; the slot stays
    // when the read fails.
    bool setMouseMacroDataIntoMacroCommonStrcutByButtonType(int button);
    // The old text configuration file n of the model
    // (usbdrivermanger_610_oldtext.cpp).
    QString getConfigFilePath(int configNumber) const;

    // Stores every slot in configuration n (n >= 1) under its button; false
    // when the file could not be written.
    bool saveMacroFileByConfigNumber(int number);

private:
    int selectedConfigId() const;
    // Writes the record's settings into a profile image (byte 0 the profile
    // number) and sends it; the image is returned through `sent`.
    bool sendRecord(const MouseCommonStruct &record, QByteArray &sent);
    // Sends the changed record; when the mouse took it, it becomes the
    // record and the selected configuration is saved. The result is the
    // save's when the write succeeded.
    bool commit(const MouseConfigRecord &changed);
    // The same, saving into configuration `configuration` (nothing is saved
    // below 1).
    bool commitInto(const MouseConfigRecord &changed, int configuration);
    // A change of the record through commit.
    bool change(const std::function<void(MouseConfigRecord &)> &edit);
    // Saves record and slots into configuration n (n >= 1); false when the
    // file could not be written.
    bool saveConfiguration(int number);
    LightZoneStruct &zoneOf(MouseConfigRecord &record, bool wheel) const;

    // Buttons (usbdrivermanger_610_buttons.cpp).
    // Whether a change of the button would leave no key-table button with
    // the left-button function.
    bool isOnlyLeftButton(const MouseButtonParameterStruct &buttons, int button) const;
    // The refusal of a change of the only left button: warning 6, and the
    // unchanged record written and saved.
    bool refuseOnlyLeftButton();

    // Macros.
    // A slot with no macro: no events, repeat count 0, type 0, no texts.
    static MacroCommonStruct emptyMacroSlot();
    // The device form of a slot; false when it does not fit.
    bool deviceMacroOfSlot(const MacroCommonStruct &macro, GunShootMacro &device) const;
    bool sendMacro(int button, const MacroCommonStruct &macro);
    static MacroCommonStruct macroFromFile(const QString &path, int macroType);
    void readMacrosFromMouse(MouseConfigRecord &record);

    const int m_mouseType;
    DeviceClock &m_clock;
    std::unique_ptr<USBDriver_610> m_driver;
    quint8 m_flagByte = 0;
    QByteArray m_profile;
    int m_configureNumber = 1;
    bool m_opened = false;
    int m_failureCount = 0;
    QString m_connectionText;
    TranslateStruct m_translator;
    MouseConfigRecord m_record;
};
